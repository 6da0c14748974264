/*
 * Compiles filter expression text into a flat vector of nodes plus a side list of literal texts,
 * then evaluates rows against it. Parser does recursive descent, appending each comparison and
 * each and/or join to the node vector and linking children by position; CompiledFilter::compile
 * owns the vectors and keeps the root. Parameters get empty literal slots at compile time that
 * Bind fills in a copy, so the compiled filter itself is never changed. Evaluate walks from the
 * root asking a FilterRow for field values, and FixedValue reads the same nodes to find an
 * equality the conjunction imposes.
 */
#include "catalog/filter.h"

#include "base/error.h"
#include "base/number_format.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>

namespace kvf {

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

// And/Or nodes use only Left and Right; Compare nodes use the other fields. Field indexes the
// field list given to compile, and Literal and Ansi index the filter's texts, -1 when unused.
struct FilterNode {
    enum class Kind { And, Or, Compare } NodeKind = Kind::Compare;
    int Left = -1, Right = -1; // positions in the node list
    int Field = -1;
    FieldKind FieldType = FieldKind::Text;
    CompareOp Op = CompareOp::Eq;
    bool LiteralIsText = false;
    bool EmptyText = false; // the literal is ''
    int Literal = -1;       // in the texts: a text literal, or a number as written for a text field
    int Ansi = -1;          // in the texts: the literal's Windows-1251 image, for ordering text compares
    int Parameter = -1;     // the parameter the literal is, in the filter's parameters
    // The value a numeric field is compared with; also set from a quoted literal that parses as a
    // decimal.
    double Number = 0;
};

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
constexpr bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

[[noreturn]] void FailIn(std::string_view text, const std::string& reason) {
    throw KvfError("Ошибка в выражении фильтра [" + std::string(text) + "]:\r\n" + reason);
}

std::string TextAgainstNumber(const std::string& field, const std::string& text) {
    return "поле [" + field + "] сравнивается с текстом '" + text + "'";
}

// One cursor pos_ moves through text_; each parse method skips leading spaces, consumes what it
// recognizes and appends its nodes to the shared vectors, returning the new node's position.
// Errors throw at once, so a failed compile discards the partly filled filter.
class Parser {
public:
    Parser(std::string_view text, const std::vector<FieldDef>& fields, const FieldNames* names,
           std::vector<FilterNode>& nodes, std::vector<std::string>& texts,
           std::vector<std::string>& parameters)
        : text_(text), fields_(fields), names_(names), nodes_(nodes), texts_(texts), parameters_(parameters) {
    }

    // The nodes comparing with a parameter, in the order of the text.
    const std::vector<int>& ParameterNodes() const { return parameterNodes_; }

    // The root's position.
    int Parse() {
        // Leading blanks are skipped first, so text of only spaces counts as empty.
        SkipSpace();
        if (pos_ >= text_.size())
            Fail("пустое выражение");
        int root = ParseOr();
        SkipSpace();
        // Anything left after a whole expression, such as an unmatched ")", fails with its 1-based
        // position.
        if (pos_ < text_.size())
            Fail("лишний текст в позиции " + std::to_string(pos_ + 1));
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& reason) const { FailIn(text_, reason); }

    void SkipSpace() {
        while (pos_ < text_.size() && IsSpace(text_[pos_]))
            ++pos_;
    }

    // Consumes the keyword when it stands here as a whole word.
    bool Keyword(std::string_view word) {
        SkipSpace();
        // Too few characters left means no match; pos_ never exceeds the text size, so the
        // subtraction cannot wrap.
        if (text_.size() - pos_ < word.size())
            return false;
        if (!SameAsciiName(text_.substr(pos_, word.size()), word))
            return false;
        size_t end = pos_ + word.size();
        // A word character right after the keyword makes it part of a longer name: in "a=1 orb=2"
        // "or" is not taken, and Parse then fails on the leftover text.
        if (end < text_.size() && (IsIdentStart(text_[end]) || IsDigit(text_[end])))
            return false;
        pos_ = end;
        return true;
    }

    // Children are always built before their join, so a join sits at a higher position than both.
    int Join(FilterNode::Kind kind, int l, int r) {
        FilterNode& n = nodes_.emplace_back();
        n.NodeKind = kind;
        n.Left = l;
        n.Right = r;
        return static_cast<int>(nodes_.size()) - 1;
    }

    // Chains lean right ("a and (b and c)"), so evaluation walks them without
    // recursion; and/or are associative, so the result and its order of tests stay.
    int ParseOr() {
        int node = ParseAnd();
        if (!Keyword("or"))
            return node;
        int right = ParseOr();
        return Join(FilterNode::Kind::Or, node, right);
    }

    // ParseAnd sits below ParseOr, so "and" binds tighter: "a=1 or b=2 and c=3" groups as a=1 or
    // (b=2 and c=3).
    int ParseAnd() {
        int node = ParsePrimary();
        if (!Keyword("and"))
            return node;
        int right = ParseAnd();
        return Join(FilterNode::Kind::And, node, right);
    }

    int ParsePrimary() {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == '(') {
            ++pos_;
            // Nesting is capped at 200 parentheses, bounding the parser's recursion; depth_ is
            // lowered only on success, as any failure throws.
            if (++depth_ > 200)
                Fail("слишком глубокая вложенность скобок");
            int node = ParseOr();
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ')')
                Fail("нет закрывающей скобки");
            ++pos_;
            --depth_;
            return node;
        }
        return ParseCondition();
    }

    std::string_view ParseFieldName() {
        SkipSpace();
        // A name in double quotes may hold any character but '"', spaces included, and may even be
        // empty.
        if (pos_ < text_.size() && text_[pos_] == '"') {
            size_t end = text_.find('"', pos_ + 1);
            if (end == std::string_view::npos)
                Fail("нет закрывающей кавычки имени поля");
            std::string_view name = text_.substr(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return name;
        }
        // Otherwise a name is a letter or underscore followed by letters, digits and underscores.
        if (pos_ >= text_.size() || !IsIdentStart(text_[pos_]))
            Fail("ожидается имя поля в позиции " + std::to_string(pos_ + 1));
        size_t start = pos_;
        while (pos_ < text_.size() && (IsIdentStart(text_[pos_]) || IsDigit(text_[pos_])))
            ++pos_;
        return text_.substr(start, pos_ - start);
    }

    CompareOp ParseOperator() {
        SkipSpace();
        // Past the end next yields '\0', so a text ending in "<" still reads as Lt.
        auto next = [&](size_t k) { return pos_ + k < text_.size() ? text_[pos_ + k] : '\0'; };
        char c = next(0), d = next(1);
        if (c == '=') {
            pos_ += 1;
            return CompareOp::Eq;
        }
        // Two-character operators are tested before their one-character prefixes, so "<=" is not
        // read as "<" followed by a stray "=".
        if (c == '<' && d == '>') {
            pos_ += 2;
            return CompareOp::Ne;
        }
        if (c == '<' && d == '=') {
            pos_ += 2;
            return CompareOp::Le;
        }
        if (c == '>' && d == '=') {
            pos_ += 2;
            return CompareOp::Ge;
        }
        if (c == '<') {
            pos_ += 1;
            return CompareOp::Lt;
        }
        if (c == '>') {
            pos_ += 1;
            return CompareOp::Gt;
        }
        Fail("ожидается операция сравнения в позиции " + std::to_string(pos_ + 1));
    }

    void ParseLiteral(FilterNode& node) {
        SkipSpace();
        // A parameter name starts with a letter or underscore, digits allowed after it. Repeated
        // names, in any case, share one entry in parameters_, keeping the spelling seen first; the
        // node stores only its index.
        if (pos_ < text_.size() && text_[pos_] == ':') {
            const size_t start = ++pos_;
            while (pos_ < text_.size() &&
                   (IsIdentStart(text_[pos_]) || (pos_ > start && IsDigit(text_[pos_]))))
                ++pos_;
            if (pos_ == start)
                Fail("ожидается имя параметра в позиции " + std::to_string(start + 1));
            const std::string_view name = text_.substr(start, pos_ - start);
            auto known = std::find_if(parameters_.begin(), parameters_.end(),
                                      [&](const std::string& p) { return SameAsciiName(p, name); });
            if (known == parameters_.end())
                known = parameters_.emplace(parameters_.end(), name);
            node.Parameter = static_cast<int>(known - parameters_.begin());
            return;
        }
        if (pos_ < text_.size() && text_[pos_] == '\'') {
            ++pos_;
            std::string& value = literal_;
            value.clear();
            for (;;) {
                if (pos_ >= text_.size())
                    Fail("нет закрывающей кавычки");
                size_t quote = text_.find('\'', pos_);
                if (quote == std::string_view::npos)
                    Fail("нет закрывающей кавычки");
                value.append(text_.data() + pos_, quote - pos_);
                pos_ = quote + 1;
                // A doubled quote adds one quote only once the text holds something; right after
                // the opening quote, '' closes an empty literal. Example: 'it''s' reads "it", then
                // the doubled quote adds "'", then "s", giving it's.
                if (pos_ < text_.size() && text_[pos_] == '\'' && !value.empty()) {
                    value += '\'';
                    ++pos_;
                } else {
                    break;
                }
            }
            node.LiteralIsText = true;
            return;
        }
        // Number: optional sign, digits, optional fraction; at least one digit overall, so "5."
        // and ".5" pass but "-" or "." alone fail.
        size_t start = pos_;
        if (pos_ < text_.size() && (text_[pos_] == '-' || text_[pos_] == '+'))
            ++pos_;
        size_t digits = pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_]))
            ++pos_;
        bool any = pos_ > digits;
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            size_t frac = pos_;
            while (pos_ < text_.size() && IsDigit(text_[pos_]))
                ++pos_;
            any = any || pos_ > frac;
        }
        if (!any)
            Fail("ожидается число или текст в кавычках в позиции " + std::to_string(start + 1));
        // A letter or second dot right after the number fails, so "12ab" and "1.2.3" are rejected
        // rather than split.
        if (pos_ < text_.size() && (IsIdentStart(text_[pos_]) || text_[pos_] == '.'))
            Fail("неверное число в позиции " + std::to_string(start + 1));
        // literal_ keeps the number as written, which ParseCondition stores when the field is
        // text.
        literal_.assign(text_.data() + start, pos_ - start);
        // The grammar above is one that from_chars reads, but for a leading plus.
        const char* first = literal_.data();
        const char* last = first + literal_.size();
        if (*first == '+')
            ++first;
        std::from_chars(first, last, node.Number);
    }

    // With a FieldNames index the lookup goes through it; otherwise fields are searched in order
    // by SameAsciiName, the first match winning.
    int FindField(std::string_view name) const {
        if (names_)
            return names_->Find(name);
        for (size_t i = 0; i < fields_.size(); ++i)
            if (SameAsciiName(fields_[i].Name, name))
                return static_cast<int>(i);
        return -1;
    }

    int ParseCondition() {
        // At most 1000 comparisons per expression; with the depth cap this bounds the node count
        // and the parser's recursion through and/or chains.
        if (++conditions_ > 1000)
            Fail("слишком много условий");
        FilterNode node;
        std::string_view name = ParseFieldName();
        node.Field = FindField(name);
        if (node.Field < 0)
            Fail("поле [" + std::string(name) + "] не найдено");
        node.Op = ParseOperator();
        ParseLiteral(node);
        const FieldDef& f = fields_[node.Field];
        node.FieldType = f.Kind;
        // A parameter node gets a Literal slot for any field, since the bound value may be text,
        // and an Ansi slot only where a text field is ordered; its Number stays 0 until Bind.
        if (node.Parameter >= 0) {
            // Slots for the value, filled when the filter is bound.
            node.Literal = static_cast<int>(texts_.size());
            texts_.emplace_back();
            if (IsTextKind(f.Kind) && node.Op != CompareOp::Eq && node.Op != CompareOp::Ne) {
                node.Ansi = static_cast<int>(texts_.size());
                texts_.emplace_back();
            }
            nodes_.push_back(node);
            parameterNodes_.push_back(static_cast<int>(nodes_.size()) - 1);
            return parameterNodes_.back();
        }
        // A quoted literal against a numeric field must parse as a decimal, else compiling fails
        // naming the field; an empty '' is let through to test blankness instead.
        if (!IsTextKind(f.Kind) && node.LiteralIsText && !literal_.empty()) {
            const std::optional<double> number = ParseDecimal(literal_);
            node.Number = number.value_or(0.0);
            if (!number)
                Fail(TextAgainstNumber(f.Name, literal_));
        }
        // Only a quoted '' is empty; the number 0 is not.
        node.EmptyText = node.LiteralIsText && literal_.empty();
        // The text is kept for text literals and for every text-field comparison, so a number
        // compared with a text field keeps its spelling: name = 007 compares with "007", not "7".
        if (node.LiteralIsText || IsTextKind(f.Kind)) {
            node.Literal = static_cast<int>(texts_.size());
            texts_.push_back(literal_);
        }
        // Ordering compares on text fields use a Windows-1251 image, prepared once here rather
        // than per row.
        if (IsTextKind(f.Kind) && node.Op != CompareOp::Eq && node.Op != CompareOp::Ne) {
            node.Ansi = static_cast<int>(texts_.size());
            texts_.push_back(ToAnsi(literal_));
        }
        nodes_.push_back(node);
        return static_cast<int>(nodes_.size()) - 1;
    }

    std::string_view text_;
    const std::vector<FieldDef>& fields_;
    const FieldNames* names_;
    std::vector<FilterNode>& nodes_;
    std::vector<std::string>& texts_;
    std::vector<std::string>& parameters_;
    std::string literal_; // the literal being read
    size_t pos_ = 0;
    int depth_ = 0;
    int conditions_ = 0;
    std::vector<int> parameterNodes_;
};

// Turns a three-way result (negative, zero, positive) into the operator's truth value.
bool Apply(CompareOp op, int cmp) {
    switch (op) {
    case CompareOp::Eq:
        return cmp == 0;
    case CompareOp::Ne:
        return cmp != 0;
    case CompareOp::Lt:
        return cmp < 0;
    case CompareOp::Le:
        return cmp <= 0;
    case CompareOp::Gt:
        return cmp > 0;
    case CompareOp::Ge:
        return cmp >= 0;
    }
    // Reached only for a value outside the enum.
    return false;
}

// Where a comparison reads its field: the row, or a column by position.
// A row of values as the filter reads it.
class ValueRow : public FilterRow {
public:
    // Holds a reference, so it must not outlive the vector it wraps; Matches builds one per call.
    explicit ValueRow(const std::vector<Value>& values) : values_(values) {}
    bool IsBlank(int field) const override { return kvf::IsBlank(values_[static_cast<size_t>(field)]); }
    std::string_view Text(int field) const override {
        // Values that are not text read as empty text.
        const auto* s = std::get_if<std::string>(&values_[static_cast<size_t>(field)]);
        return s ? std::string_view(*s) : std::string_view();
    }
    std::string_view Image(int field) const override {
        // Each call converts afresh and overwrites image_, which is why a returned view lasts only
        // until the next Image call on this row.
        image_ = ToAnsi(Text(field));
        return image_;
    }
    double Number(int field) const override {
        // Integers widen to double; any other alternative reads as 0.
        const Value& v = values_[static_cast<size_t>(field)];
        if (const auto* i = std::get_if<int64_t>(&v))
            return static_cast<double>(*i);
        if (const auto* d = std::get_if<double>(&v))
            return *d;
        return 0;
    }

private:
    const std::vector<Value>& values_;
    mutable std::string image_;
};

bool Compare(const FilterNode& n, const std::vector<std::string>& texts, const FilterRow& row);

// Iterative on the right spine, recursive on the left: an And stops at the first false left side,
// an Or at the first true, otherwise the loop moves to Right, and a Compare ends the walk.
// Recursion depth thus follows parenthesized groups, not chain length.
bool Evaluate(const std::vector<FilterNode>& nodes, const std::vector<std::string>& texts, int at,
              const FilterRow& row) {
    for (;;) {
        const FilterNode& n = nodes[at];
        switch (n.NodeKind) {
        case FilterNode::Kind::And:
            if (!Evaluate(nodes, texts, n.Left, row))
                return false;
            break;
        case FilterNode::Kind::Or:
            if (Evaluate(nodes, texts, n.Left, row))
                return true;
            break;
        case FilterNode::Kind::Compare:
            return Compare(n, texts, row);
        }
        at = n.Right;
    }
}

bool Compare(const FilterNode& n, const std::vector<std::string>& texts, const FilterRow& row) {
    // Text fields: = and <> compare the stored bytes exactly; ordering operators compare the
    // Windows-1251 images through std::string_view::compare, byte by byte as unsigned chars.
    if (IsTextKind(n.FieldType)) {
        const std::string& literal = texts[static_cast<size_t>(n.Literal)];
        if (n.Op == CompareOp::Eq)
            return row.Text(n.Field) == literal;
        if (n.Op == CompareOp::Ne)
            return row.Text(n.Field) != literal;
        return Apply(n.Op, row.Image(n.Field).compare(texts[static_cast<size_t>(n.Ansi)]));
    }
    // '' against a numeric field tests blankness: a blank counts as equal, anything else as
    // greater, so = '' selects blanks, <> '' and > '' the rest, < '' nothing.
    if (n.EmptyText)
        return Apply(n.Op, row.IsBlank(n.Field) ? 0 : 1);
    return Apply(n.Op, CompareNumbers(row.Number(n.Field), n.Number));
}

// Searches through And nodes only, as an Or side need not hold for every passing row. The first
// field = literal found, left side first, wins; '' is skipped since it fixes blankness, not a
// value.
void CollectFixed(const std::vector<FilterNode>& nodes, const std::vector<std::string>& texts, int at,
                  int field, std::optional<Value>& out) {
    if (out)
        return;
    const FilterNode& n = nodes[at];
    if (n.NodeKind == FilterNode::Kind::And) {
        CollectFixed(nodes, texts, n.Left, field, out);
        CollectFixed(nodes, texts, n.Right, field, out);
    } else if (n.NodeKind == FilterNode::Kind::Compare && n.Field == field && n.Op == CompareOp::Eq) {
        if (n.EmptyText)
            return;
        // A text literal yields a text Value even for a numeric field; a number yields a double.
        if (n.LiteralIsText)
            out = Value{texts[static_cast<size_t>(n.Literal)]};
        else
            out = Value{n.Number};
    }
}

// At least the number of nodes the text compiles to: a comparison and its
// join per operator sign.
size_t NodeEstimate(std::string_view text) {
    // Each '=', '<' or '>' counts, so "<=" counts twice, as do signs inside quoted texts;
    // overcounting only reserves more.
    size_t signs = 0;
    for (char c : text)
        signs += c == '=' || c == '<' || c == '>';
    return 2 * signs;
}

// Where the text literal opening at `pos` ends, read as the parser reads it;
// npos when it is not closed.
size_t TextLiteralEnd(std::string_view text, size_t pos) {
    // Mirrors ParseLiteral's quote rule: empty stays true while no character precedes a quote, so
    // an opening '' ends the literal rather than escaping a quote. The result is the position
    // after the closing quote.
    bool empty = true;
    ++pos;
    for (;;) {
        const size_t quote = text.find('\'', pos);
        if (quote == std::string_view::npos)
            return std::string_view::npos;
        empty = empty && quote == pos;
        pos = quote + 1;
        if (pos < text.size() && text[pos] == '\'' && !empty)
            ++pos;
        else
            return pos;
    }
}

// The number that "%.Nf" of `value` (halves away from zero) reads back as.
// Up to four places a double times the scale is exact in a long double, so
// rounding it and dividing once gives that reading without printing.
double FixedNumber(double value, int decimals) {
    // Scales cover 0 to 4 decimals; other counts, infinities and NaN go through printing instead.
    static constexpr double kScales[] = {1, 10, 100, 1000, 10000};
    if (decimals >= 0 && decimals < static_cast<int>(std::size(kScales)) && std::isfinite(value)) {
        const long double scaled = roundl(static_cast<long double>(value) * kScales[decimals]);
        // Below 2^53 the rounded integer converts to double exactly; roundl halves away from zero,
        // so 1.25 with 1 decimal gives 12.5, then 13, then 1.3. A zero result returns +0.0, so
        // -0.4 with 0 decimals gives 0 rather than -0.0.
        if (fabsl(scaled) < 0x1p53L)
            return scaled == 0 ? 0.0 : static_cast<double>(scaled) / kScales[decimals];
    }
    const std::string text = FormatFixed(value, decimals);
    double number = std::numeric_limits<double>::quiet_NaN();
    // number stays NaN when the printed text does not parse.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

} // namespace

// Each quote is doubled: O'Neil becomes 'O''Neil', which ParseLiteral reads back as O'Neil.
std::string QuoteFilterText(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

FilterValue FilterValue::Text(std::string text) {
    FilterValue v;
    v.isText_ = true;
    v.text_ = std::move(text);
    return v;
}

// whole_ keeps the exact integer for Literal; Number is its double.
FilterValue FilterValue::Integer(int64_t value) {
    FilterValue v;
    v.integer_ = true;
    v.source_ = static_cast<double>(value);
    v.number_ = v.source_;
    v.whole_ = value;
    return v;
}

FilterValue FilterValue::Fixed(double value, int decimals) {
    FilterValue v;
    v.source_ = value;
    v.decimals_ = decimals;
    v.number_ = FixedNumber(value, decimals);
    return v;
}

std::string FilterValue::Literal() const {
    if (isText_)
        return QuoteFilterText(text_);
    if (integer_)
        return std::to_string(whole_);
    return FormatFixed(source_, decimals_);
}

// Quoted texts and quoted names are copied whole, so a ':' inside them is never replaced;
// identifiers are copied whole as well.
std::string FilterText(std::string_view text, const FilterArgs& args) {
    std::string out;
    out.reserve(text.size() + 8 * args.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char c = text[pos];
        size_t end = pos + 1;
        if (c == '\'') {
            // min turns an unclosed literal's npos into the text's end, copying the rest
            // unchanged.
            end = std::min(TextLiteralEnd(text, pos), text.size());
        } else if (c == '"') {
            // With no closing '"', min with size-1 makes end the text's size.
            end = std::min(text.find('"', pos + 1), text.size() - 1) + 1;
        } else if (c == ':' && end < text.size() && IsIdentStart(text[end])) {
            while (end < text.size() && (IsIdentStart(text[end]) || IsDigit(text[end])))
                ++end;
            const std::string_view name = text.substr(pos + 1, end - pos - 1);
            auto arg = std::find_if(args.begin(), args.end(),
                                    [&](const FilterArg& a) { return SameAsciiName(a.Name, name); });
            // A parameter without an argument falls through and is copied as written, colon
            // included.
            if (arg != args.end()) {
                out += arg->Value.Literal();
                pos = end;
                continue;
            }
        } else if (IsIdentStart(c)) {
            while (end < text.size() && (IsIdentStart(text[end]) || IsDigit(text[end])))
                ++end;
        }
        out.append(text.data() + pos, end - pos);
        pos = end;
    }
    return out;
}

CompiledFilter::CompiledFilter(Token) {}
CompiledFilter::~CompiledFilter() = default;

std::shared_ptr<const CompiledFilter>
CompiledFilter::compile(std::string_view text, const std::vector<FieldDef>& fields, const FieldNames* names) {
    auto f = std::make_shared<CompiledFilter>(Token{});
    // Reserving from the operator count avoids regrowth when the estimate holds.
    f->nodes_.reserve(NodeEstimate(text));
    Parser parser(text, fields, names, f->nodes_, f->texts_, f->parameters_);
    f->root_ = parser.Parse();
    for (int node : parser.ParameterNodes())
        f->parameterUses_.push_back({node, fields[static_cast<size_t>(f->nodes_[node].Field)].Name});
    // The source text is kept only with parameters, because only Bind's messages read it.
    if (!f->parameters_.empty())
        f->text_ = text;
    return f;
}

std::shared_ptr<const CompiledFilter> CompiledFilter::Compile(std::string_view text,
                                                              const std::vector<FieldDef>& fields) {
    return compile(text, fields, nullptr);
}

std::shared_ptr<const CompiledFilter>
CompiledFilter::Compile(std::string_view text, const std::vector<FieldDef>& fields, const FieldNames& names) {
    return compile(text, fields, &names);
}

const FilterValue& CompiledFilter::ValueOf(int parameter, const FilterArgs& args) const {
    // Args given in the order of the parameters are found at once.
    const std::string& name = parameters_[static_cast<size_t>(parameter)];
    const size_t at = static_cast<size_t>(parameter);
    // Fast path: the argument at the parameter's own index is checked first, then all args in
    // order, the first name match winning. Failing both, the message shows the text with the given
    // values written in.
    if (at < args.size() && SameAsciiName(args[at].Name, name))
        return args[at].Value;
    for (const FilterArg& arg : args)
        if (SameAsciiName(arg.Name, name))
            return arg.Value;
    FailIn(FilterText(text_, args), "нет значения параметра :" + name);
}

std::shared_ptr<const CompiledFilter> CompiledFilter::Bind(const FilterArgs& args) const {
    auto f = std::make_shared<CompiledFilter>(Token{});
    // The copy gets nodes, texts and root but no parameter lists, so it reports no parameters and
    // binding it again changes nothing.
    f->nodes_ = nodes_;
    f->texts_ = texts_;
    f->root_ = root_;
    for (const ParameterUse& use : parameterUses_) {
        FilterNode& n = f->nodes_[static_cast<size_t>(use.Node)];
        const FilterValue& value = ValueOf(n.Parameter, args);
        std::string& literal = f->texts_[static_cast<size_t>(n.Literal)];
        // Each use resets the literal's kind from the value, so one compiled filter may be bound
        // to text in one call and a number in another.
        n.LiteralIsText = value.IsText();
        n.EmptyText = value.IsText() && value.TextValue().empty();
        if (value.IsText()) {
            literal = value.TextValue();
            // A text value for a numeric field must parse as a decimal, as a quoted literal must
            // at compile time; '' is left for the blank test.
            if (!IsTextKind(n.FieldType) && !n.EmptyText) {
                const std::optional<double> number = ParseDecimal(literal);
                if (!number)
                    FailIn(FilterText(text_, args), TextAgainstNumber(use.Field, literal));
                n.Number = *number;
            }
        } else {
            // A NaN or infinite value fails, naming the parameter.
            if (!std::isfinite(value.Number()))
                FailIn(FilterText(text_, args),
                       "параметр :" + parameters_[static_cast<size_t>(n.Parameter)] + " не число");
            n.Number = value.Number();
            // For a text field a number compares as its literal text: Integer(7) compares with
            // "7".
            if (IsTextKind(n.FieldType))
                literal = value.Literal();
        }
        // The image is refreshed only where the node has an Ansi slot, that is for ordered text
        // compares.
        if (n.Ansi >= 0)
            f->texts_[static_cast<size_t>(n.Ansi)] = ToAnsi(literal);
    }
    return f;
}

bool CompiledFilter::Matches(const std::vector<Value>& row) const {
    // Wraps the vector in a ValueRow for this one call.
    return Evaluate(nodes_, texts_, root_, ValueRow(row));
}

bool CompiledFilter::Matches(const FilterRow& row) const {
    return Evaluate(nodes_, texts_, root_, row);
}

std::optional<Value> CompiledFilter::FixedValue(int fieldIndex) const {
    std::optional<Value> out;
    // An empty result means no top-level equality pins the field.
    CollectFixed(nodes_, texts_, root_, fieldIndex, out);
    return out;
}

} // namespace kvf
