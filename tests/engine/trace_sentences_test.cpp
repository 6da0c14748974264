// The sentences of the "Разбор" page and `kvf order explain`: the fixture's
// single 700 x 1400 mm sash computed with a trace, each row read back as a
// person reads it.

#include "engine_fixture.h"

#include "engine/trace_sentences.h"
#include "model/furn_comp.h"

#include <gtest/gtest.h>

namespace kvf::test {
namespace {

class ExplainPageSentences : public EngineTest {
protected:
    ExplainPageSentences() {
        // C1's element E1 has one article, A1, with a producer article and name, so sentences name
        // it as «4.100.001 Запор основной».
        Complect("C1");
        Element("E1");
        Article("E1", "A1");
        Row(dm.T_Catalog, {{"ID", "A1"}, {"ProdArticle", "4.100.001"}, {"Name", "Запор основной"}});
        // The double-sash list holds one row, so First reaches the row that gets the name the
        // sentences quote.
        dm.T_StulpList.First(); // the fixture's one double-sash row, 302
        dm.T_StulpList.Edit();
        dm.T_StulpList.SetValue("Name", Value("Штульп ПВХ"));
        dm.T_StulpList.Post();
        Element("D", {{"HasDornMass", 1}});
        // D25 allows a dorn of 20 to 30, while the sash's dorn is 15 mm, so every article of D is
        // refused.
        Article("D", "D25", {{"DornMassMin", 20.0}, {"DornMassMax", 30.0}});
        Row(dm.T_FrnProp, {{"PropKey", 5}, {"ID", 301}});
        Row(dm.T_SysProp, {{"ID", 301}, {"GroupName", "Микропроветривание"}, {"ValueName", "Да"}});
        Row(dm.T_SysProp, {{"ID", 302}, {"GroupName", "Микропроветривание"}, {"ValueName", "Нет"}});
        // Key 5 belongs to property 301 «Да», but the composition's properties name 302, so a row
        // needing key 5 is refused.
        Comp().Properties = {"0=302"};
    }

    // The sentences of the main complect's rows, by a person's choice or the program's.
    std::vector<std::string> Sentences(TraceChooser chooser = TraceChooser::Person) {
        // Only the top-level rows are turned into sentences; the parts of a composite row are not.
        const SashTrace trace = Traced();
        TraceSentences sentences(lookups, chooser);
        std::vector<std::string> texts;
        for (const TraceComplect& complect : trace.Complects)
            for (const TraceRow& row : complect.Rows)
                texts.push_back(sentences.Sentence(row));
        return texts;
    }
};

// Rebate limits are in centimetres: FFBMin 80 means 800 mm against the width of 700, and FFHMax
// 135 means 1350 mm against 1400. Side length is compared in mm, 700 against 600, and the 90°
// angle of corner 1 against FFAMax 80.
TEST_F(ExplainPageSentences, EachConditionThatRefusesARowIsASentenceAboutTheSash) {
    struct Case {
        const char* name;
        const char* element;
        Fields row;
        std::string sentence;
    } cases[] = {
        {"rebate width",
         "E1",
         {{"FFBMin", 80}},
         "не подходит: ширина по фальцу 700 мм меньше допустимой 800 мм"},
        {"rebate height",
         "E1",
         {{"FFHMax", 135}},
         "не подходит: высота по фальцу 1400 мм больше допустимой 1350 мм"},
        {"side length",
         "E1",
         {{"FFL1No", 2}, {"FFL1Max", 600}},
         "не подходит: длина стороны 2 (700 мм) больше допустимой 600 мм"},
        {"radius",
         "E1",
         {{"FFR1No", 2}, {"FFR1Min", 10}},
         "не подходит: радиус стороны 2 (0 мм) меньше допустимого 10 мм"},
        {"arc kind",
         "E1",
         {{"FFR2No", 3}, {"FFR2Type", 2}},
         "не подходит: сторона 3 — прямая, а допускается только полуокружность"},
        {"corner angle",
         "E1",
         {{"FFANo", 1}, {"FFAMax", 80.0}},
         "не подходит: угол 1 (90°) больше допустимого 80°"},
        {"double-sash type",
         "E1",
         {{"StulpType", 4}},
         "не подходит: створка одиночная, а элемент только для «Штульп ПВХ»"},
        {"property",
         "E1",
         {{"PropKey", 5}},
         "не подходит: не выбрано свойство, при котором ставится элемент: «Микропроветривание: Да»"},
        {"article filter",
         "D",
         {},
         "не подходит: ни один артикул элемента не подходит к створке (дорн 15 мм)"},
        {"count of 0", "E1", {{"Number", 0}}, "не добавлено: количество 0 из правила комплекта"},
        {"no articles", "C", {}, "не добавлено: у элемента нет артикулов в каталоге"},
    };
    // C has no articles, which the last case needs. It is made once, because EmptyTable below
    // clears only the complect rows.
    Element("C");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm.T_FrnSet.EmptyTable();
        // Each case leaves a single row in C1, so exactly one sentence is expected.
        ElementRow("C1", c.element, c.row);
        EXPECT_EQ(std::vector<std::string>{c.sentence}, Sentences());
    }
}

TEST_F(ExplainPageSentences, TheAdjacentSashOfAPair) {
    MakePair();
    ElementRow("C1", "E1", {{"FFL21No", 1}, {"FFL21Max", 400}});
    ElementRow("C1", "E1", {{"UseIfArt", "A1"}});
    ElementRow("C1", "E1", {{"StulpType", 8}});
    // Giving the right sash a C1 composition makes it the adjacent sash. Its items are never
    // computed, so the UseIfArt row finds no A1 there, and its side 1 of 1400 mm exceeds 400.
    TkvfFurnComp& other =
        *(position->RightFlugel.FurnComp = std::make_unique<TkvfFurnComp>(&position->RightFlugel));
    other.Complect = "C1";
    EXPECT_EQ((std::vector<std::string>{
                  "не подходит: длина стороны 1 смежной створки (1400 мм) больше допустимой 400 мм",
                  "не подходит: на смежной створке нет артикула «4.100.001 Запор основной»",
                  "не подходит: тип штульпа «Штульп ПВХ», а элемент только для «тип 3»",
              }),
              Sentences());
}

TEST_F(ExplainPageSentences, TakenRowsSayWhoChoseAndWhereCountAndLengthCameFrom) {
    Element("E2");
    Article("E2", "B1");
    Article("E2", "B2");
    ElementRow("C1", "E1", {{"Number", 2}});
    ElementRow("C1", "E2", {{"ScaleCondition", 2}, {"ScaleStart", 100}, {"ScaleStep", 20}, {"ScaleNum", 1}});
    // FRH-20 on the 1400 mm rebate height gives a length of 1400 - 20 = 1380 mm.
    ElementRow("C1", "E1", {{"UseLen", 1}, {"LenFormula", "FRH-20"}});
    // One answer is used by each of the two traced runs, when E2's two articles ask for a choice.
    prompter.choiceAnswers = {1, 1};
    // Rows in key order: the two of E1, then E2.
    EXPECT_EQ((std::vector<std::string>{
                  "единственный подходящий артикул; количество 2 из правила комплекта",
                  "единственный подходящий артикул; количество 1 из правила комплекта; длина 1380 мм по "
                  "формуле комплекта",
                  "выбрано из 2 подходящих артикулов пользователем; количество 4 по шкале от высоты по "
                  "фальцу 1400 мм",
              }),
              Sentences(TraceChooser::Person));
    // The same row described as the program's own choice; index 2 is E2's row.
    EXPECT_EQ("выбран первый из 2 подходящих артикулов автоматически; количество 4 по шкале от высоты по "
              "фальцу 1400 мм",
              Sentences(TraceChooser::Program)[2]);
}

TEST_F(ExplainPageSentences, PartsOfACompositeElementCountPerPiece) {
    Element("K", {{"Virtual", 1}});
    // K has no article of its own, and each piece of K holds 2 of E1. With 3 of K, E1's count is 2
    // × 3 = 6.
    Row(dm.T_FrnItoI, {{"ID", "K"}, {"Item", "E1"}, {"Number", 2}});
    ElementRow("C1", "K", {{"Number", 3}});
    const SashTrace trace = Traced();
    TraceSentences sentences(lookups, TraceChooser::Person);
    const TraceRow& composite = trace.Complects.at(0).Rows.at(0);
    EXPECT_EQ("элемент без своего артикула, его части ниже", sentences.Sentence(composite));
    EXPECT_EQ("единственный подходящий артикул; количество 6: по 2 на каждую из 3 шт.",
              sentences.Sentence(composite.Parts.at(0)));
}

// A row names its element and article as the composition does, the catalog's
// terms kept in the tool tips.
TEST_F(ExplainPageSentences, ARowNamesItsElementAndArticleAndKeepsTheRawTerms) {
    ElementRow("C1", "E1", {{"Number", 2}});
    const SashTrace trace = Traced();
    TraceSentences sentences(lookups, TraceChooser::Person);
    const TraceRowText row = sentences.Row(trace.Complects.at(0).Rows.at(0));
    EXPECT_EQ("Элемент E1", row.Label);
    EXPECT_EQ("E1", row.LabelTip);
    EXPECT_EQ("4.100.001 Запор основной", row.Article);
    EXPECT_EQ("A1", row.ArticleTip);
    // The tips and details keep the catalog's raw terms: the element filter with its candidate
    // count, and the Number field.
    EXPECT_EQ((std::vector<std::string>{"фильтр: ID='E1' (кандидатов 1)", "количество: Number 2"}),
              row.Details);
    EXPECT_EQ("Комплект: Комплект C1", TraceSentences::ComplectTitle(trace.Complects.at(0)));
    EXPECT_EQ("Створка", TraceSentences::SashTitle(trace));
}

// Kinds the fixture's passes do not reach, and the message that ends a computation.
TEST_F(ExplainPageSentences, RulesOfThePassesAndTheError) {
    // This gives system 1205, the composition's FurnSys, the name the strike-plate sentence
    // quotes.
    Row(dm.T_SysList, {{"ID", "1205"}, {"Name", "Классик"}});
    TraceSentences sentences(lookups, TraceChooser::Person);
    struct Case {
        const char* name;
        TraceRefusal refusal;
        std::string sentence;
    } cases[] = {
        {"strike-plate group",
         {TraceRefusalKind::StrikePlateGroup, 0, 0, 1300, 0, 0, 0, ArcKind::Straight, "1205"},
         "не подходит: элемент для систем группы 1300, а выбрана система «Классик»"},
        {"virtual article",
         {TraceRefusalKind::VirtualArticle, 0, 0, 0, 0, 0, 0, ArcKind::Straight, ""},
         "не добавлено: артикул «4.100.001 Запор основной» виртуальный, его не заказывают"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TraceRow row;
        row.Article = "A1";
        // The refusals are built by hand because the fixture's passes never produce these kinds.
        // Article A1 lets the sentence name the article by producer article and name.
        row.Refuse(c.refusal);
        EXPECT_EQ(c.sentence, sentences.Sentence(row));
    }
    TraceRow rule;
    rule.Taken = true;
    rule.Article = "A1";
    rule.Count = 3;
    rule.CountRule = {TraceCountKind::PerPiece, 0, 0, 0, 1, 3};
    EXPECT_EQ("артикул из правила; количество 3: по 1 на каждую из 3 шт.", sentences.Sentence(rule));
    // The CR LF inside the message becomes a single space in the sentence.
    EXPECT_EQ("расчёт остановлен: Комплект фурнитуры [C9] не найден в документации!",
              TraceSentences::ErrorSentence("Комплект фурнитуры [C9]\r\nне найден в документации!"));
    EXPECT_EQ("Ответные планки", TraceSentences::SectionName("StrikePlate"));
    EXPECT_EQ("Правая створка", TraceSentences::SashTitle(2, true));
}

} // namespace
} // namespace kvf::test
