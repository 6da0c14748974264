/*
 * Turns an XML report template into a tree of bands holding views, and builds pages from it.
 * Loader checks every attribute while loading and splits texts into literal and
 * bracketed-expression segments. LoadFromText then gives each aggregate call its own accumulator
 * and data band. Builder walks the bands: it pulls records from the user data sets through their
 * callbacks, lays each band out by evaluating its texts, places the views on the current page's
 * display list, and breaks pages when a band does not fit. Page-number marks are written during
 * evaluation and replaced once page counts are known. Accumulators are shared between the report
 * and the builder: they are reset at Build and after their owner band is placed, and printing_
 * tells Calc which band is being laid out.
 */
#include "reports/report.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/number_format.h"
#include "base/text.h"
#include "reports/report_expression.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace kvf {

namespace fs = std::filesystem;

namespace {

// Written into evaluated text in place of page numbers; finishPage replaces the first with the
// page's number, and Build replaces the second with the page count.
const char* const kPageNoMark = "\x01PAGE#\x01";
const char* const kTotalPagesMark = "\x01TOTALPAGES\x01";
// A data set giving more records than this makes run fail instead of looping forever.
constexpr long kMaxRecords = 1000000;
// Data bands nest master, detail, subdetail; far deeper nesting is a damaged
// template, refused before the recursive loading and printing run out of stack.
constexpr int kMaxBandNesting = 32;
// Every number of a template (millimetres, points, pen widths) lies within
// this bound, so that pixel positions and their sums stay within int.
constexpr int kMaxAttributeValue = 10000;

struct BandTypeName {
    const char* name;
    BandType type;
};

// Matched exactly and case-sensitively against the band's type attribute.
constexpr BandTypeName kBandTypes[] = {
    {"ReportTitle", BandType::ReportTitle},         {"ReportSummary", BandType::ReportSummary},
    {"PageHeader", BandType::PageHeader},           {"PageFooter", BandType::PageFooter},
    {"MasterHeader", BandType::MasterHeader},       {"MasterData", BandType::MasterData},
    {"MasterFooter", BandType::MasterFooter},       {"DetailHeader", BandType::DetailHeader},
    {"DetailData", BandType::DetailData},           {"DetailFooter", BandType::DetailFooter},
    {"SubdetailHeader", BandType::SubdetailHeader}, {"SubdetailData", BandType::SubdetailData},
    {"SubdetailFooter", BandType::SubdetailFooter}, {"GroupHeader", BandType::GroupHeader},
    {"GroupFooter", BandType::GroupFooter},
};

// link attaches these to the data band after them, and footers to the data band before them.
bool isHeader(BandType t) {
    return t == BandType::MasterHeader || t == BandType::DetailHeader || t == BandType::SubdetailHeader;
}

bool isFooter(BandType t) {
    return t == BandType::MasterFooter || t == BandType::DetailFooter || t == BandType::SubdetailFooter;
}

// Exactly '#' and six hex digits in either case, read as one number: "#00ff10" gives 0x00FF10.
// Anything else, even one extra character, gives nothing.
std::optional<CanvasColor> parseColor(const std::string& text) {
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    CanvasColor color = 0;
    for (size_t i = 1; i < 7; ++i) {
        const char c = text[i];
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (v < 0)
            return std::nullopt;
        color = color * 16 + static_cast<CanvasColor>(v);
    }
    return color;
}

// Strips one pair of enclosing square brackets.
std::string bareExpression(const std::string& text) {
    const std::string t = Trim(text);
    // Only when both ends are brackets after trimming; "[[a]]" gives "[a]" and " x " gives "x".
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']')
        return t.substr(1, t.size() - 2);
    return t;
}

} // namespace

// Millimetres to device pixels, rounded to nearest: 25.4 mm gives exactly kReportDotsPerInch.
int ReportPixels(double millimetres) {
    return static_cast<int>(std::lround(millimetres * kReportDotsPerInch / 25.4));
}

bool TReportBand::IsData() const {
    return Type == BandType::MasterData || Type == BandType::DetailData || Type == BandType::SubdetailData;
}

void TReportUserDataSet::First() {
    if (OnFirst)
        OnFirst();
}
void TReportUserDataSet::Next() {
    if (OnNext)
        OnNext();
}
void TReportUserDataSet::Prior() {
    if (OnPrior)
        OnPrior();
}
bool TReportUserDataSet::Eof() const {
    // A data set without an end check counts as already at its end, so it yields no records.
    // Missing move callbacks do nothing.
    return OnCheckEOF ? OnCheckEOF() : true;
}

// One accumulator per aggregate call found in a text. money stays true while every value is
// Currency or empty, and the sum is then kept exactly in Money; the first other value switches the
// result to the double sum. count rises for each record of dataBand, even for COUNT, which has no
// value.
struct TReport::Aggregate {
    enum class Kind { Sum, Count, Min, Max, Avg } kind = Kind::Sum;
    const ExpressionNode* call = nullptr;
    const ExpressionNode* value = nullptr;
    std::string text; // the whole expression, for messages
    TReportBand* dataBand = nullptr;
    TReportBand* owner = nullptr;
    long count = 0;
    bool money = true;
    Money moneySum;
    double sum = 0;
    Variant min, max;

    void reset() {
        count = 0;
        money = true;
        moneySum = Money();
        sum = 0;
        min = max = Variant();
    }
};

TReport::TReport() = default;
TReport::~TReport() = default;

namespace {

// Loading: XML into bands and views.
class Loader {
public:
    // The name goes into every error message and the folder resolves relative picture files.
    // unnamed_ numbers nameless bands and views across the whole template.
    Loader(const std::string& name, const std::string& folder) : name_(name), folder_(folder) {}

    [[noreturn]] void fail(const std::string& detail, const TReportBand* band = nullptr,
                           const std::string& view = {}) const {
        std::string where = "Ошибка в шаблоне отчета \"" + name_ + "\"";
        if (band)
            where += ", полоса \"" + band->Name + "\"";
        if (!view.empty())
            where += ", объект \"" + view + "\"";
        throw KvfError(where + ": " + detail);
    }

    // Absent gives the fallback; text that is not a decimal fails. So does a value beyond the
    // bound, and NaN fails too because the negated comparison is true for it.
    double number(const pugi::xml_node& node, const char* attribute, double fallback, const TReportBand* band,
                  const std::string& view) const {
        const pugi::xml_attribute a = node.attribute(attribute);
        if (!a)
            return fallback;
        const std::optional<double> value = ParseDecimal(a.value());
        if (!value)
            fail(std::string("атрибут ") + attribute + " не число: \"" + a.value() + "\"", band, view);
        if (!(std::fabs(*value) <= kMaxAttributeValue))
            fail(std::string("атрибут ") + attribute + " вне пределов от -" +
                     std::to_string(kMaxAttributeValue) + " до " + std::to_string(kMaxAttributeValue) +
                     ": \"" + a.value() + "\"",
                 band, view);
        return *value;
    }

    bool flag(const pugi::xml_node& node, const char* attribute, bool fallback) const {
        const pugi::xml_attribute a = node.attribute(attribute);
        if (!a)
            return fallback;
        const std::string v = a.value();
        // Case-sensitive, so "True" or "on" read as false, while an absent attribute takes the
        // fallback.
        return v == "1" || v == "true" || v == "yes";
    }

    std::optional<CanvasColor> color(const pugi::xml_node& node, const char* attribute,
                                     const TReportBand* band, const std::string& view) const {
        const pugi::xml_attribute a = node.attribute(attribute);
        if (!a)
            return std::nullopt;
        // Absent gives nothing so the view keeps its default; a present but malformed value fails.
        const std::optional<CanvasColor> c = parseColor(a.value());
        if (!c)
            fail(std::string("атрибут ") + attribute + " не цвет #RRGGBB: \"" + a.value() + "\"", band, view);
        return c;
    }

    // "No [Order.No], p. [PAGE#]" becomes the literal "No ", an expression, the literal ", p. "
    // and a page-number segment.
    std::vector<TextSegment> segments(const std::string& text, const TReportBand* band,
                                      const std::string& view) {
        std::vector<TextSegment> result;
        std::string literal;
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] != '[') {
                literal += text[i++];
                continue;
            }
            // The insert ends at the ']' outside quotes and inner brackets.
            size_t j = i + 1;
            int depth = 0;
            char quote = 0;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                // Inside quotes nothing counts, so ['a]'] ends at the last bracket, not the one in
                // the string.
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '\'' || c == '"') {
                    quote = c;
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    if (depth == 0)
                        break;
                    --depth;
                }
            }
            // Reaching the end means no matching ']' was found for this insert.
            if (j >= text.size())
                fail("нет закрывающей скобки ']' в тексте \"" + text + "\"", band, view);
            if (!literal.empty()) {
                result.push_back({TextSegment::Kind::Literal, literal, std::nullopt});
                literal.clear();
            }
            std::string inner = Trim(text.substr(i + 1, j - i - 1));
            // Inner brackets only group names, as in [[_ORDER_NO]].
            std::string cleaned;
            char q = 0;
            // Brackets inside quotes are kept; every other bracket is dropped before parsing.
            for (char c : inner) {
                if (q) {
                    if (c == q)
                        q = 0;
                } else if (c == '\'' || c == '"') {
                    q = c;
                } else if (c == '[' || c == ']') {
                    continue;
                }
                cleaned += c;
            }
            TextSegment segment;
            // Compared after upper-casing, so [page#] is the page number as well.
            if (AnsiUpperCase(cleaned) == "PAGE#") {
                segment.kind = TextSegment::Kind::PageNo;
            } else if (AnsiUpperCase(cleaned) == "LINE#") {
                segment.kind = TextSegment::Kind::LineNo;
            } else if (AnsiUpperCase(cleaned) == "TOTALPAGES") {
                segment.kind = TextSegment::Kind::TotalPages;
            } else {
                segment.kind = TextSegment::Kind::Expression;
                // Parsed once here; printing evaluates the stored tree for every record.
                segment.expression = parse(cleaned, band, view);
            }
            result.push_back(std::move(segment));
            i = j + 1;
        }
        if (!literal.empty())
            result.push_back({TextSegment::Kind::Literal, literal, std::nullopt});
        return result;
    }

    // Rewrites a parse error with the template, band and view it came from. fail never returns, so
    // no value is needed after the catch.
    Expression parse(const std::string& text, const TReportBand* band, const std::string& view) const {
        try {
            return Expression::Parse(text, ExpressionSyntax::Report);
        } catch (const KvfError& e) {
            fail(e.what(), band, view);
        }
    }

    void commonView(const pugi::xml_node& node, TReportView& view, TReportBand* band) {
        view.Name = node.attribute("name").value();
        // A nameless view gets its type name followed by the template-wide counter.
        if (view.Name.empty())
            view.Name = view.TypeName + std::to_string(++unnamed_);
        view.Band = band;
        view.Left = ReportPixels(number(node, "left", 0, band, view.Name));
        view.Top = ReportPixels(number(node, "top", 0, band, view.Name));
        view.Width = ReportPixels(number(node, "width", 0, band, view.Name));
        view.Height = ReportPixels(number(node, "height", 0, band, view.Name));
        const std::string frame = node.attribute("frame").value();
        if (frame == "all")
            view.Frame = FrameSide::All;
        else {
            // Any frame text containing a side's word sets that side, so "left,bottom" frames two
            // sides; "all" sets every side.
            for (const auto& [word, side] : {std::pair<const char*, unsigned>{"left", FrameSide::Left},
                                             {"top", FrameSide::Top},
                                             {"right", FrameSide::Right},
                                             {"bottom", FrameSide::Bottom}})
                if (frame.find(word) != std::string::npos)
                    view.Frame |= side;
        }
        // At least one pixel, whatever the template says.
        view.FrameWidth = std::max(1, static_cast<int>(number(node, "framewidth", 1, band, view.Name)));
        if (const auto c = color(node, "framecolor", band, view.Name))
            view.FrameColor = *c;
        view.Fill = color(node, "fill", band, view.Name);
    }

    std::unique_ptr<TReportView> view(const pugi::xml_node& node, TReportBand* band) {
        const std::string kind = node.name();
        std::unique_ptr<TReportView> result;
        if (kind == "text") {
            auto text = std::make_unique<TTextView>();
            commonView(node, *text, band);
            text->Text = node.text().get();
            text->Segments = segments(text->Text, band, text->Name);
            if (node.attribute("font"))
                text->Font.Name = node.attribute("font").value();
            const double points = number(node, "size", 10, band, text->Name);
            // A point is 1/72 inch, so the height is converted through the same dots per inch as
            // millimetres, never below one pixel.
            text->Font.Height =
                std::max(1, static_cast<int>(std::lround(points * kReportDotsPerInch / 72.0)));
            text->Font.Bold = flag(node, "bold", false);
            text->Font.Italic = flag(node, "italic", false);
            text->Font.Underline = flag(node, "underline", false);
            if (const auto c = color(node, "color", band, text->Name))
                text->Font.Color = *c;
            const std::string align = node.attribute("align").value();
            text->HAlign = align == "center"  ? TextAlign::Center
                           : align == "right" ? TextAlign::Right
                                              : TextAlign::Left;
            const std::string valign = node.attribute("valign").value();
            text->VerticalAlign = valign == "center"   ? TTextView::VAlign::Center
                                  : valign == "bottom" ? TTextView::VAlign::Bottom
                                                       : TTextView::VAlign::Top;
            // Texts wrap unless told not to, and keep their designed height unless stretch is set.
            text->WordWrap = flag(node, "wrap", true);
            text->Stretch = flag(node, "stretch", false);
            result = std::move(text);
        } else if (kind == "picture") {
            auto picture = std::make_unique<TPictureView>();
            commonView(node, *picture, band);
            const std::string file = node.attribute("file").value();
            // A relative file is taken from the template's folder, so a template keeps working
            // wherever its folder is copied.
            if (!file.empty())
                picture->FileName = fs::path(file).is_absolute() ? file : (fs::path(folder_) / file).string();
            result = std::move(picture);
        } else if (kind == "line" || kind == "rect") {
            std::unique_ptr<TReportView> shape;
            // Line and rect share this code by pointing at the concrete object's fields. The
            // pointers stay valid because moving the unique_ptr does not move the object.
            CanvasColor* colorField = nullptr;
            int* penField = nullptr;
            if (kind == "line") {
                auto line = std::make_unique<TLineView>();
                colorField = &line->Color;
                penField = &line->PenWidth;
                shape = std::move(line);
            } else {
                auto rect = std::make_unique<TRectView>();
                colorField = &rect->Color;
                penField = &rect->PenWidth;
                shape = std::move(rect);
            }
            commonView(node, *shape, band);
            if (const auto c = color(node, "color", band, shape->Name))
                *colorField = *c;
            *penField = std::max(1, static_cast<int>(number(node, "penwidth", 1, band, shape->Name)));
            result = std::move(shape);
        } else if (kind == "KVFImage") {
            auto sketch = std::make_unique<TkvfFRDrawView>();
            commonView(node, *sketch, band);
            result = std::move(sketch);
        } else {
            // Any other element name is refused rather than skipped.
            fail("неизвестный объект <" + kind + ">", band);
        }
        return result;
    }

    std::unique_ptr<TReportBand> band(const pugi::xml_node& node, TReportBand* parent) {
        auto b = std::make_unique<TReportBand>();
        b->Parent = parent;
        const std::string type = node.attribute("type").value();
        b->Name = node.attribute("name").value();
        if (b->Name.empty())
            b->Name = type + std::to_string(++unnamed_);
        // Counts the band itself and every ancestor; a band 33 levels deep fails here, before any
        // recursion into its children.
        int nesting = 1;
        for (const TReportBand* outer = parent; outer; outer = outer->Parent)
            ++nesting;
        if (nesting > kMaxBandNesting)
            fail("полосы вложены слишком глубоко (более " + std::to_string(kMaxBandNesting) + " уровней)",
                 b.get());
        bool known = false;
        // Type names are unique in the table, so at most one entry matches.
        for (const BandTypeName& t : kBandTypes) {
            if (type == t.name) {
                b->Type = t.type;
                known = true;
            }
        }
        if (!known)
            fail("неизвестный тип полосы \"" + type + "\"", b.get());
        b->Height = ReportPixels(number(node, "height", 0, b.get(), {}));
        b->Source = node.attribute("source").value();
        if (b->IsData() && b->Source.empty())
            fail("полосе данных не указан источник данных (source)", b.get());
        if (b->Type == BandType::GroupHeader) {
            // The condition may be written with or without one pair of brackets.
            const std::string condition = bareExpression(node.attribute("condition").value());
            if (condition.empty())
                fail("заголовку группы не указано условие (condition)", b.get());
            b->Condition = parse(condition, b.get(), {});
        }
        // Group bands must sit inside a data band, and page and report bands only at the top
        // level.
        if (!parent && (b->Type == BandType::GroupHeader || b->Type == BandType::GroupFooter))
            fail("группа вне полосы данных", b.get());
        if (parent && (b->Type == BandType::PageHeader || b->Type == BandType::PageFooter ||
                       b->Type == BandType::ReportTitle || b->Type == BandType::ReportSummary))
            fail("полоса этого типа не может быть внутри полосы данных", b.get());
        for (const pugi::xml_node& child : node.children()) {
            // Text and comment nodes between elements are skipped.
            if (child.type() != pugi::node_element)
                continue;
            // A child named band nests bands, which only a data band may do; every other element
            // becomes a view of this band.
            if (std::string(child.name()) == "band") {
                if (!b->IsData())
                    fail("вложенные полосы допустимы только в полосе данных", b.get());
                b->Bands.push_back(band(child, b.get()));
            } else {
                b->Views.push_back(view(child, b.get()));
            }
        }
        // Children are linked once all of them are loaded, because a header's data band comes
        // after it.
        link(b->Bands);
        return b;
    }

    // Headers just before a data band and footers just after it belong to it.
    void link(std::vector<std::unique_ptr<TReportBand>>& bands) {
        for (size_t i = 0; i < bands.size(); ++i) {
            TReportBand& b = *bands[i];
            if (isHeader(b.Type)) {
                if (i + 1 >= bands.size() || !bands[i + 1]->IsData())
                    fail("заголовок не стоит перед полосой данных", &b);
                bands[i + 1]->Header = &b;
                b.DataBand = bands[i + 1].get();
            } else if (isFooter(b.Type)) {
                if (i == 0 || !bands[i - 1]->IsData())
                    fail("подвал не стоит после полосы данных", &b);
                bands[i - 1]->Footer = &b;
                b.DataBand = bands[i - 1].get();
            } else if (b.Type == BandType::GroupFooter) {
                b.DataBand = b.Parent;
            }
        }
    }

private:
    std::string name_;
    std::string folder_;
    int unnamed_ = 0;
};

// Searches the whole tree, so SUM(a)+COUNT() yields two calls and a call nested in another's
// arguments is collected too.
void collectAggregateCalls(const ExpressionNode& node, std::vector<const ExpressionNode*>& calls) {
    if (node.kind == ExpressionNode::Kind::Call) {
        const std::string name = AnsiUpperCase(node.name);
        if (name == "SUM" || name == "COUNT" || name == "MIN" || name == "MAX" || name == "AVG")
            calls.push_back(&node);
    }
    for (const auto& operand : node.operands)
        collectAggregateCalls(*operand, calls);
}

// Pre-order, depth first: a band is visited before the bands inside it.
void forEachBand(const std::vector<std::unique_ptr<TReportBand>>& bands,
                 const std::function<void(TReportBand&)>& visit) {
    for (const auto& b : bands) {
        visit(*b);
        forEachBand(b->Bands, visit);
    }
}

} // namespace

void TReport::LoadFromFile(const std::string& path) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(path);
    } catch (const KvfError& e) {
        // A read failure is reported with the template's path, like the template errors.
        throw KvfError("Ошибка в шаблоне отчета \"" + path + "\": " + e.what());
    }
    LoadFromText(bytes, path, fs::path(path).parent_path().string());
}

void TReport::LoadFromText(const std::string& xml, const std::string& name, const std::string& folder) {
    name_ = name;
    folder_ = folder;
    // State from an earlier load is dropped before parsing starts.
    bands_.clear();
    aggregates_.clear();
    Loader loader(name, folder);
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed)
        loader.fail(std::string("XML: ") + parsed.description() + " (смещение " +
                    std::to_string(parsed.offset) + ")");
    const pugi::xml_node root = document.child("report");
    if (!root)
        loader.fail("нет корневого элемента <report>");
    if (const pugi::xml_node page = root.child("page")) {
        const std::string size = page.attribute("size").value();
        // The named size sets the defaults, and the width and height attributes override them;
        // orientation only swaps them later in Builder.
        if (size == "A5")
            PageWidthMm = 148, PageHeightMm = 210;
        else if (size == "A3")
            PageWidthMm = 297, PageHeightMm = 420;
        else if (size.empty() || size == "A4")
            PageWidthMm = 210, PageHeightMm = 297;
        else
            loader.fail("неизвестный формат страницы \"" + size + "\"");
        PageWidthMm = loader.number(page, "width", PageWidthMm, nullptr, {});
        PageHeightMm = loader.number(page, "height", PageHeightMm, nullptr, {});
        Landscape = std::string(page.attribute("orientation").value()) == "landscape";
        // Margins default to 10 mm each.
        MarginLeft = loader.number(page, "left", 10, nullptr, {});
        MarginTop = loader.number(page, "top", 10, nullptr, {});
        MarginRight = loader.number(page, "right", 10, nullptr, {});
        MarginBottom = loader.number(page, "bottom", 10, nullptr, {});
    }
    // Only band elements under the root are read; page is handled above.
    for (const pugi::xml_node& child : root.children("band"))
        bands_.push_back(loader.band(child, nullptr));
    loader.link(bands_);

    // Aggregates: each call in a text gets its accumulator and its data band.
    TReportBand* firstData = nullptr;
    forEachBand(bands_, [&](TReportBand& b) {
        // The first data band in pre-order, used for aggregates in bands with neither a data band
        // nor a parent, such as a report summary.
        if (!firstData && b.IsData())
            firstData = &b;
    });
    forEachBand(bands_, [&](TReportBand& b) {
        for (const auto& v : b.Views) {
            const auto* text = dynamic_cast<const TTextView*>(v.get());
            if (!text)
                continue;
            for (const TextSegment& segment : text->Segments) {
                if (!segment.expression)
                    continue;
                std::vector<const ExpressionNode*> calls;
                collectAggregateCalls(segment.expression->Root(), calls);
                for (const ExpressionNode* call : calls) {
                    auto a = std::make_unique<Aggregate>();
                    const std::string name = AnsiUpperCase(call->name);
                    a->kind = name == "SUM"   ? Aggregate::Kind::Sum
                              : name == "MIN" ? Aggregate::Kind::Min
                              : name == "MAX" ? Aggregate::Kind::Max
                              : name == "AVG" ? Aggregate::Kind::Avg
                                              : Aggregate::Kind::Count;
                    a->call = call;
                    a->text = segment.expression->Text();
                    a->owner = &b;
                    // COUNT takes none or a band name; the others take a value and optionally a
                    // band name, so SUM(x, MasterData) has two operands.
                    const size_t valueArgs = a->kind == Aggregate::Kind::Count ? 0 : 1;
                    if (call->operands.size() < valueArgs || call->operands.size() > valueArgs + 1)
                        loader.fail("неверное число аргументов " + call->name + " в \"" + a->text + "\"", &b,
                                    text->Name);
                    if (valueArgs == 1)
                        a->value = call->operands[0].get();
                    if (call->operands.size() == valueArgs + 1) {
                        const ExpressionNode& bandArg = *call->operands[valueArgs];
                        // The band argument must be a bare name, matched case-insensitively
                        // against data bands; with several of one name, the last in pre-order
                        // wins.
                        forEachBand(bands_, [&](TReportBand& candidate) {
                            if (candidate.IsData() && bandArg.kind == ExpressionNode::Kind::Name &&
                                SameText(candidate.Name, bandArg.name))
                                a->dataBand = &candidate;
                        });
                        if (!a->dataBand)
                            loader.fail("нет полосы данных \"" + bandArg.source + "\" для " + call->name, &b,
                                        text->Name);
                    } else {
                        // A header or footer uses its data band, a band nested in a data band uses
                        // its parent, and anything else uses the first data band. A SUM in a
                        // MasterFooter therefore counts the MasterData records.
                        a->dataBand = b.DataBand ? b.DataBand : b.Parent ? b.Parent : firstData;
                        if (!a->dataBand)
                            loader.fail("нет полосы данных для " + call->name, &b, text->Name);
                    }
                    aggregates_.push_back(std::move(a));
                }
            }
        }
    });
}

TReportView* TReport::FindObject(const std::string& name) const {
    // Case-insensitive; the first view in pre-order wins.
    for (TReportView* v : AllViews())
        if (SameText(v->Name, name))
            return v;
    return nullptr;
}

std::vector<TReportView*> TReport::AllViews() const {
    std::vector<TReportView*> views;
    forEachBand(bands_, [&](TReportBand& b) {
        for (const auto& v : b.Views)
            views.push_back(v.get());
    });
    return views;
}

void TReport::SetDataSet(const std::string& name, TReportUserDataSet* dataSet) {
    // Only the pointer is kept, under the band's exact source name, and Build dereferences it.
    dataSets_[name] = dataSet;
}

// Building the pages.
class TReport::Builder : public ReportScope {
public:
    Builder(TReport& report, Canvas& measure, const std::function<bool(int)>& progress)
        : report_(report), measure_(measure), progress_(progress) {
        // Landscape swaps the page's millimetre sides. bottom_ is the lowest row content and the
        // footer may reach.
        pageWidth_ = ReportPixels(report.Landscape ? report.PageHeightMm : report.PageWidthMm);
        pageHeight_ = ReportPixels(report.Landscape ? report.PageWidthMm : report.PageHeightMm);
        left_ = ReportPixels(report.MarginLeft);
        top_ = ReportPixels(report.MarginTop);
        bottom_ = pageHeight_ - ReportPixels(report.MarginBottom);
        // With several page headers or footers, the last one in pre-order is used.
        forEachBand(report.bands_, [&](TReportBand& b) {
            if (b.Type == BandType::PageHeader)
                pageHeader_ = &b;
            if (b.Type == BandType::PageFooter)
                pageFooter_ = &b;
        });
    }

    // Outside a band: the scope of Calc.
    TReport& report_;

    bool Variable(const std::string& name, Variant& value) override {
        // Names are resolved only through OnGetValue; without it every name is unknown.
        return report_.OnGetValue && report_.OnGetValue(name, value);
    }

    // Aggregates are found by node identity, so the same call written in two texts keeps two
    // totals. A freshly parsed expression never matches and goes to OnUserFunction.
    bool Function(const ExpressionNode& call, Variant& value) override {
        for (const auto& a : report_.aggregates_) {
            if (a->call == &call) {
                value = result(*a);
                return true;
            }
        }
        if (!report_.OnUserFunction)
            return false;
        std::vector<std::string> args;
        // User functions get the arguments' source text, not their values, and the name in upper
        // case.
        for (const auto& operand : call.operands)
            args.push_back(operand->source);
        std::optional<Variant> result = report_.OnUserFunction(AnsiUpperCase(call.name), args);
        if (!result)
            return false;
        value = *result;
        return true;
    }

    Variant AggregateResult(const Aggregate& a) const { return result(a); }

    TPreparedReport Build() {
        // Totals start from zero on each build, so a report can be prepared again.
        for (const auto& a : report_.aggregates_)
            a->reset();
        // Every data source is checked before the first page, so a missing one fails before
        // anything is built.
        forEachBand(report_.bands_, [&](TReportBand& b) {
            if (b.IsData() && !report_.dataSets_.count(b.Source))
                fail(b, {}, "нет источника данных \"" + b.Source + "\"");
        });
        // Title, top-level data bands and summary are printed in that order, whatever order the
        // template lists them in.
        startPage();
        for (const auto& b : report_.bands_)
            if (b->Type == BandType::ReportTitle)
                print(*b);
        for (const auto& b : report_.bands_)
            if (b->IsData())
                run(*b);
        for (const auto& b : report_.bands_)
            if (b->Type == BandType::ReportSummary)
                print(*b);
        finishPage();
        TPreparedReport prepared;
        prepared.Landscape = report_.Landscape;
        prepared.PageWidthMm = report_.PageWidthMm;
        prepared.PageHeightMm = report_.PageHeightMm;
        // The page count is known only now, so every page's total mark is replaced here.
        const std::string total = std::to_string(pages_.size());
        for (auto& page : pages_) {
            page->Items.ReplaceText(kTotalPagesMark, total);
            page->Items.DetachMeasure();
            prepared.Pages.push_back(std::move(*page));
        }
        return prepared;
    }

private:
    [[noreturn]] void fail(const TReportBand& band, const std::string& view,
                           const std::string& detail) const {
        std::string where = "Отчет \"" + report_.name_ + "\", полоса \"" + band.Name + "\"";
        if (!view.empty())
            where += ", объект \"" + view + "\"";
        throw KvfError(where + ": " + detail);
    }

    // Count is an integer, and Sum is Currency while every value was money. Avg divides by
    // records, so values 10 and 20 give 15, and 0 when there were none. Min and max stay empty
    // until the first record.
    Variant result(const Aggregate& a) const {
        switch (a.kind) {
        case Aggregate::Kind::Count:
            return Variant::FromInteger(static_cast<int32_t>(a.count));
        case Aggregate::Kind::Sum:
            if (a.money)
                return Variant::FromCurrency(a.moneySum);
            return Variant::FromReal(a.sum);
        case Aggregate::Kind::Avg:
            return Variant::FromReal(a.count == 0 ? 0 : (a.money ? a.moneySum.ToDouble() : a.sum) / a.count);
        case Aggregate::Kind::Min:
            return a.min;
        case Aggregate::Kind::Max:
            return a.max;
        }
        return {};
    }

    // Called after the record's band is printed, so footers and later bands see the record
    // included.
    void accumulate(TReportBand& dataBand) {
        for (const auto& a : report_.aggregates_) {
            if (a->dataBand != &dataBand)
                continue;
            ++a->count;
            if (!a->value)
                continue;
            Variant v;
            try {
                // Evaluated in this scope, so the value may use variables and user functions; an
                // error names the band owning the call.
                v = EvaluateReportNode(*a->value, *this, a->text);
            } catch (const KvfError& e) {
                fail(*a->owner, {}, e.what());
            }
            // An empty value adds nothing but keeps the sum in money.
            if (v.Type() == VariantType::Currency || v.IsEmpty())
                a->moneySum += v.AsMoney();
            else
                a->money = false;
            a->sum += v.IsEmpty() ? 0 : v.AsDouble();
            // The first record sets both; later ones compare as doubles and keep the whole
            // Variant.
            if (a->count == 1 || v.AsDouble() < a->min.AsDouble())
                a->min = v;
            if (a->count == 1 || v.AsDouble() > a->max.AsDouble())
                a->max = v;
        }
    }

    // Totals owned by a footer or group band start over once it is placed, so each master record's
    // footer sums only its own details. Totals shown in a data band run on.
    void resetAfter(const TReportBand& band) {
        if (band.IsData())
            return;
        for (const auto& a : report_.aggregates_)
            if (a->owner == &band)
                a->reset();
    }

    void startPage() {
        auto page = std::make_unique<TReportPage>();
        page->Width = pageWidth_;
        page->Height = pageHeight_;
        // Each page measures text on the builder's canvas.
        page->Items = DisplayList(&measure_);
        pages_.push_back(std::move(page));
        y_ = top_;
        if (pageHeader_)
            place(*pageHeader_, layout(*pageHeader_));
        // Where content starts on this page; print never breaks a page that has nothing below its
        // header.
        contentTop_ = y_;
    }

    void finishPage() {
        TReportPage& page = *pages_.back();
        if (pageFooter_) {
            const Layout laid = layout(*pageFooter_);
            // The footer is set so its laid-out height ends exactly at the bottom margin.
            y_ = bottom_ - laid.height;
            place(*pageFooter_, laid);
        }
        page.Items.ReplaceText(kPageNoMark, std::to_string(pages_.size()));
        // The callback gets the count of pages so far; returning false stops the build with an
        // error.
        if (progress_ && !progress_(static_cast<int>(pages_.size())))
            throw KvfError("Построение отчета \"" + report_.name_ + "\" прервано");
    }

    // The designed height, which is what print reserves for the footer.
    int footerHeight() const { return pageFooter_ ? pageFooter_->Height : 0; }

    // The band's height and the heights of its views, once evaluated.
    struct Layout {
        int height = 0;
        std::map<const TReportView*, int> heights;
    };

    // Evaluates the band's views for printing.
    Layout layout(TReportBand& band) {
        // Recorded so that Calc, called from OnBeforePrint, prefers the aggregates written in this
        // band.
        report_.printing_ = &band;
        Layout result;
        int& height = result.height;
        height = band.Height;
        for (const auto& v : band.Views) {
            try {
                if (report_.OnBeforePrint)
                    report_.OnBeforePrint(*v);
                if (auto* text = dynamic_cast<TTextView*>(v.get())) {
                    // The view is evaluated and measured; a stretching one grows the band to its
                    // top plus the larger of its height and its need. A band of 20 with a view at
                    // 5, height 10, needing 30 grows to 35.
                    const int needed = text->Prepare(measure_, evaluate(*text));
                    if (text->Stretch)
                        height = std::max(height, text->Top + std::max(text->Height, needed));
                    result.heights[text] = text->Stretch ? std::max(text->Height, needed) : text->Height;
                } else if (auto* picture = dynamic_cast<TPictureView*>(v.get())) {
                    // A missing picture file fails here, at layout, with the band and view named.
                    if (!picture->FileName.empty() && !fs::is_regular_file(picture->FileName))
                        throw KvfError("нет файла рисунка \"" + picture->FileName + "\"");
                }
            } catch (const KvfError& e) {
                fail(band, v->Name, e.what());
            }
        }
        // A band grown by a stretching view takes along every view that
        // reaches down to its bottom, so the cells of a table row keep one
        // height and the grid stays closed.
        if (height > band.Height) {
            for (const auto& v : band.Views) {
                // One pixel of tolerance absorbs millimetre rounding. In the band grown to 35, a
                // view at 0 with height 20 that ended at the old bottom is drawn 35 high.
                if (std::abs(v->Top + v->Height - band.Height) <= 1)
                    result.heights[v.get()] = height - v->Top;
            }
        }
        return result;
    }

    std::string evaluate(TTextView& text) {
        std::string result;
        for (const TextSegment& segment : text.Segments) {
            switch (segment.kind) {
            case TextSegment::Kind::Literal:
                result += segment.literal;
                break;
            case TextSegment::Kind::PageNo:
                // Page marks go in as text because the page a band lands on is decided only after
                // layout.
                result += kPageNoMark;
                break;
            case TextSegment::Kind::TotalPages:
                result += kTotalPagesMark;
                break;
            case TextSegment::Kind::LineNo:
                // LINE# is the record number that run set for the data band being printed.
                result += std::to_string(line_);
                break;
            case TextSegment::Kind::Expression:
                result += ReportText(EvaluateReport(*segment.expression, *this));
                break;
            }
        }
        return result;
    }

    void place(TReportBand& band, const Layout& laid) {
        DisplayList& items = pages_.back()->Items;
        for (const auto& v : band.Views) {
            const auto it = laid.heights.find(v.get());
            // Views the layout did not size keep their designed height.
            const int viewHeight = it != laid.heights.end() ? it->second : v->Height;
            // Positions are relative to the band, offset by the left margin and the current row.
            v->Draw(items, left_ + v->Left, y_ + v->Top, viewHeight);
        }
        y_ += laid.height;
        resetAfter(band);
    }

    // A band that does not fit below the last one starts a new page; page
    // numbers are filled in when the page is finished, so the band's values
    // evaluated before the break stay right.
    void print(TReportBand& band, int keepWithNext = 0) {
        const Layout laid = layout(band);
        // Breaks when the band plus the room asked to follow it would pass the footer, unless the
        // page holds no content yet, so a band taller than a page is placed rather than looping.
        // With bottom_ 1000, footer 50 and y_ 900, a band of 60 breaks the page since 960 > 950.
        if (y_ + laid.height + keepWithNext > bottom_ - footerHeight() && y_ > contentTop_) {
            finishPage();
            startPage();
        }
        // The layout made before the break is placed unchanged on the new page.
        place(band, laid);
    }

    // The room the first inner data band takes (with its header), which a
    // record of `band` keeps on its page so that it never ends one alone.
    static int firstInnerRoom(const TReportBand& band) {
        // Designed heights only; stretching inner bands may still take more room.
        for (const auto& inner : band.Bands)
            if (inner->IsData())
                return inner->Height + (inner->Header ? inner->Header->Height : 0);
        return 0;
    }

    void run(TReportBand& band) {
        TReportUserDataSet& data = *report_.dataSets_.at(band.Source);
        if (band.Header)
            print(*band.Header, band.Height + firstInnerRoom(band));
        std::vector<TReportBand*> groups;
        for (const auto& inner : band.Bands)
            if (inner->Type == BandType::GroupHeader)
                groups.push_back(inner.get());
        std::vector<std::optional<std::string>> groupValues(groups.size());
        long records = 0;
        data.First();
        while (!data.Eof()) {
            if (++records > kMaxRecords)
                fail(band, {}, "источник данных \"" + band.Source + "\" не кончается");
            for (size_t g = 0; g < groups.size(); ++g) {
                std::string value;
                try {
                    // Each group's condition is evaluated as text per record; a change prints the
                    // footers of the previous group and then the group header. The first record
                    // has no previous value, so it prints only the header.
                    value = ReportText(EvaluateReport(*groups[g]->Condition, *this));
                } catch (const KvfError& e) {
                    fail(*groups[g], {}, e.what());
                }
                if (groupValues[g] != value) {
                    if (groupValues[g])
                        printGroupFooter(band);
                    groupValues[g] = value;
                    print(*groups[g]);
                }
            }
            // Set before printing so [LINE#] shows 1 for the first record.
            line_ = records;
            print(band, firstInnerRoom(band));
            accumulate(band);
            // Inner data bands run once per record of this band, between its print and the next
            // record.
            for (const auto& inner : band.Bands)
                if (inner->IsData())
                    run(*inner);
            data.Next();
        }
        // Closing footers are printed only when at least one record started a group.
        if (!groups.empty() && groupValues[0])
            printGroupFooter(band);
        if (band.Footer)
            print(*band.Footer);
    }

    // Every group footer of the band is printed, whichever group changed.
    void printGroupFooter(TReportBand& band) {
        for (const auto& inner : band.Bands)
            if (inner->Type == BandType::GroupFooter)
                print(*inner);
    }

    Canvas& measure_;
    // Held by reference, so the caller's function must outlive the builder, as it does in both
    // callers.
    const std::function<bool(int)>& progress_;
    int pageWidth_ = 0, pageHeight_ = 0, left_ = 0, top_ = 0, bottom_ = 0;
    int y_ = 0;
    int contentTop_ = 0;
    long line_ = 0; // record number in the data band printing now
    TReportBand* pageHeader_ = nullptr;
    TReportBand* pageFooter_ = nullptr;
    std::vector<std::unique_ptr<TReportPage>> pages_;
};

// Matches the call's source text, trimmed and case-insensitive. The call written in the band being
// laid out wins; otherwise the first found. With SUM(x) in both a footer and the summary, laying
// out the summary gets the summary's own total.
const TReport::Aggregate* TReport::aggregateWritten(const std::string& expression) const {
    const std::string text = Trim(expression);
    const Aggregate* found = nullptr;
    for (const auto& a : aggregates_) {
        if (!SameText(Trim(a->call->source), text))
            continue;
        if (a->owner == printing_)
            return a.get();
        if (!found)
            found = a.get();
    }
    return found;
}

Variant TReport::Calc(const std::string& expression) {
    DisplayList none;
    const std::function<bool(int)> noProgress;
    // A builder over an empty display list gives the scope; it builds nothing here.
    Builder scope(*this, none, noProgress);
    // Text equal to an aggregate call returns that call's current total; anything else is parsed
    // afresh, so aggregate calls inside it reach OnUserFunction instead.
    if (const Aggregate* a = aggregateWritten(expression))
        return scope.AggregateResult(*a);
    return EvaluateReport(Expression::Parse(expression, ExpressionSyntax::Report), scope);
}

TPreparedReport TReport::PrepareReport(Canvas& measure, const std::function<bool(int)>& progress) {
    // Every call builds with a new builder, so pages and positions never carry over from an
    // earlier build.
    Builder builder(*this, measure, progress);
    return builder.Build();
}

} // namespace kvf
