/*
 * Tests TReport on its own. Templates are loaded from XML text and prepared against a
 * RecordingCanvas, and the prepared pages' texts or replayed drawing records are compared. Two
 * Rows instances serve as the data sources "rows" and "details", and OnGetValue looks for a name
 * in the detail's current row before the master's. Coverage spans band order, group and footer
 * aggregates, page breaks, stretched text, user functions that receive raw argument text, the
 * expression language, and errors whose messages name the template, band and view. Tests set
 * OnUserFunction and OnBeforePrint before preparing.
 */
#include "reports/report.h"

#include "base/error.h"
#include "geometry/recording_canvas.h"
#include "reports/report_expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kvf {
namespace {

// A data source over a list of rows; the current row's fields are the report's values.
struct Rows {
    // The report drives the source only through the four callbacks, which move index; end of data
    // holds once index reaches the row count, so an empty list is at its end right after First.
    std::vector<std::map<std::string, Variant>> rows;
    int index = -1; // before First
    TReportUserDataSet dataSet;

    Rows() {
        dataSet.OnFirst = [this] { index = 0; };
        dataSet.OnNext = [this] { ++index; };
        dataSet.OnPrior = [this] { --index; };
        dataSet.OnCheckEOF = [this] { return index >= static_cast<int>(rows.size()); };
    }
    // Returns false before First, past the last row, or for a name the row lacks, so the caller
    // can fall back to another source.
    bool Get(const std::string& name, Variant& value) const {
        if (index < 0 || index >= static_cast<int>(rows.size()))
            return false;
        const auto it = rows[static_cast<size_t>(index)].find(name);
        if (it == rows[static_cast<size_t>(index)].end())
            return false;
        value = it->second;
        return true;
    }
};

// The price text is parsed and dereferenced without a check, so it must be valid money text; group
// defaults to 0.
std::map<std::string, Variant> row(const std::string& name, const char* price, int group = 0) {
    return {{"NAME", Variant::FromText(name)},
            {"PRICE", Variant::FromCurrency(*Money::Parse(price))},
            {"GROUP", Variant::FromInteger(group)}};
}

// Wraps bands in a report element, with an A4 page unless another page element is passed.
std::string report(const std::string& bands, const std::string& page = "<page size=\"A4\"/>") {
    return "<report>" + page + bands + "</report>";
}

// A 100 x 5 text view at the band's origin; extra attributes such as name go inside the opening
// tag.
std::string text(const std::string& content, const std::string& extra = {}) {
    return "<text left=\"0\" top=\"0\" width=\"100\" height=\"5\" " + extra + ">" + content + "</text>";
}

class ReportEngineTest : public ::testing::Test {
protected:
    ReportEngineTest() {
        // A band's source attribute refers to these names.
        r.SetDataSet("rows", &rows.dataSet);
        r.SetDataSet("details", &details.dataSet);
        // Details are asked first, so inside a detail band NAME is the detail's; elsewhere details
        // is before First or past its end, and rows answers.
        r.OnGetValue = [this](const std::string& name, Variant& value) {
            return details.Get(name, value) || rows.Get(name, value);
        };
    }

    // Each call reloads the template, so one report can prepare several templates in turn.
    TPreparedReport Prepare(const std::string& xml) {
        r.LoadFromText(xml, "test.kfr");
        return r.PrepareReport(measure);
    }

    static std::vector<std::string> Texts(const TPreparedReport& prepared, size_t page = 0) {
        return prepared.Pages.at(page).Items.Texts();
    }

    RecordingCanvas measure;
    Rows rows;
    Rows details;
    TReport r;
};

TEST_F(ReportEngineTest, BandsPrintInTheirOrder) {
    rows.rows = {row("A", "1"), row("B", "2")};
    details.rows = {row("x", "0")};
    const TPreparedReport prepared = Prepare(
        report("<band type=\"PageHeader\" height=\"5\">" + text("header") + "</band>" +
               "<band type=\"ReportTitle\" height=\"5\">" + text("title") + "</band>" +
               "<band type=\"MasterHeader\" height=\"5\">" + text("columns") + "</band>" +
               "<band type=\"MasterData\" name=\"MasterData1\" source=\"rows\" height=\"5\">" +
               text("row [NAME]") + "<band type=\"DetailData\" source=\"details\" height=\"5\">" +
               text("detail [NAME]") + "</band></band>" + "<band type=\"MasterFooter\" height=\"5\">" +
               text("footer") + "</band>" + "<band type=\"ReportSummary\" height=\"5\">" + text("summary") +
               "</band>" + "<band type=\"PageFooter\" height=\"5\">" + text("page [PAGE#]") + "</band>"));
    // Two rows, each followed by the single detail row, fit on one A4 page; the footer's PAGE#
    // resolves to 1.
    ASSERT_EQ(1u, prepared.Pages.size());
    const std::vector<std::string> expected = {"header", "title",    "columns", "row A",   "detail x",
                                               "row B",  "detail x", "footer",  "summary", "page 1"};
    EXPECT_EQ(expected, Texts(prepared));
}

TEST_F(ReportEngineTest, AggregatesAddUpTheirBandAndRestartAfterShowing) {
    rows.rows = {row("A", "1.25", 1), row("B", "2.50", 1), row("C", "4", 2)};
    const TPreparedReport prepared = Prepare(report(
        "<band type=\"MasterData\" name=\"MasterData1\" source=\"rows\" height=\"5\">" + text("[NAME]") +
        "<band type=\"GroupHeader\" condition=\"[GROUP]\" height=\"5\">" + text("group [GROUP]") + "</band>" +
        "<band type=\"GroupFooter\" height=\"5\">" + text("subtotal [SUM(PRICE)] of [COUNT()]") + "</band>" +
        "</band>" + "<band type=\"MasterFooter\" height=\"5\">" +
        text("total [SUM(PRICE, MasterData1)] avg [FormatFloat('0.00', AVG(PRICE))] min [MIN(PRICE)] max "
             "[MAX(PRICE)] n [COUNT(MasterData1)]") +
        "</band>"));
    // The group condition changes from 1 to 2 before C, which closes group 1 with 1.25 + 2.50 =
    // 3.75 over 2 records; the sums then restart, so group 2 shows 4 of 1. The master footer
    // covers all rows of MasterData1: 7.75, average 7.75 / 3 = 2.583 shown as 2.58, count 3. Money
    // prints without trailing zeros.
    const std::vector<std::string> expected = {"group 1",
                                               "A",
                                               "B",
                                               "subtotal 3.75 of 2",
                                               "group 2",
                                               "C",
                                               "subtotal 4 of 1",
                                               "total 7.75 avg 2.58 min 1.25 max 4 n 3"};
    EXPECT_EQ(expected, Texts(prepared));
}

TEST_F(ReportEngineTest, PagesBreakAndKnowTheirNumbers) {
    for (int i = 0; i < 60; ++i)
        rows.rows.push_back(row("R" + std::to_string(i), "1"));
    // A5: 210 mm high, 10 mm margins, 10 mm footer: 18 rows of 10 mm per page.
    const TPreparedReport prepared = Prepare(report(
        "<band type=\"MasterData\" source=\"rows\" height=\"10\">" + text("[NAME]") + "</band>" +
            "<band type=\"PageFooter\" height=\"10\">" + text("Стр. [PAGE#] из [TOTALPAGES]") + "</band>",
        "<page size=\"A5\"/>"));
    // 60 rows at 18 per page fill three pages and leave 6 for a fourth, so TOTALPAGES is 4 on
    // every page.
    ASSERT_EQ(4u, prepared.Pages.size());
    EXPECT_EQ("R0", Texts(prepared, 0).front());
    EXPECT_EQ("Стр. 1 из 4", Texts(prepared, 0).back());
    EXPECT_EQ("Стр. 4 из 4", Texts(prepared, 3).back());
    // Each page ends with its footer text, so one item per page is left out of the row count.
    size_t printed = 0;
    for (size_t p = 0; p < prepared.Pages.size(); ++p)
        printed += Texts(prepared, p).size() - 1;
    EXPECT_EQ(60u, printed);
    // An A5 page is 148 mm wide.
    EXPECT_EQ(ReportPixels(148), prepared.Pages[0].Width);
}

TEST_F(ReportEngineTest, ARecordDoesNotEndAPageWithoutItsFirstDetail) {
    rows.rows = {row("A", "1")};
    details.rows = {row("x", "1")};
    // A5: 190 mm of room. After a 175 mm title the record (10 mm) would fit,
    // its detail band (10 mm) would not: both go to the second page.
    const TPreparedReport prepared =
        Prepare(report("<band type=\"ReportTitle\" height=\"175\">" + text("title") + "</band>" +
                           "<band type=\"MasterData\" source=\"rows\" height=\"10\">" + text("row [NAME]") +
                           "<band type=\"DetailData\" source=\"details\" height=\"10\">" +
                           text("detail [NAME]") + "</band></band>",
                       "<page size=\"A5\"/>"));
    // The title alone stays on the first page.
    ASSERT_EQ(2u, prepared.Pages.size());
    EXPECT_EQ((std::vector<std::string>{"title"}), Texts(prepared, 0));
    EXPECT_EQ((std::vector<std::string>{"row A", "detail x"}), Texts(prepared, 1));
}

TEST_F(ReportEngineTest, StretchedTextGrowsItsBand) {
    rows.rows = {row(std::string(200, 'W'), "1"), row("short", "1")};
    // 40 mm = 151 px wide: 147 px of text, 13 px font: 21 characters of 7 px a line.
    const TPreparedReport prepared = Prepare(report(
        "<band type=\"MasterData\" source=\"rows\" height=\"5\">" +
        std::string("<text left=\"0\" top=\"0\" width=\"40\" height=\"5\" stretch=\"1\">[NAME]</text>") +
        "</band>" + "<band type=\"ReportSummary\" height=\"5\">" + text("end") + "</band>"));
    const std::vector<std::string> texts = Texts(prepared);
    // 200 characters at 21 per line give 9 full lines (189) and a tenth line of 11.
    ASSERT_EQ(12u, texts.size()); // 10 lines of the long name, "short", "end"
    EXPECT_EQ(std::string(21, 'W'), texts[0]);
    EXPECT_EQ(std::string(11, 'W'), texts[9]);
    EXPECT_EQ("short", texts[10]);
}

TEST_F(ReportEngineTest, CellsOfAStretchedRowGrowWithIt) {
    rows.rows = {row(std::string(60, 'W'), "1")};
    const TPreparedReport prepared = Prepare(
        report("<band type=\"MasterData\" source=\"rows\" height=\"5\">" +
               std::string("<text left=\"0\" top=\"0\" width=\"40\" height=\"5\" frame=\"left\" "
                           "stretch=\"1\">[NAME]</text>") +
               "<text left=\"40\" top=\"0\" width=\"20\" height=\"5\" frame=\"right\">[PRICE]</text>" +
               "<text left=\"60\" top=\"0\" width=\"20\" height=\"3\" frame=\"right\">note</text></band>"));
    // Replaying the prepared items into a second canvas exposes the frame sides as line records.
    RecordingCanvas target;
    prepared.Pages[0].Items.Replay(target);
    // One frame side per framed view: the name's left side, the price's right side and the note's
    // right side, in that order.
    const std::vector<std::string> lines = target.RecordsOf("line");
    ASSERT_EQ(3u, lines.size()) << target.Dump();
    // The name takes several lines; the price cell's side runs as far down,
    // the short note (not reaching the band's bottom) keeps its height.
    const auto bottom = [](const std::string& line) {
        // A line record reads "x1,y1 -> x2,y2 pen=..."; the end y follows the first comma after
        // the arrow, and stoi stops at the next non-digit.
        const size_t to = line.find("-> ");
        const size_t comma = line.find(',', to);
        return std::stoi(line.substr(comma + 1));
    };
    // The start y follows the first comma of the record.
    const auto top = [](const std::string& line) { return std::stoi(line.substr(line.find(',') + 1)); };
    // The stretched name's side is taller than the 5 mm band plus 5 px.
    EXPECT_GT(bottom(lines[0]) - top(lines[0]), ReportPixels(5) + 5) << lines[0];
    EXPECT_EQ(bottom(lines[0]), bottom(lines[1])) << target.Dump();
    EXPECT_EQ(top(lines[2]) + ReportPixels(3), bottom(lines[2])) << target.Dump();
}

TEST_F(ReportEngineTest, UserFunctionsGetTheirArgumentsUnevaluated) {
    std::vector<std::string> seen;
    // Answers only _ECHO and returns nullopt for any other name; the template writes _echo, so the
    // name reaches the handler upper-cased.
    r.OnUserFunction = [&](const std::string& name,
                           const std::vector<std::string>& args) -> std::optional<Variant> {
        if (name != "_ECHO")
            return std::nullopt;
        seen = args;
        // args[0] is evaluated with Calc on the current row, giving A + x = Ax, while args[1] is
        // shown as written, quotes included.
        return Variant::FromText(r.Calc(args[0]).AsText() + "/" + args[1]);
    };
    rows.rows = {row("A", "1")};
    const TPreparedReport prepared =
        Prepare(report("<band type=\"MasterData\" source=\"rows\" height=\"5\">" +
                       text("[_echo(NAME + 'x', 'SORT_BY_NAME')]") + "</band>"));
    EXPECT_EQ((std::vector<std::string>{"NAME + 'x'", "'SORT_BY_NAME'"}), seen);
    EXPECT_EQ((std::vector<std::string>{"Ax/'SORT_BY_NAME'"}), Texts(prepared));
}

TEST_F(ReportEngineTest, AggregatesReachUserFunctionsAsTheirArguments) {
    r.OnUserFunction = [&](const std::string& name,
                           const std::vector<std::string>& args) -> std::optional<Variant> {
        if (name != "_ECHO")
            return std::nullopt;
        // The aggregate in the argument is evaluated only when the handler calls Calc, yet it
        // still sums its own band: 3.75 and 4 per group and 7.75 in the master footer, where a
        // lowercase sum with blanks around it is accepted.
        return Variant::FromText("<" + r.Calc(args[0]).AsText() + ">");
    };
    rows.rows = {row("A", "1.25", 1), row("B", "2.50", 1), row("C", "4", 2)};
    const TPreparedReport prepared = Prepare(report(
        "<band type=\"MasterData\" name=\"MasterData1\" source=\"rows\" height=\"5\">" + text("[NAME]") +
        "<band type=\"GroupHeader\" condition=\"[GROUP]\" height=\"5\">" + text("group [GROUP]") + "</band>" +
        "<band type=\"GroupFooter\" height=\"5\">" + text("subtotal [_echo(SUM(PRICE))]") + "</band>" +
        "</band>" + "<band type=\"MasterFooter\" height=\"5\">" + text("total [_echo( sum(PRICE) )]") +
        "</band>"));
    const std::vector<std::string> expected = {
        "group 1", "A", "B", "subtotal <3.75>", "group 2", "C", "subtotal <4>", "total <7.75>"};
    EXPECT_EQ(expected, Texts(prepared));
}

TEST_F(ReportEngineTest, ExpressionsMixTextsNumbersAndTruth) {
    struct Case {
        const char* name;
        const char* expression;
        const char* expected;
    };
    // A doubled quote inside a text stands for one quote; 1.25 + 1.25 adds exactly to 2.5; and
    // binds before or; IIF never evaluates the unchosen 1 / 0. Copy, Pos and Length count
    // characters of the Cyrillic text, not bytes, and Copy and Pos number from 1.
    const Case cases[] = {
        {"texts join", "'a' + \"b\" + 'it''s'",
         "ab"
         "it's"},
        {"number and text join", "'n=' + 2", "n=2"},
        {"money adds exactly", "PRICE + PRICE", "2.5"},
        {"integers stay whole", "7 - 2 * 3", "1"},
        {"comparison of texts", "'abc' < 'abd'", "True"},
        {"comparison of numbers", "10 > 9", "True"},
        {"and binds tighter than or", "1 = 2 and 1 = 1 or 2 = 2", "True"},
        {"not", "not (1 = 1)", "False"},
        {"IIF takes one branch", "IIF(NAME = 'A', 'yes', 1 / 0)", "yes"},
        {"FormatFloat groups thousands", "FormatFloat('#,##0.00', 1234567.891)", "1 234 567.89"},
        {"FormatFloat optional digits", "FormatFloat('0.##', 2.5)", "2.5"},
        {"FormatFloat literal text", "FormatFloat('0.00 руб.', 3)", "3.00 руб."},
        {"FormatDateTime", "FormatDateTime('dd.mm.yyyy', 45000)", "15.03.2023"},
        {"Copy counts characters", "Copy('Привет', 2, 3)", "рив"},
        {"Pos counts characters", "Pos('ет', 'Привет')", "5"},
        {"Length", "Length('Привет')", "6"},
        {"Trim and Str", "Trim('  x ') + Str(1.5)", "x1.5"},
        {"names ignore case of functions", "iif(true, 'a', 'b')", "a"},
    };
    rows.rows = {row("A", "1.25")};
    // Setting index directly makes the first row current without calling First.
    rows.index = 0;
    r.LoadFromText(report(""), "test.kfr");
    // The replaced lookup supplies true as a variable and PRICE as 1.25 from the row.
    r.OnGetValue = [this](const std::string& name, Variant& value) {
        if (name == "true") {
            value = Variant::FromBoolean(true);
            return true;
        }
        return rows.Get(name, value);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ReportText shows booleans as True or False and money without trailing zeros.
        EXPECT_EQ(c.expected, ReportText(r.Calc(c.expression)));
    }
}

TEST_F(ReportEngineTest, ErrorsNameTemplateBandAndView) {
    struct Case {
        const char* name;
        std::string xml;
        std::vector<std::string> parts; // each must be in the message
    };
    const std::string data = "<band type=\"MasterData\" name=\"Rows1\" source=\"rows\" height=\"5\">";
    // Each case lists the band name, view name or offending text that its message must contain;
    // several also require the template file name.
    const Case cases[] = {
        {"broken XML", "<report><band></report>", {"test.kfr", "XML"}},
        {"no report element", "<other/>", {"test.kfr", "<report>"}},
        {"unknown band type", report("<band type=\"Middle\" name=\"B1\"/>"), {"test.kfr", "B1", "Middle"}},
        {"syntax error",
         report(data + "<text name=\"Memo7\">[NAME +]</text></band>"),
         {"test.kfr", "Rows1", "Memo7", "NAME +"}},
        {"unclosed insert", report(data + "<text name=\"Memo8\">[NAME</text></band>"), {"Rows1", "Memo8"}},
        {"missing data source",
         report("<band type=\"MasterData\" name=\"Data2\" source=\"nowhere\"/>"),
         {"test.kfr", "Data2", "nowhere"}},
        {"unknown variable",
         report(data + "<text name=\"Memo9\">[_NO_SUCH]</text></band>"),
         {"test.kfr", "Rows1", "Memo9", "_NO_SUCH"}},
        {"unknown function",
         report(data + "<text name=\"Memo10\">[_NOFUNC(1)]</text></band>"),
         {"Rows1", "Memo10", "_NOFUNC"}},
        {"missing picture",
         report(data + "<picture name=\"Logo1\" file=\"/nonexistent/logo.png\"/></band>"),
         {"Rows1", "Logo1", "logo.png"}},
        {"unknown view", report(data + "<circle name=\"C\"/></band>"), {"Rows1", "circle"}},
        {"footer without data band", report("<band type=\"MasterFooter\" name=\"F1\"/>"), {"F1"}},
        {"aggregate of an unknown band",
         report(data + "</band><band type=\"ReportSummary\">" + text("[SUM(PRICE, Nowhere)]") + "</band>"),
         {"Nowhere"}},
    };
    rows.rows = {row("A", "1")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error may come from loading or from preparing; it must be a KvfError, and a Prepare
        // that succeeds fails the case.
        try {
            Prepare(c.xml);
            ADD_FAILURE() << "no error";
        } catch (const KvfError& e) {
            for (const std::string& part : c.parts)
                EXPECT_NE(std::string::npos, std::string(e.what()).find(part)) << e.what();
        }
    }
}

TEST_F(ReportEngineTest, HostileTemplatesAreRefusedNamingTheTemplate) {
    // A chain of 40000 ones joined by + exceeds the allowed expression length.
    std::string sum = "1";
    for (int i = 1; i < 40000; ++i)
        sum += "+1";
    std::string nested;
    // 20000 nested data bands go far past the 32-level limit named in the message.
    for (int i = 0; i < 20000; ++i)
        nested += "<band type=\"MasterData\" source=\"rows\" height=\"5\">";
    for (int i = 0; i < 20000; ++i)
        nested += "</band>";
    struct Case {
        const char* name;
        std::string xml;
        std::vector<std::string> parts; // each must be in the message
    };
    // Each message names the template and the offending band or view. A top of 1e300 falls outside
    // -10000 to 10000 and is quoted back, and a height of 600000 is refused as out of range. All
    // of these fail already in LoadFromText.
    const Case cases[] = {
        {"operator chain in a text",
         report("<band type=\"ReportTitle\" name=\"Title1\">" + text("[" + sum + "]", "name=\"Memo1\"") +
                "</band>"),
         {"Ошибка в шаблоне отчета \"test.kfr\"", "Title1", "Memo1", "выражение слишком длинное"}},
        {"operator chain in a group condition",
         report("<band type=\"MasterData\" source=\"rows\"><band type=\"GroupHeader\" name=\"G1\" "
                "condition=\"" +
                sum + "\"/></band>"),
         {"test.kfr", "G1", "выражение слишком длинное"}},
        {"view far beyond any page",
         report(
             "<band type=\"ReportTitle\" name=\"Title2\"><text name=\"Memo2\" top=\"1e300\">x</text></band>"),
         {"test.kfr", "Title2", "Memo2", "атрибут top вне пределов от -10000 до 10000: \"1e300\""}},
        {"band higher than int counts",
         report("<band type=\"ReportTitle\" name=\"Title3\" height=\"600000\"/>"),
         {"test.kfr", "Title3", "атрибут height вне пределов"}},
        {"bands nested 20000 deep",
         report(nested),
         {"Ошибка в шаблоне отчета \"test.kfr\"", "полосы вложены слишком глубоко (более 32 уровней)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            r.LoadFromText(c.xml, "test.kfr");
            ADD_FAILURE() << "no error";
        } catch (const KvfError& e) {
            for (const std::string& part : c.parts)
                EXPECT_NE(std::string::npos, std::string(e.what()).find(part)) << e.what();
        }
    }
    // The same chain is refused by Calc outside any template.
    EXPECT_THROW(r.Calc(sum), KvfError);
}

TEST_F(ReportEngineTest, SketchViewShowsThePlaceholderWithoutAnObject) {
    rows.rows = {row("A", "1")};
    // With no OnBeforePrint giving it an object, the sketch view draws only its bold placeholder
    // text.
    const TPreparedReport prepared = Prepare(report("<band type=\"ReportTitle\" height=\"50\"><KVFImage "
                                                    "name=\"Sketch1\" left=\"10\" top=\"0\" width=\"80\" "
                                                    "height=\"40\"/></band>"));
    RecordingCanvas target;
    prepared.Pages[0].Items.Replay(target);
    const std::vector<std::string> texts = target.RecordsOf("text");
    ASSERT_EQ(1u, texts.size());
    EXPECT_NE(std::string::npos, texts[0].find("ЭСКИЗ ИЗДЕЛИЯ"));
    EXPECT_NE(std::string::npos, texts[0].find("bold"));

    // FindObject finds Sketch1 although it is asked for sketch1.
    auto* sketch = dynamic_cast<TkvfFRDrawView*>(r.FindObject("sketch1"));
    ASSERT_NE(nullptr, sketch);
    int calls = 0;
    // Marks the view as having an object and supplies a procedure that draws the diagonal of the
    // rectangle it is given.
    r.OnBeforePrint = [&](TReportView& view) {
        if (auto* s = dynamic_cast<TkvfFRDrawView*>(&view)) {
            s->HasObject = true;
            s->DrawProc = [&](Canvas& canvas, int left, int top, int right, int bottom,
                              const TkvfConstruction*) {
                ++calls;
                canvas.MoveTo({left, top});
                canvas.LineTo({right, bottom});
            };
        }
    };
    // Preparing again uses the new handler, so the procedure runs once for the one sketch and the
    // placeholder text is gone.
    const TPreparedReport drawn = r.PrepareReport(measure);
    RecordingCanvas second;
    drawn.Pages[0].Items.Replay(second);
    EXPECT_EQ(1, calls);
    EXPECT_TRUE(second.RecordsOf("text").empty());
    // 10 mm margin + 10 mm: 76 px; 80 mm wide: 302 px; 40 mm: 151 px.
    EXPECT_EQ((std::vector<std::string>{"line 76,38 -> 378,189 pen=#000000/1"}), second.RecordsOf("line"));
}

} // namespace
} // namespace kvf
