/*
 * Evaluates parsed report expressions against a ReportScope, and formats numbers and dates by
 * pattern for the FORMATFLOAT and FORMATDATETIME functions. EvaluateReport and EvaluateReportNode
 * build an Evaluator, which walks the node tree recursively. Names are read through
 * scope_.Variable, and calls not matched by a built-in function go to scope_.Function. Integer and
 * currency addition and subtraction stay exact where both sides allow; everything else is computed
 * in double. Every error throws KvfError quoting the whole expression text.
 */
#include "reports/report_expression.h"

#include "base/error.h"
#include "base/number_format.h"
#include "base/ole_date.h"
#include "base/text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kvf {

namespace {

using Kind = ExpressionNode::Kind;

// Every evaluation error passes through here, so the thrown KvfError carries the full expression
// text as well as the detail.
[[noreturn]] void fail(const std::string& text, const std::string& detail) {
    throw KvfError("Ошибка в выражении \"" + text + "\": " + detail);
}

// Date and Boolean count as numeric, so compare() orders them by AsDouble against numbers instead
// of as texts.
bool isNumeric(const Variant& v) {
    switch (v.Type()) {
    case VariantType::Integer:
    case VariantType::Real:
    case VariantType::Currency:
    case VariantType::Date:
    case VariantType::Boolean:
    case VariantType::Byte:
        return true;
    default:
        return false;
    }
}

// Text is trimmed and parsed as a decimal: blank text is 0, " 12.5 " is 12.5, and unparsable text
// throws. Other types go through AsDouble.
double number(const Variant& v, const std::string& text) {
    if (v.Type() == VariantType::Text) {
        const std::string trimmed = Trim(v.AsText());
        if (trimmed.empty())
            return 0;
        if (const std::optional<double> d = ParseDecimal(trimmed))
            return *d;
        fail(text, "\"" + v.AsText() + "\" не число");
    }
    return v.AsDouble();
}

// A position or count argument as a whole number: far beyond any text's length
// it is clamped (a cast would be undefined), NaN counts as 0.
long long wholeCount(double x) {
    if (std::isnan(x))
        return 0;
    // Clamping before the cast keeps it defined; for example 1e300 becomes 1e15.
    return static_cast<long long>(std::clamp(x, -1e15, 1e15));
}

// Integer and Byte are the whole types whose addition and subtraction arithmetic() keeps exact.
bool isWhole(const Variant& v) {
    return v.Type() == VariantType::Integer || v.Type() == VariantType::Byte;
}

// Code points of a UTF-8 text.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> result;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        // A byte of the form 10xxxxxx continues the current code point, so a two-byte Cyrillic
        // letter becomes one element.
        while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
            ++n;
        result.push_back(s.substr(i, n));
        i += n;
    }
    return result;
}

Variant arithmetic(Kind kind, const Variant& a, const Variant& b, const std::string& text) {
    // If either side of + is text, both report texts are concatenated instead of added.
    if (kind == Kind::Add && (a.Type() == VariantType::Text || b.Type() == VariantType::Text))
        return Variant::FromText(ReportText(a) + ReportText(b));
    // Whole or empty operands are summed in 64 bits. The result stays Integer when it fits in
    // int32, otherwise it becomes Real; for example 2147483647 + 1 gives Real 2147483648.
    if ((kind == Kind::Add || kind == Kind::Subtract) && (isWhole(a) || a.IsEmpty()) &&
        (isWhole(b) || b.IsEmpty())) {
        const long long r = kind == Kind::Add ? static_cast<long long>(a.AsInt()) + b.AsInt()
                                              : static_cast<long long>(a.AsInt()) - b.AsInt();
        if (r >= INT32_MIN && r <= INT32_MAX)
            return Variant::FromInteger(static_cast<int32_t>(r));
        return Variant::FromReal(static_cast<double>(r));
    }
    // Currency arithmetic applies when both sides are Currency, whole or empty and at least one is
    // Currency. Only + and - keep the Money type; * and / fall through to double.
    const bool money = (a.Type() == VariantType::Currency || isWhole(a) || a.IsEmpty()) &&
                       (b.Type() == VariantType::Currency || isWhole(b) || b.IsEmpty()) &&
                       (a.Type() == VariantType::Currency || b.Type() == VariantType::Currency);
    if (money && (kind == Kind::Add || kind == Kind::Subtract)) {
        return Variant::FromCurrency(kind == Kind::Add ? a.AsMoney() + b.AsMoney()
                                                       : a.AsMoney() - b.AsMoney());
    }
    // Texts are parsed by number(), so "3" * 2 gives Real 6.
    const double x = number(a, text);
    const double y = number(b, text);
    switch (kind) {
    case Kind::Add:
        return Variant::FromReal(x + y);
    case Kind::Subtract:
        return Variant::FromReal(x - y);
    case Kind::Multiply:
        return Variant::FromReal(x * y);
    default:
        // The default branch is division; a zero divisor throws instead of producing infinity.
        if (y == 0)
            fail(text, "деление на ноль");
        return Variant::FromReal(x / y);
    }
}

bool compare(Kind kind, const Variant& a, const Variant& b) {
    int order = 0;
    // Numeric order applies when both sides are numeric or empty, but not both empty, so an empty
    // value against 0 compares equal. Anything else, such as text "10" against integer 9, is
    // ordered by compareAnsi on the report texts.
    if ((isNumeric(a) || a.IsEmpty()) && (isNumeric(b) || b.IsEmpty()) && !(a.IsEmpty() && b.IsEmpty())) {
        const double x = a.AsDouble();
        const double y = b.AsDouble();
        order = x < y ? -1 : x > y ? 1 : 0;
    } else {
        order = compareAnsi(ReportText(a), ReportText(b));
    }
    switch (kind) {
    case Kind::Equal:
        return order == 0;
    case Kind::NotEqual:
        return order != 0;
    case Kind::Less:
        return order < 0;
    case Kind::LessEqual:
        return order <= 0;
    case Kind::Greater:
        return order > 0;
    // Any kind not matched above is answered as order >= 0.
    default:
        return order >= 0;
    }
}

// Holds the scope and the expression text by reference, so it lives only for one evaluation call.
class Evaluator {
public:
    Evaluator(ReportScope& scope, const std::string& text) : scope_(scope), text_(text) {}

    Variant eval(const ExpressionNode& node) {
        switch (node.kind) {
        case Kind::Number:
            // Whole literals within int32 become Integer, so 3 + 4 stays exact; 2.5 and 3e10
            // become Real.
            if (node.number == std::floor(node.number) && std::fabs(node.number) < 2147483647.0)
                return Variant::FromInteger(static_cast<int32_t>(node.number));
            return Variant::FromReal(node.number);
        case Kind::Text:
            return Variant::FromText(node.name);
        case Kind::Name: {
            Variant value;
            if (!scope_.Variable(node.name, value))
                fail(text_, "неизвестная переменная \"" + node.name + "\"");
            return value;
        }
        case Kind::Call:
            return call(node);
        case Kind::Negate: {
            const Variant v = eval(*node.operands[0]);
            // Negation keeps the type: Currency stays Currency and whole values stay Integer.
            // Anything else, including parsed text, becomes Real.
            if (v.Type() == VariantType::Currency)
                return Variant::FromCurrency(-v.AsMoney());
            if (isWhole(v))
                return Variant::FromInteger(-v.AsInt());
            return Variant::FromReal(-number(v, text_));
        }
        case Kind::Add:
        case Kind::Subtract:
        case Kind::Multiply:
        case Kind::Divide:
            return arithmetic(node.kind, eval(*node.operands[0]), eval(*node.operands[1]), text_);
        case Kind::And:
            // C++ && and || skip the right operand once the left one decides, so errors in the
            // right operand are never raised in that case.
            return Variant::FromBoolean(truth(*node.operands[0]) && truth(*node.operands[1]));
        case Kind::Or:
            return Variant::FromBoolean(truth(*node.operands[0]) || truth(*node.operands[1]));
        case Kind::Not:
            return Variant::FromBoolean(!truth(*node.operands[0]));
        default:
            return Variant::FromBoolean(compare(node.kind, eval(*node.operands[0]), eval(*node.operands[1])));
        }
    }

private:
    // Text "TRUE" or "FALSE" in any case with surrounding blanks, and empty text (false), are read
    // directly. Other text must parse as a number, so "yes" throws. Any nonzero number is true.
    bool truth(const ExpressionNode& node) {
        const Variant v = eval(node);
        if (v.Type() == VariantType::Text) {
            const std::string t = AnsiUpperCase(Trim(v.AsText()));
            if (t == "TRUE")
                return true;
            if (t.empty() || t == "FALSE")
                return false;
        }
        return number(v, text_) != 0;
    }

    void arity(const ExpressionNode& node, size_t count) {
        if (node.operands.size() != count)
            fail(text_, "функция " + node.name + " ждет аргументов: " + std::to_string(count));
    }

    std::string textArg(const ExpressionNode& node, size_t i) { return ReportText(eval(*node.operands[i])); }

    Variant call(const ExpressionNode& node) {
        // Names match in any case, and these built-ins take precedence over a scope function of
        // the same name.
        const std::string name = AnsiUpperCase(node.name);
        if (name == "IIF") {
            arity(node, 3);
            // Only the chosen branch is evaluated, so the other branch may hold an expression that
            // would fail.
            return truth(*node.operands[0]) ? eval(*node.operands[1]) : eval(*node.operands[2]);
        }
        if (name == "FORMATFLOAT") {
            arity(node, 2);
            const std::string pattern = textArg(node, 0);
            return Variant::FromText(FormatFloatPattern(pattern, number(eval(*node.operands[1]), text_)));
        }
        if (name == "FORMATDATETIME") {
            arity(node, 2);
            const std::string pattern = textArg(node, 0);
            return Variant::FromText(FormatDateTimePattern(pattern, number(eval(*node.operands[1]), text_)));
        }
        if (name == "STR") {
            arity(node, 1);
            return Variant::FromText(textArg(node, 0));
        }
        if (name == "TRIM") {
            arity(node, 1);
            return Variant::FromText(Trim(textArg(node, 0)));
        }
        if (name == "UPPERCASE" || name == "LOWERCASE") {
            arity(node, 1);
            const std::string s = textArg(node, 0);
            return Variant::FromText(name == "UPPERCASE" ? AnsiUpperCase(s) : AnsiLowerCase(s));
        }
        if (name == "LENGTH") {
            arity(node, 1);
            // Counts code points, not bytes.
            return Variant::FromInteger(static_cast<int32_t>(characters(textArg(node, 0)).size()));
        }
        if (name == "COPY") {
            arity(node, 3);
            const std::vector<std::string> chars = characters(textArg(node, 0));
            long long index = wholeCount(number(eval(*node.operands[1]), text_));
            long long count = wholeCount(number(eval(*node.operands[2]), text_));
            // COPY uses a 1-based code-point index; an index below 1 acts as 1. A count of 0 or
            // less gives empty text, and copying stops at the end; for example COPY('abcdef', 2,
            // 3) is 'bcd'.
            if (index < 1)
                index = 1;
            std::string result;
            for (long long i = index - 1; i < static_cast<long long>(chars.size()) && count > 0; ++i, --count)
                result += chars[static_cast<size_t>(i)];
            return Variant::FromText(result);
        }
        if (name == "POS") {
            arity(node, 2);
            const std::string sub = textArg(node, 0);
            const std::string s = textArg(node, 1);
            // An empty search text gives 0. A found byte offset is converted to a 1-based
            // code-point position; for example POS('c', 'abc') is 3.
            const size_t at = sub.empty() ? std::string::npos : s.find(sub);
            if (at == std::string::npos)
                return Variant::FromInteger(0);
            return Variant::FromInteger(static_cast<int32_t>(characters(s.substr(0, at)).size() + 1));
        }
        if (name == "INT" || name == "ROUND" || name == "FRAC") {
            arity(node, 1);
            const double x = number(eval(*node.operands[0]), text_);
            if (name == "FRAC")
                return Variant::FromReal(x - std::trunc(x));
            // INT truncates toward zero. ROUND uses nearbyint, which under the default rounding
            // mode sends halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
            const double whole = name == "INT" ? std::trunc(x) : std::nearbyint(x);
            // Results beyond the int32 range stay Real.
            return std::fabs(whole) < 2147483647.0 ? Variant::FromInteger(static_cast<int32_t>(whole))
                                                   : Variant::FromReal(whole);
        }
        Variant value;
        // Any other name is passed to the scope with its unevaluated node; false from the scope
        // means the function is unknown.
        if (!scope_.Function(node, value))
            fail(text_, "неизвестная функция \"" + node.name + "\"");
        return value;
    }

    ReportScope& scope_;
    const std::string& text_;
};

// Writes n zero-padded to at least `width` digits; for example (7, 2) gives "07".
std::string twoDigits(int n, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, n);
    return buffer;
}

} // namespace

// Each call uses a fresh Evaluator; the expression's own text is quoted in any error.
Variant EvaluateReport(const Expression& expression, ReportScope& scope) {
    return Evaluator(scope, expression.Text()).eval(expression.Root());
}

// For a node taken out of a larger tree, `text` is what error messages quote.
Variant EvaluateReportNode(const ExpressionNode& node, ReportScope& scope, const std::string& text) {
    return Evaluator(scope, text).eval(node);
}

// Currency is written through FormatFloatShort of its double; every other type uses AsText.
std::string ReportText(const Variant& value) {
    if (value.Type() == VariantType::Currency)
        return FormatFloatShort(value.AsDouble());
    return value.AsText();
}

// The pattern splits into a prefix before the first '#' or '0', a body up to the last one, and a
// suffix. For example, "#,##0.00 руб" with 1234.5 gives body "#,##0.00" and suffix " руб", and the
// result is "1 234.50 руб".
std::string FormatFloatPattern(const std::string& pattern, double value) {
    const size_t first = pattern.find_first_of("#0");
    // A pattern with no digit placeholder is returned unchanged.
    if (first == std::string::npos)
        return pattern;
    size_t last = pattern.find_last_of("#0");
    std::string prefix = pattern.substr(0, first);
    // Separators that end the prefix are dropped, because they belong to the number rather than
    // the literal text.
    while (!prefix.empty() && (prefix.back() == ',' || prefix.back() == '.'))
        prefix.pop_back();
    const std::string body = pattern.substr(first, last - first + 1);
    const std::string suffix = pattern.substr(last + 1);
    const size_t point = body.find('.');
    const std::string integerPart = point == std::string::npos ? body : body.substr(0, point);
    const std::string fractionPart = point == std::string::npos ? "" : body.substr(point + 1);
    // Digits up to the last '0' are always written; '#' digits after it only when not zero.
    int decimals = 0;
    int required = 0;
    for (char c : fractionPart) {
        if (c == '0' || c == '#')
            ++decimals;
        if (c == '0')
            required = decimals;
    }
    std::string digits = FormatFixed(static_cast<long double>(std::fabs(value)), decimals);
    // The sign is written only when the rounded digits are nonzero, so -0.001 under "0.00" prints
    // "0.00" rather than "-0.00".
    const bool negative = value < 0 && digits.find_first_not_of("0.") != std::string::npos;
    std::string whole = digits;
    std::string fraction;
    if (const size_t dot = digits.find('.'); dot != std::string::npos) {
        whole = digits.substr(0, dot);
        fraction = digits.substr(dot + 1);
    }
    while (static_cast<int>(fraction.size()) > required && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    const size_t minimumWhole = static_cast<size_t>(std::count(integerPart.begin(), integerPart.end(), '0'));
    // With no '0' in the integer part, a zero whole part is dropped, so "#.##" with 0.5 prints
    // ".5".
    if (whole == "0" && minimumWhole == 0)
        whole.clear();
    // The whole part is padded to as many digits as the integer part has '0's, so "000" with 7
    // prints "007".
    while (whole.size() < minimumWhole)
        whole.insert(0, "0");
    // Any comma in the integer part turns on grouping: blanks are inserted every three digits from
    // the right.
    if (integerPart.find(',') != std::string::npos) {
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(static_cast<size_t>(i), " ");
    }
    std::string result = prefix + (negative ? "-" : "") + whole;
    if (!fraction.empty())
        result += "." + fraction;
    return result + suffix;
}

// Decodes the date serial, then walks the pattern. Quoted text is copied literally, and an
// unclosed quote runs to the end of the pattern. Each run of one letter, in either case, is
// replaced by its date part; for example, day 5 of month 3 under "dd.mm" gives "05.03".
std::string FormatDateTimePattern(const std::string& pattern, double date) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    DecodeDateTime(date, year, month, day, hour, minute, second, ms);
    std::string result;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const size_t end = pattern.find(c, i + 1);
            result += pattern.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? pattern.size() : end + 1;
            continue;
        }
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        size_t run = 1;
        while (i + run < pattern.size() &&
               (pattern[i + run] == c || pattern[i + run] == static_cast<char>(lower - 'a' + 'A')))
            ++run;
        switch (lower) {
        case 'y':
            // Three or more y's write the four-digit year; one or two write year % 100 with two
            // digits.
            result += run >= 3 ? twoDigits(year, 4) : twoDigits(year % 100, 2);
            break;
        // 'm' always means month; minutes use 'n'.
        case 'm':
            result += twoDigits(month, run >= 2 ? 2 : 1);
            break;
        case 'd':
            result += twoDigits(day, run >= 2 ? 2 : 1);
            break;
        case 'h':
            result += twoDigits(hour, run >= 2 ? 2 : 1);
            break;
        case 'n':
            result += twoDigits(minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            result += twoDigits(second, run >= 2 ? 2 : 1);
            break;
        // Unrecognised characters are copied as they stand, whole run at a time.
        default:
            result += pattern.substr(i, run);
            break;
        }
        i += run;
    }
    return result;
}

} // namespace kvf
