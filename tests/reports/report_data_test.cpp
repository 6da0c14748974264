/*
 * Tests TDM_Report, the module that exposes an order or an order selection to a TReport as named
 * variables, data sources and user functions. The fixture seeds catalog tables with three
 * articles, two currencies and property rows. It builds a three-position order in which position 2
 * is excluded, and binds it with bindOrder before most checks. Cursor calls such as FirstPos,
 * FirstComp and NextPos, or the data sources walked by a prepared report, choose which position,
 * sash and item the _POS_, _CFCS_ and _FCIS_ variables read. The money checks trace how line
 * rounding, the currency's decimals and VAT combine into the totals.
 */
#include "reports/report_data.h"

#include "../catalog/catalog_fixture.h"
#include "config/paths.h"
#include "config/setup.h"
#include "geometry/recording_canvas.h"
#include "model/construction.h"
#include "model/flugel.h"
#include "model/furn_comp.h"
#include "model/furn_item.h"
#include "model/order.h"
#include "model/order_selection.h"
#include "reports/report_expression.h"

#include <gtest/gtest.h>

namespace kvf {
namespace {

// Fixture whose constructor seeds the catalog and builds the order; the order is not bound to the
// module until a test calls bindOrder.
class ReportDataTest : public CatalogFixture {
protected:
    ReportDataTest() {
        // A1 costs 10 per piece, B2 5 per metre and C3 2 per piece, all in currency 1; only A1
        // carries a GOST text, which later shows up as _FCIS_GOST on its lines.
        Sql("INSERT INTO Catalog (ID, Article, ProdArticle, Name, Unit, Price, Currency, GOST) VALUES "
            "('A1','ART-1','P-1','Петля','шт',10,1,'ГОСТ 1'),('B2','ART-2','P-2','Ажурная "
            "планка','м',5,1,''),"
            "('C3','ART-3','P-3','Цапфа','шт',2,1,'')");
        // Currency 1 has two decimals and currency 2 none; the money test switches between them to
        // show whole-unit rounding.
        Sql("INSERT INTO Currency (ID, Name, Value, Dec, Nominative, Genitive, GenitivePlural, Gender) "
            "VALUES "
            "(1,'руб.',1,2,'рубль','рубля','рублей',0),(2,'тенге',1,0,'тенге','тенге','тенге',2)");
        Sql("INSERT INTO SysList (ID, Name) VALUES ('1205','Норлит Классик')");
        Sql("INSERT INTO SysProf (SchlSysID, Name) VALUES ('K13','Профиль 13')");
        Sql("INSERT INTO COLORSET (Color, Name) VALUES ('WH','Белый')");
        // Property 102 is the only one with Printable 0, and 201 shares its PrintName with 101, so
        // the property lists can show both filtering and the dropping of repeats.
        Sql("INSERT INTO SysProp (ID, GroupName, ValueName, Printable, PrintName) VALUES "
            "(101,'Защита','RC1',1,'Взломостойкость RC1'),(102,'Защита','RC2',0,'Взломостойкость RC2'),"
            "(201,'Цвет','Серебро',1,'Взломостойкость RC1')");
        Sql("INSERT INTO FrnItem (ID, Name) VALUES ('E1','Элемент петли')");
        Sql("INSERT INTO FrnComp (ID, Name, Printable, PrintName) VALUES ('K1','Комплект',1,'Комплект "
            "поворотный')");
        OpenAll();
        setup_.Name = "Окна";
        setup_.ZipCode = "238560";
        setup_.Phone2 = "555-01-21";
        setup_.Fax = "555-01-29";
        paths_.ConfigName = "Демо";
        paths_.OrdersDir = (dir_ / "orders").string();
        std::filesystem::create_directories(paths_.OrdersDir);

        order_.OrderNo = "З-7";
        order_.Customer = "Иванов";
        order_.RegDate = 45000;
        order_.FurnSys = "1205";
        order_.ProfSys = "K13";
        order_.FurnColor = "WH";
        order_.CurrencyID = 1;
        order_.GetTotalNDS = true;
        order_.NDSTax = 20;
        // Position 1 is two windows with A1 and B2 on one sash; position 2 is excluded and must
        // never reach totals, sources or the material list; position 3 is a pair with C3 on the
        // left sash and A1 on the right.
        addPosition("1", "Окно", true, 2, {"A1", "B2"}, {});
        addPosition("2", "Исключена", false, 1, {"C3"}, {});
        addPosition("3", "Дверь", true, 1, {"C3"}, {"A1"});
    }

    // A position with a left sash composition of `left` items and, for a
    // pair, a right one of `right` items (1200 mm long when the article is B2).
    TkvfConstruction& addPosition(const std::string& no, const std::string& name, bool included, int number,
                                  const std::vector<std::string>& left,
                                  const std::vector<std::string>& right) {
        TkvfConstruction& p = order_.AddPosition();
        p.No = no;
        p.Name = name;
        p.Included = included;
        p.Number = number;
        // A pair (right sash items given) gets ConstrType 0; a single sash gets 2.
        p.ConstrType = right.empty() ? 2 : 0;
        const auto fill = [&](TkvfFlugel& sash, const std::vector<std::string>& ids) {
            if (ids.empty())
                return;
            // A sash with no ids returns early and keeps no composition, so position 1 shows only
            // its left sash in the sources walk.
            sash.FurnComp = std::make_unique<TkvfFurnComp>(&sash);
            sash.FurnComp->Complect = "K1";
            // The repeated "0=101" and the 102 entry feed the _CFCS_PROPERTY and _CFCS_ALLPROPERTY
            // checks, where each id shows once.
            sash.FurnComp->Properties = {"0=101", "1=102;0=201", "0=101"};
            for (const std::string& id : ids) {
                auto item = std::make_unique<TkvfFurnItem>(sash.FurnComp.get());
                item->ID = id;
                // Every item counts 2 pieces; B2 alone has a length, 1200 mm, so it adds 2 x 1.2 =
                // 2.4 m per construction.
                item->Count = 2;
                item->Length = id == "B2" ? 1200 : 0;
                item->ParentComplect = "K1";
                sash.FurnComp->Items.push_back(std::move(item));
            }
            lookups().SetPricing({&order_.Currencies, 1});
        };
        fill(p.LeftFlugel, left);
        fill(p.RightFlugel, right);
        return p;
    }

    CatalogLookups& lookups() { return data_.Lookups(); }

    // Binds the module to the order and an empty report, as a run does.
    void bindOrder() {
        order_.Currencies.push_back(std::make_unique<TkvfCurrencyItem>());
        order_.Currencies.back()->CurrencyID = 1;
        order_.Currencies.back()->Rate = 1;
        data_.SetReportObject(&order_);
        data_.AttachReport(report_);
        // Costs are recalculated after binding, so each position's Cost comes from its items
        // before any total is read; tests that set Cost by hand do it after this call.
        for (int i = 0; i < order_.Count(); ++i)
            order_.Position(i).RecalcCost(data_.Lookups());
    }

    // Fails the test when the module does not know the name; ReportValueText shows money with four
    // decimals, as in 88.0000.
    std::string value(const std::string& name) {
        Variant v;
        EXPECT_TRUE(data_.GetValue(name, v)) << name;
        return ReportValueText(v);
    }

    // Evaluates through the attached report, so the module's user functions and variables are in
    // scope.
    std::string calc(const std::string& expression) { return ReportValueText(report_.Calc(expression)); }

    TkvfSetup setup_;
    TkvfPaths paths_;
    TkvfOrder order_;
    TDM_Report data_{dm_, setup_, paths_, prompter_};
    TReport report_;
};

TEST_F(ReportDataTest, VariablesOfTheFirmAndTheOrder) {
    bindOrder();
    struct Case {
        const char* name;
        const char* expected;
    };
    // VAT is 20 % of 88 = 17.6, and the total with VAT is 88 + 17.6 = 105.6; _POS_NO and _OMS_NAME
    // read empty because no position or material is current yet.
    const Case cases[] = {
        {"_KVF_FIRMNAME", "Окна"},
        {"_kvf_configname", "Демо"},
        {"_KVF_PHONES", "238560 555-01-21,555-01-29"},
        {"_ORDER_NO", "З-7"},
        {"_ORDER_CUSTOMER", "Иванов"},
        {"_ORDER_DATE", "15.03.2023"},
        {"_ORDER_FURNSYS", "Норлит Классик"},
        {"_ORDER_PROFSYS", "Профиль 13"},
        {"_ORDER_FURNCOLOR", "Белый"},
        {"_ORDER_CURRENCY", "руб."},
        {"_ORDER_GETTOTALNDS", "true"},
        {"_ORDER_NDSTAX", "20"},
        // Position 1: 2 x (2 x 10 + 2.4 m x 5) = 64; position 3: 2 x 2 + 2 x 10 = 24.
        {"_ORDER_TOTAL", "88.0000"},
        {"_ORDER_TOTALNDS", "17.6000"},
        {"_ORDER_TOTALWITHNDS", "105.6000"},
        {"_POS_NO", ""},
        {"_OMS_NAME", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, value(c.name));
    }
    // An unknown name in a known group is refused rather than read as empty.
    Variant unknown;
    EXPECT_FALSE(data_.GetValue("_ORDER_NOPE", unknown));
}

// A variable whose group has nothing under its cursor is known and empty.
TEST_F(ReportDataTest, VariablesOfAGroupWithoutItsObjectReadAsEmpty) {
    // The variant starts as integer 1, so the check proves GetValue overwrote it with empty
    // instead of leaving it untouched.
    const auto empty = [&](const char* name) {
        Variant v = Variant::FromInteger(1);
        return data_.GetValue(name, v) && v.IsEmpty();
    };
    // Nothing is bound yet, but every one of these names is still recognized.
    for (const char* name : {"_ORDER_NO", "_POS_ORDERNO", "_POS_WIDTH", "_SEL_ORDERLIST", "_OMS_SHOWNTOTAL",
                             "_OMS_ID", "_CFCS_FALZSIZE_WIDTH", "_FCIS_COUNT"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(empty(name));
    }
    bindOrder();
    // FirstPos selects position 1 and FirstComp its left sash, which makes _POS_NAME and
    // _CFCS_COMPLECTNAME readable.
    data_.FirstPos();
    data_.FirstComp();
    data_.CompItemIndex = 2; // the first sash has two items
    EXPECT_EQ("Окно", value("_POS_NAME"));
    EXPECT_EQ("Комплект поворотный", value("_CFCS_COMPLECTNAME"));
    EXPECT_TRUE(empty("_FCIS_ID"));
    EXPECT_TRUE(empty("_POS_ORDERNO")) << "an order report has no selection item";
}

TEST_F(ReportDataTest, MoneyIsShownRoundedAtTheLineAndAddsUp) {
    bindOrder();
    // 14464.125 rounds to 14464.13 at the line, and 2 pieces give 28928.26; 0.0049 rounds to 0.00,
    // and the excluded 1000 is ignored.
    order_.Position(0).Cost = *Money::Parse("14464.125"); // 2 pieces
    order_.Position(2).Cost = *Money::Parse("0.0049");    // 1 piece
    order_.Position(1).Cost = *Money::Parse("1000");      // excluded
    struct Case {
        const char* expression;
        const char* expected;
    };
    // VAT of 28928.26 at 20 % is 5785.652, shown as 5785.65; the sum of the shown values is
    // 34713.91. _FORMATMONEY groups thousands with a space and rounds 1234567.005 up to .01.
    const Case cases[] = {
        {"_ORDER_TOTAL", "28928.2600"},
        {"_ORDER_TOTALNDS", "5785.6500"}, // 5785.652
        {"_ORDER_TOTALWITHNDS", "34713.9100"},
        {"_FORMATMONEY(_ORDER_TOTALWITHNDS)", "34 713.91"},
        {"_FORMATMONEY(1234567.005)", "1 234 567.01"},
        {"_MONEYBYWORD_RUS(_ORDER_TOTALWITHNDS)", "Тридцать четыре тысячи семьсот тринадцать рублей 91"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.expected, calc(c.expression));
    }
    data_.FirstPos();
    EXPECT_EQ("14464.1300", value("_POS_PRICE"));
    EXPECT_EQ("28928.2600", value("_POS_TOTAL"));
    // NextPos skips excluded position 2 and lands on position 3, whose 0.0049 price shows as zero.
    data_.NextPos();
    EXPECT_EQ("0.0000", value("_POS_PRICE"));

    // The material list keeps its exact money beside the shown one.
    report_.Calc("_INIT_ORDERMATLIST('')");
    (*data_.MatList)[1]->Price = *Money::Parse("0.995");
    (*data_.MatList)[1]->Quantity = 4.8f;
    // Index 1 is B2 in the default build. _OMS_SHOWNPRICE rounds 0.995 to 1.00 and _OMS_SHOWNCOST
    // is 1.00 x 4.8 = 4.80, while _OMS_COST keeps the 24 built from 4.8 m x 5.
    data_.MatIndex = 1;
    EXPECT_EQ("0.9950", value("_OMS_PRICE"));
    EXPECT_EQ("1.0000", value("_OMS_SHOWNPRICE"));
    EXPECT_EQ("4.8", value("_OMS_SHOWNNUMBER"));
    EXPECT_EQ("4.8000", value("_OMS_SHOWNCOST"));
    EXPECT_EQ("24.0000", value("_OMS_COST"));

    // A currency without decimals shows whole units, rounded at the line.
    order_.CurrencyID = 2;
    // With no decimals 14464.125 becomes 14464 per piece and 0.0049 becomes 0; VAT of 5785.6
    // rounds to 5786, so the total with VAT reads 34714 and the words drop the fraction.
    const Case whole[] = {
        {"_ORDER_TOTAL", "28928.0000"},   // 14464 x 2 + 0
        {"_ORDER_TOTALNDS", "5786.0000"}, // 5785.6
        {"_FORMATMONEY(_ORDER_TOTALWITHNDS)", "34 714"},
        {"_MONEYBYWORD_RUS(_ORDER_TOTALWITHNDS)", "Тридцать четыре тысячи семьсот четырнадцать тенге"},
    };
    for (const Case& c : whole) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(c.expected, calc(c.expression));
    }
}

TEST_F(ReportDataTest, SourcesWalkIncludedPositionsTheirSashesAndItems) {
    bindOrder();
    // The three nested bands walk included positions, then the sashes of the current position that
    // have a composition, then that sash's items.
    report_.LoadFromText(
        "<report><band type=\"MasterData\" source=\"frdOrderPosSpec\" height=\"5\"><text width=\"100\" "
        "height=\"5\">[_POS_NO] [_POS_NAME] x[_POS_NUMBER]</text>"
        "<band type=\"DetailData\" source=\"frdFrameFurnCompSpec\" height=\"5\"><text width=\"100\" "
        "height=\"5\">sash [_CFCS_COMPLECTNAME] [_CFCS_PROPERTY] / [_CFCS_ALLPROPERTY]</text>"
        "<band type=\"SubdetailData\" source=\"frdFurnCompItemSpec\" height=\"5\"><text width=\"100\" "
        "height=\"5\">[_FCIS_INDEX] [_FCIS_ARTICLE] [_FCIS_NAME] [_FCIS_LENGTH] [_FCIS_COUNT] "
        "[_FCIS_PARENTCOMPLECT_NAME] [_FCIS_GOST][_FCIS_PRINTABLE]</text></band></band></band></report>",
        "sources.kfr");
    RecordingCanvas measure;
    const TPreparedReport prepared = report_.PrepareReport(measure);
    // Position 2 is absent because it is excluded; position 3 yields two sash lines, left with C3
    // and right with A1. _FCIS_INDEX restarts at 0 for each sash. The property text drops 102, the
    // one non-printable property, while the full list keeps it.
    const std::vector<std::string> expected = {
        "1 Окно x2",
        "sash Комплект поворотный 101;201 / 101;102;201",
        "0 ART-1 Петля 0 2 Комплект ГОСТ 1",
        "1 ART-2 Ажурная планка 1200 2 Комплект ",
        "3 Дверь x1",
        "sash Комплект поворотный 101;201 / 101;102;201",
        "0 ART-3 Цапфа 0 2 Комплект ",
        "sash Комплект поворотный 101;201 / 101;102;201",
        "0 ART-1 Петля 0 2 Комплект ГОСТ 1",
    };
    EXPECT_EQ(expected, prepared.Pages.at(0).Items.Texts());
}

TEST_F(ReportDataTest, MaterialListIsRebuiltOnEachInitAndSorted) {
    bindOrder();
    // Builds the list through the report's user function, then walks frdOrderMatList and prints
    // id=quantity/cost for each row.
    const auto listed = [&](const char* init) {
        report_.Calc(init);
        std::string ids;
        for (data_.frdOrderMatList.First(); !data_.frdOrderMatList.Eof(); data_.frdOrderMatList.Next())
            ids += value("_OMS_ID") + "=" + value("_OMS_NUMBER") + "/" + value("_OMS_COST") + " ";
        return ids;
    };
    // A1 is 2 x 2 windows + 2 on position 3's right sash = 6, costing 60; B2 is 2.4 m x 2 = 4.8,
    // costing 24; C3 is 2 from position 3 only, costing 4.
    EXPECT_EQ("A1=6/60.0000 B2=4.8/24.0000 C3=2/4.0000 ", listed("_INIT_ORDERMATLIST('')"));
    // A second build replaces the first instead of adding to it.
    EXPECT_EQ("B2=4.8/24.0000 A1=6/60.0000 C3=2/4.0000 ", listed("_init_ordermatlist('SORT_' + 'BY_NAME')"));
    // The second build matched a lowercase function name and evaluated its argument to
    // SORT_BY_NAME; sorted by name B2 comes first, so index 1 is A1.
    data_.MatIndex = 1;
    EXPECT_EQ("Петля", value("_OMS_NAME"));
    EXPECT_EQ("шт", value("_OMS_UNIT"));
    EXPECT_EQ("ART-1", value("_OMS_ARTICLE"));
    EXPECT_EQ("", value("_OMS_PRODARTICLE1"));
    // ResetReport drops the list, so _OMS_ID reads empty; no build raised a prompt.
    data_.ResetReport();
    EXPECT_EQ("", value("_OMS_ID"));
    EXPECT_TRUE(prompter_.records.empty());
}

TEST_F(ReportDataTest, UserFunctions) {
    bindOrder();
    struct Case {
        const char* name;
        const char* expression;
        const char* expected;
    };
    // The field list puts a literal blank between fields and ends every entry with the separator;
    // a missing id emits only its separator. In the property list each value shows once in
    // first-seen order: 101 gives its group and print name, 102 adds only its print name, 201 only
    // its group. _REPLACESTR works left to right without rescanning inserted text. Text that is no
    // number reads as zero in words.
    const Case cases[] = {
        {"field by id", "_GETCATALOG_FIELDBYID('A1', 'Article')", "ART-1"},
        {"field of an unknown id", "_GETCATALOG_FIELDBYID('ZZ', 'Article')", "???"},
        {"unknown field", "_GETCATALOG_FIELDBYID('A1', 'Colour')", "???"},
        {"empty id", "_GETCATALOG_FIELDBYID('', 'Article')", "???"},
        {"field list with a literal blank", "_GETCATALOG_FIELDLISTBYID('A1;B2', 'Article; ;Name', ', ')",
         "ART-1 Петля, ART-2 Ажурная планка, "},
        {"field list keeps a separator for a missing id",
         "_GETCATALOG_FIELDLISTBYID('ZZ;A1', 'Article', '|')", "|ART-1|"},
        {"field list without ids", "_GETCATALOG_FIELDLISTBYID('', 'Article', '|')", "???"},
        {"property list never repeats",
         "_GETSYSPROP_FIELDLISTBYID('101;102;201', 'GroupName;PrintName', '; ')",
         "Защита; Взломостойкость RC1; Взломостойкость RC2; Цвет"},
        {"replaced text is not searched again", "_REPLACESTR('aaa', 'a', 'ab')", "ababab"},
        {"replace with itself", "_REPLACESTR('abc', 'b', 'b')", "abc"},
        {"replace the whole text", "_REPLACESTR('abc', 'abc', 'x')", "x"},
        {"replace is case-sensitive", "_REPLACESTR('aAa', 'A', '-')", "a-a"},
        {"replace without a pattern", "_REPLACESTR('abc', '', 'x')", ""},
        {"fittings item field", "_GETFURNITEM_FIELDBYID('E1', 'Name')", "Элемент петли"},
        {"fittings item missing", "_GETFURNITEM_FIELDBYID('E9', 'Name')", "???"},
        {"money in words", "_MONEYBYWORD_RUS(_ORDER_TOTALWITHNDS)", "Сто пять рублей 60"},
        {"money in words of a text that is no number", "_MONEYBYWORD_RUS('x')", "Ноль рублей 00"},
        {"arguments that fail count as empty", "_REPLACESTR(_NO_SUCH, 'a', 'b')", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, calc(c.expression));
    }
    // An unknown function name is refused, while the unknown _INIT_SOMETHING is accepted.
    EXPECT_FALSE(data_.UserFunction("_NO_SUCH_FUNCTION", {}));
    EXPECT_TRUE(data_.UserFunction("_INIT_SOMETHING", {}));
    // With no order bound, _MONEYBYWORD_RUS yields empty text instead of the zero wording.
    data_.SetReportObject(static_cast<TkvfOrder*>(nullptr));
    EXPECT_EQ("", calc("_MONEYBYWORD_RUS(100)"));
}

TEST_F(ReportDataTest, SelectionReportTakesPositionsFromTheItemsOrders) {
    bindOrder();
    // The order is saved under OrdersDir so the selection items can load it from file.
    ASSERT_TRUE(order_.SaveToFile(paths_.OrdersDir + "/z7.kfo370", prompter_));
    TkvfOrderSelection selection;
    selection.SelNo = "В-1";
    const auto add = [&](const char* posNo, bool included, const char* file) {
        TkvfOrderSelectionItem& item = selection.AddItem();
        item.OrderNo = "З-7";
        item.PosNo = posNo;
        item.Included = included;
        item.OrderFile = file;
    };
    // Item paths use a % prefix, a backslash and upper case, yet the first item resolves to the
    // file saved as z7.kfo370.
    add("3", true, "%\\Z7.KFO370");
    add("1", false, "%\\Z7.KFO370");
    add("1", true, "%\\MISSING.KFO370");
    data_.SetReportObject(&selection);
    // The item of the missing file adds no entry.
    EXPECT_EQ("З-7", value("_SEL_ORDERLIST"));
    // The walk skips the excluded item. It reaches position 3 of the loaded order, then the item
    // of the missing file, then the end.
    data_.frdSelPosSpec.First();
    EXPECT_EQ("3", value("_POS_NO"));
    EXPECT_EQ("Дверь", value("_POS_NAME"));
    EXPECT_EQ("З-7", value("_POS_ORDERNO"));
    Variant none;
    // In a selection report the _ORDER_ variables stay known but read empty.
    EXPECT_TRUE(data_.GetValue("_ORDER_NO", none));
    EXPECT_TRUE(none.IsEmpty());
    data_.frdSelPosSpec.Next();
    EXPECT_FALSE(data_.frdSelPosSpec.Eof());
    EXPECT_EQ(nullptr, data_.CurPos); // the missing order file gives no position
    EXPECT_EQ("", value("_POS_NO"));
    data_.frdSelPosSpec.Next();
    EXPECT_TRUE(data_.frdSelPosSpec.Eof());
}

TEST_F(ReportDataTest, SketchViewsGetTheCurrentPosition) {
    bindOrder();
    TkvfFRDrawView view;
    // FirstPos makes position 1 current, so BeforePrint hands its construction and a drawing
    // procedure to the sketch view.
    data_.FirstPos();
    data_.BeforePrint(view);
    EXPECT_TRUE(view.HasObject);
    EXPECT_EQ(&order_.Position(0), view.DrawObject);
    EXPECT_TRUE(view.DrawProc);
    TTextView text;
    // A view of another kind also goes through BeforePrint; the test only requires the call to
    // complete.
    data_.BeforePrint(text);
}

} // namespace
} // namespace kvf
