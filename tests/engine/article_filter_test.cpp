/*
 * Checks the filter text that article lookup builds from a request. A principle condition adds
 * range terms for width, height, sides, angle or radii, and also sets the basis value. Each switch
 * adds its own term in a fixed order, followed by the element ID term. When colour is on, the text
 * ends with a colour term, and the fallback repeats the same text with an empty colour. Text
 * values have their quotes doubled, and a required strike-plate system that is missing raises an
 * error.
 */
#include "engine/article_filter.h"

#include "base/error.h"

#include <gtest/gtest.h>

namespace kvf {
namespace {

// Only the condition changes between cases. L1 812.5 and L2 700.49 test rounding to whole numbers,
// and A 45.125 tests rounding to two decimals.
ArticleRequest request(int condition) {
    ArticleRequest r;
    r.ElementID = "EL1";
    r.ComplectName = "Комплект";
    r.Principle.Condition = condition;
    r.Principle.FFB = 70;
    r.Principle.FFH = 141;
    r.Principle.L1 = 812.5;
    r.Principle.L2 = 700.49;
    r.Principle.A = 45.125;
    r.Principle.R1 = 725;
    r.Principle.R2 = 1500;
    return r;
}

// Conditions 0 and 11 add nothing before the ID term. Basis is the single checked value for width,
// height or one side, and L1 when both sides are checked. For the other conditions it is 0.
TEST(ArticleFilter, PrincipleTerms) {
    struct Case {
        const char* name;
        int condition;
        const char* text;
        double basis;
    } cases[] = {
        {"0 none", 0, "ID='EL1' ", 0},
        {"1 width", 1, "FFBMin <= 70 and FFBMax >= 70 and ID='EL1' ", 70},
        {"2 height", 2, "FFHMin <= 141 and FFHMax >= 141 and ID='EL1' ", 141},
        {"3 width and height", 3,
         "FFBMin <= 70 and FFBMax >= 70 and FFHMin <= 141 and FFHMax >= 141 and ID='EL1' ", 0},
        {"4 side 1, half rounds up", 4, "FFL1Min <= 813 and FFL1Max >= 813 and ID='EL1' ", 812.5},
        {"5 side 2, below half rounds down", 5, "FFL2Min <= 700 and FFL2Max >= 700 and ID='EL1' ", 700.49},
        {"6 both sides", 6,
         "FFL1Min <= 813 and FFL1Max >= 813 and FFL2Min <= 700 and FFL2Max >= 700 and ID='EL1' ", 812.5},
        {"7 angle", 7, "FFAMin <= 45.13 and FFAMax >= 45.13 and ID='EL1' ", 0},
        {"8 radius 1", 8, "FFR1Min <= 725 and FFR1Max >= 725 and ID='EL1' ", 0},
        {"9 radius 2", 9, "FFR2Min <= 1500 and FFR2Max >= 1500 and ID='EL1' ", 0},
        {"10 both radii", 10,
         "FFR1Min <= 725 and FFR1Max >= 725 and FFR2Min <= 1500 and FFR2Max >= 1500 and ID='EL1' ", 0},
        {"11 unknown", 11, "ID='EL1' ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArticleFilter f = BuildArticleFilter({}, request(c.condition));
        EXPECT_EQ(c.text, f.Text());
        // No colour switch is on, so there is no fallback text.
        EXPECT_EQ("", f.Fallback());
        EXPECT_DOUBLE_EQ(c.basis, f.Basis);
    }
    ArticleRequest r = request(4);
    // 812.49 is below the half, so it rounds down to 812, while 812.5 above rounds up to 813.
    r.Principle.L1 = 812.49f;
    EXPECT_EQ("FFL1Min <= 812 and FFL1Max >= 812 and ID='EL1' ", BuildArticleFilter({}, r).Text());
}

// Condition 0 leaves the switch term first. Thickness 68.5 tests rounding half away from zero (to
// 69), and weight 0 shows the two-decimal form 0.00.
ArticleRequest switchRequest() {
    ArticleRequest r = request(0);
    r.Params.FalzLuft = 12;
    r.Params.FalzSize = 20;
    r.Params.FalzPos = 9;
    r.Params.DornMass = 15;
    r.Params.Thickness = 68.5f;
    r.ProfWidthValue = 100;
    r.Weight = 0;
    r.ProfSys = "SP1";
    r.StulpType = 6;
    r.Direction = 1;
    r.Color = "RAL9016";
    return r;
}

// Each switch alone (first form) and after the principle term (second form).
TEST(ArticleFilter, SwitchTermsInBothForms) {
    // The expected strings keep the code's odd spacing: weight has two blanks after its inner
    // "and", and the thickness and profile-width second forms start with a blank.
    struct Case {
        const char* name;
        ArticleSwitches switches;
        const char* term; // first form; the second form is checked after a principle term
        const char* second;
    } cases[] = {
        {"FalzLuft", {.HasFalzLuft = true}, "FalzLuft = 12 ", "and FalzLuft = 12 "},
        {"FalzSize", {.HasFalzSize = true}, "FalzSize = 20 ", "and FalzSize = 20 "},
        {"FalzPos", {.HasFalzPos = true}, "FalzPos = 9 ", "and FalzPos = 9 "},
        {"weight has two blanks",
         {.CheckWeight = true},
         "WeightMin <= 0.00 and  WeightMax >= 0.00 ",
         "and WeightMin <= 0.00 and  WeightMax >= 0.00 "},
        {"dorn mass",
         {.HasDornMass = true},
         "DornMassMin <= 15.00 and DornMassMax >= 15.00 ",
         "and DornMassMin <= 15.00 and DornMassMax >= 15.00 "},
        {"thickness rounds half away, second form starts with a blank",
         {.CheckThickness = true},
         "ThicknessMin <= 69 and ThicknessMax >= 69 ",
         " and ThicknessMin <= 69 and ThicknessMax >= 69 "},
        {"profile width",
         {.CheckProfWidth = true},
         "ProfWidthMin <= 100 and ProfWidthMax >= 100 ",
         " and ProfWidthMin <= 100 and ProfWidthMax >= 100 "},
        {"strike-plate system", {.HasProfSys = true}, "ProfSys = 'SP1' ", "and ProfSys = 'SP1' "},
        {"double-sash type", {.CheckStulpType = true}, "StulpType = 6 ", "and StulpType = 6 "},
        {"direction",
         {.CheckDirect = true},
         "(Direct = 3 or Direct = 1) ",
         "and (Direct = 3 or Direct = 1) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArticleRequest r = switchRequest();
        // With no principle term, the switch term has no leading "and", and the ID term follows
        // it.
        EXPECT_EQ(std::string(c.term) + "and ID='EL1' ", BuildArticleFilter(c.switches, r).Text());
        // Width condition 1 puts "FFBMin ... FFBMax" first, which moves the switch into its second
        // form.
        r.Principle.Condition = 1;
        EXPECT_EQ(std::string("FFBMin <= 70 and FFBMax >= 70 ") + c.second + "and ID='EL1' ",
                  BuildArticleFilter(c.switches, r).Text());
    }
}

TEST(ArticleFilter, AllSwitchesInOrderWithColourAndFallback) {
    // Every switch is on, so all the terms appear in one text in their fixed order.
    ArticleSwitches all{true, true, true, true, true, true, true, true, true, true, true};
    ArticleRequest r = switchRequest();
    r.Principle.Condition = 2;
    ArticleFilter f = BuildArticleFilter(all, r);
    const std::string body =
        "FFHMin <= 141 and FFHMax >= 141 and FalzLuft = 12 and FalzSize = 20 and FalzPos = 9 "
        "and WeightMin <= 0.00 and  WeightMax >= 0.00 "
        "and DornMassMin <= 15.00 and DornMassMax >= 15.00 "
        " and ThicknessMin <= 69 and ThicknessMax >= 69 "
        " and ProfWidthMin <= 100 and ProfWidthMax >= 100 "
        "and ProfSys = 'SP1' and StulpType = 6 and (Direct = 3 or Direct = 1) and ID='EL1' ";
    // The colour term comes after the ID term. It is the only part that differs between the text
    // and the fallback.
    EXPECT_EQ(body + "and Color = 'RAL9016' ", f.Text());
    EXPECT_EQ(body + "and Color = '' ", f.Fallback());
}

TEST(ArticleFilter, ColourOnlyAndEmptyColour) {
    ArticleRequest r = switchRequest();
    r.Color = "";
    // With no principle and no switch term, the ID term starts the text. An empty colour makes the
    // text and the fallback the same.
    ArticleFilter f = BuildArticleFilter({.HasColor = true}, r);
    EXPECT_EQ("ID='EL1' and Color = '' ", f.Text());
    EXPECT_EQ("ID='EL1' and Color = '' ", f.Fallback());
}

TEST(ArticleFilter, QuoteInsideATextValueIsDoubled) {
    ArticleRequest r = switchRequest();
    r.ElementID = "A'B";
    r.Color = "x'";
    // Each single quote inside a value becomes two, so A'B becomes A''B and x' becomes x''.
    EXPECT_EQ("ID='A''B' and Color = 'x''' ", BuildArticleFilter({.HasColor = true}, r).Text());
}

// With HasProfSys set and ProfSys empty, BuildArticleFilter throws KvfError. Its message names the
// complect in brackets and breaks the line with CRLF.
TEST(ArticleFilter, MissingStrikePlateSystemRaises) {
    ArticleRequest r = switchRequest();
    r.ProfSys = "";
    r.ComplectName = "Подбор ответных планок";
    try {
        BuildArticleFilter({.HasProfSys = true}, r);
        FAIL() << "no error";
    } catch (const KvfError& e) {
        EXPECT_EQ(
            std::string("Для комплекта фурнитуры [Подбор ответных планок]\r\nне указана система ответных "
                        "планок!"),
            e.what());
    }
}

} // namespace
} // namespace kvf
