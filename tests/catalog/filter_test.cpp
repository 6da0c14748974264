/*
 * Checks the filter language that CompiledFilter::Compile reads against a field list: comparisons
 * of text, integer, decimal and money fields, and/or precedence, parentheses, literals, and the
 * errors raised on malformed text. A compiled filter tests a row of Values given in field order
 * with Matches, and FixedValue reports the value an equality pins on a field. A text with :name
 * parameters compiles to a form whose Bind fills them from FilterArgs. The bound form must select
 * exactly what FilterText, the same text with the values written in, selects once compiled afresh.
 * FilterValue::Fixed must round a number to its places the way its printed text reads.
 */
#include "catalog/filter.h"

#include "base/error.h"
#include "base/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

namespace kvf {
namespace {

// Field order fixes the position of each value in Row. Dec has scale 2 and Price is money with
// scale 4. Group is named like an SQL keyword.
const std::vector<FieldDef> kFields = {
    {"ID", FieldKind::Text, 30, 0},    {"Color", FieldKind::Text, 10, 0}, {"Num", FieldKind::Int16, 0, 0},
    {"Dec", FieldKind::Decimal, 0, 2}, {"Price", FieldKind::Money, 0, 4}, {"Group", FieldKind::Int16, 0, 0},
};

// Builds a row in kFields order; price and group default to blank Values.
std::vector<Value> Row(std::string id, Value color, Value num, Value dec, Value price = Value{},
                       Value group = Value{}) {
    return {Value{std::move(id)}, std::move(color), std::move(num),
            std::move(dec),       std::move(price), std::move(group)};
}

// Each case compiles a text and matches it against one row. Note "Num = 1 or Num = 2 and Num = 5"
// on Num 5: it reads as 1 or (2 and 5), so it is false. Text literals order by bytes in
// Windows-1251, where ё (0xB8) sorts before Я (0xDF), unlike their UTF-8 bytes. A number literal
// on a text field compares as text, so "5" >= "10".
TEST(Filter, GrammarAndEvaluation) {
    // A row with text, integer, decimal and money filled in; the group is left blank.
    const auto plain = Row("AB-1", Value{std::string("RAL")}, Value{int64_t{5}}, Value{1.5}, Value{12.5});
    // All fields blank: the empty literal must match blank text, and numbers read as 0.
    const auto blank = Row("", Value{}, Value{}, Value{});
    // A lowercase ID, an empty but present Color, and negative numbers.
    const auto negative = Row("ab-1", Value{std::string("")}, Value{int64_t{-3}}, Value{-0.25});
    struct Case {
        const char* name;
        const char* filter;
        const std::vector<Value>& row;
        bool expected;
    } cases[] = {
        {"text equal", "ID='AB-1'", plain, true},
        {"text is case-sensitive", "ID='ab-1'", plain, false},
        {"text not equal", "ID <> 'AB-1'", negative, true},
        {"text order is byte order", "ID < 'AB-2'", plain, true},
        {"field names ignore case", "id = 'AB-1' AND num = 5", plain, true},
        {"empty literal matches blank text", "Color = ''", blank, true},
        {"empty literal matches empty text", "Color=''", negative, true},
        {"empty literal refuses text", "Color = ''", plain, false},
        {"integer comparisons", "Num >= 5 and Num <= 5 and Num > 4 and Num < 6", plain, true},
        {"negative literal", "Num = -3", negative, true},
        {"decimal with a full stop", "Dec = 1.5", plain, true},
        {"decimal ranges", "Dec >= 1.49 and Dec < 1.51", plain, true},
        {"negative decimal", "Dec <= -0.25", negative, true},
        {"money compares as amount", "Price = 12.5", plain, true},
        {"blank number reads as 0", "Num = 0 and Dec = 0", blank, true},
        {"and binds tighter than or (left)", "Num = 1 and Num = 2 or Num = 5", plain, true},
        {"and binds tighter than or (right)", "Num = 5 or Num = 1 and Num = 2", plain, true},
        {"and binds tighter than or (false)", "Num = 1 or Num = 2 and Num = 5", plain, false},
        {"parentheses regroup", "(Num = 1 or Num = 5) and Num = 2", plain, false},
        {"nested parentheses", "((Num = 5) and (ID = 'AB-1' or ID = 'x'))", plain, true},
        {"quote inside text", "ID = 'it''s'", Row("it's", Value{}, Value{}, Value{}), true},
        {"reserved-looking field name", "Group = 0", plain, true},
        {"numeric text literal on a number field", "Num = '5'", plain, true},
        {"number literal on a text field compares its text", "ID = 5", Row("5", Value{}, Value{}, Value{}),
         true},
        {"keywords ignore case", "Num = 5 AND (Num = 1 OR Num = 5)", plain, true},
        {"number literal orders a text field by its text", "ID >= 10", Row("5", Value{}, Value{}, Value{}),
         true},
        {"text orders in Windows-1251", "ID < 'Я'", Row("ё", Value{}, Value{}, Value{}), true},
        {"long chains", "Num = 1 or Num = 2 or Num = 5 and ID = 'AB-1' and Dec > 1", plain, true},
        {"long chains (false)", "Num = 5 and ID = 'AB-1' and Dec > 1 and Num = 2 or Num = 3", plain, false},
        {"plus-signed and fractional literals", "Num = +5 and Dec = 1.50 and Dec > .5 and Dec < 2.", plain,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = CompiledFilter::Compile(c.filter, kFields);
        EXPECT_EQ(c.expected, f->Matches(c.row));
    }
}

// Every malformed text, the empty one included, must raise a KvfError whose message holds the
// whole text in square brackets.
TEST(Filter, MalformedTextRaisesNamingIt) {
    const char* cases[] = {"",
                           "ID",
                           "ID =",
                           "ID = 'open",
                           "Nope = 1",
                           "(Num = 1",
                           "Num = 1)",
                           "Num = 1 and",
                           "Num == 1",
                           "Num = 1 Num = 2",
                           "Num = 1.2.3",
                           "Num = 'abc'",
                           "Num = 12abc",
                           "and Num = 1",
                           "Num = :",
                           "Num = :1st"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        try {
            CompiledFilter::Compile(text, kFields);
            ADD_FAILURE() << "accepted";
        } catch (const KvfError& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(std::string("[") + text + "]"));
        }
    }
}

// FixedValue(0) asks for a value pinned on ID. Only an equality with a non-empty value at the top
// level of the and-chain pins it; an or, a range, an or-group in parentheses or the empty literal
// leaves it open.
TEST(Filter, FixedValueOnlyFromTheTopConjunction) {
    struct Case {
        const char* filter;
        bool fixed;
    } cases[] = {
        {"ID='x' and Num = 1", true}, {"Num = 1 and (ID='x')", true},          {"ID='x' or Num = 1", false},
        {"ID>='x'", false},           {"(ID='x' or ID='y') and Num=1", false}, {"ID=''", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        auto f = CompiledFilter::Compile(c.filter, kFields);
        EXPECT_EQ(c.fixed, f->FixedValue(0).has_value());
    }
}

// What a parameter compares with, bound as each kind of value on each kind of
// field; every case also selects what its text with the value written in selects.
TEST(FilterParameters, BoundValuesCompareAsTheirLiterals) {
    // Written values: ID "813", Color "12.50", Num 813, Dec 45.13, for comparing rounded and
    // printed parameters.
    const auto plain = Row("AB-1", Value{std::string("RAL")}, Value{int64_t{5}}, Value{1.5}, Value{12.5});
    const auto blank = Row("", Value{}, Value{}, Value{});
    const auto written = Row("813", Value{std::string("12.50")}, Value{int64_t{813}}, Value{45.13});
    struct Case {
        const char* name;
        const char* form;
        FilterArgs args;
        const std::vector<Value>& row;
        bool expected;
    } cases[] = {
        {"text on a text field", "ID = :id", {{"id", FilterValue::Text("AB-1")}}, plain, true},
        {"text is case-sensitive", "ID = :id", {{"id", FilterValue::Text("ab-1")}}, plain, false},
        {"names ignore case",
         "ID = :Id and Num = :N",
         {{"iD", FilterValue::Text("AB-1")}, {"n", FilterValue::Integer(5)}},
         plain,
         true},
        {"one parameter twice", "Num >= :n and Num <= :n", {{"n", FilterValue::Integer(5)}}, plain, true},
        {"integer", "Num = :n", {{"n", FilterValue::Integer(4)}}, plain, false},
        {"whole number, half rounds away from zero",
         "Num = :n",
         {{"n", FilterValue::Fixed(812.5, 0)}},
         written,
         true},
        {"whole number, below half rounds down",
         "Num = :n",
         {{"n", FilterValue::Fixed(813.49, 0)}},
         written,
         true},
        {"hundredths", "Dec = :a", {{"a", FilterValue::Fixed(45.125, 2)}}, written, true},
        {"numeric text on a number field", "Num = :n", {{"n", FilterValue::Text("5")}}, plain, true},
        {"empty text matches a blank number", "Num = :n", {{"n", FilterValue::Text("")}}, blank, true},
        {"empty text refuses a number", "Num = :n", {{"n", FilterValue::Text("")}}, plain, false},
        {"empty text matches blank text", "Color = :c", {{"c", FilterValue::Text("")}}, blank, true},
        {"number on a text field compares its written text",
         "ID = :n",
         {{"n", FilterValue::Fixed(812.5, 0)}},
         written,
         true},
        {"written text keeps its places", "Color = :n", {{"n", FilterValue::Fixed(12.5, 2)}}, written, true},
        {"text order is Windows-1251",
         "ID < :id",
         {{"id", FilterValue::Text("Я")}},
         Row("ё", Value{}, Value{}, Value{}),
         true},
        {"text with a quote",
         "ID = :id",
         {{"id", FilterValue::Text("it's")}},
         Row("it's", Value{}, Value{}, Value{}),
         true},
        {"beside literals",
         "(ID = 'x' or ID = :id) and Num > :n and Color <> ''",
         {{"id", FilterValue::Text("AB-1")}, {"n", FilterValue::Fixed(4.5, 0)}},
         plain,
         false},
        {"other values are ignored",
         "Num = :n",
         {{"x", FilterValue::Text("?")}, {"n", FilterValue::Integer(5)}},
         plain,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto form = CompiledFilter::Compile(c.form, kFields);
        const auto bound = form->Bind(c.args);
        EXPECT_EQ(c.expected, bound->Matches(c.row));
        // Besides the expected result, the bound form must agree with the text that has the values
        // written in, compiled from scratch.
        const auto fresh = CompiledFilter::Compile(FilterText(c.form, c.args), kFields);
        EXPECT_EQ(fresh->Matches(c.row), bound->Matches(c.row)) << FilterText(c.form, c.args);
    }
}

// Parameters lists each name once, in first-use order, with names compared ignoring case, so :n
// and :N are one parameter. After Bind none remain. ID and Color are pinned, while Num, inside an
// or, is not. Fixed(2.5, 0) pins Num as the double 3.0.
TEST(FilterParameters, ListedOnceInOrderAndFixingTheKey) {
    const auto form = CompiledFilter::Compile("ID = :id and (Num = :n or Num > :N) and Color = :c", kFields);
    EXPECT_EQ((std::vector<std::string>{"id", "n", "c"}), form->Parameters());
    const auto bound = form->Bind(
        {{"id", FilterValue::Text("K")}, {"n", FilterValue::Integer(1)}, {"c", FilterValue::Text("W")}});
    EXPECT_TRUE(bound->Parameters().empty());
    EXPECT_EQ(Value{std::string("K")}, bound->FixedValue(0));
    EXPECT_EQ(Value{std::string("W")}, bound->FixedValue(1));
    EXPECT_FALSE(bound->FixedValue(2).has_value()) << "fixed only at the top of the conjunction";
    const auto number =
        CompiledFilter::Compile("Num = :n", kFields)->Bind({{"n", FilterValue::Fixed(2.5, 0)}});
    EXPECT_EQ(Value{3.0}, number->FixedValue(2));
}

// A refusal quotes the text with the bound values written in and any unbound ones left as :name,
// followed by CRLF and the reason; a NaN is written as NAN.
TEST(FilterParameters, RefusalsNameTheTextWithItsValues) {
    struct Case {
        const char* name;
        const char* form;
        FilterArgs args;
        const char* message;
    } cases[] = {
        {"no value",
         "ID = :id and Num = :n",
         {{"id", FilterValue::Text("K")}},
         "Ошибка в выражении фильтра [ID = 'K' and Num = :n]:\r\nнет значения параметра :n"},
        {"text against a number",
         "ID = :id and Num = :n",
         {{"id", FilterValue::Text("K")}, {"n", FilterValue::Text("abc")}},
         "Ошибка в выражении фильтра [ID = 'K' and Num = 'abc']:\r\nполе [Num] сравнивается с текстом 'abc'"},
        {"not a number",
         "Num = :n",
         {{"n", FilterValue::Fixed(std::nan(""), 0)}},
         "Ошибка в выражении фильтра [Num = NAN]:\r\nпараметр :n не число"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            CompiledFilter::Compile(c.form, kFields)->Bind(c.args);
            ADD_FAILURE() << "bound";
        } catch (const KvfError& e) {
            EXPECT_EQ(std::string(c.message), e.what());
        }
    }
    // The text with the value written in is refused with the same message.
    try {
        // Compiling the text with 'abc' already written in must give the message the bound form
        // gave for case 1, word for word.
        CompiledFilter::Compile("ID = 'K' and Num = 'abc'", kFields);
        ADD_FAILURE() << "compiled";
    } catch (const KvfError& e) {
        EXPECT_EQ(std::string(cases[1].message), e.what());
    }
}

// FilterText writes a value only where a parameter stands. Quotes inside a value are doubled.
// Fixed(-0.004, 2) prints as 0.00 with no minus sign, and 2.675 prints as 2.67 because its double
// lies just below 2.675. Names match ignoring case, so :A takes a's value. Text inside quotes
// stays as it is, and an unknown parameter stays :missing.
TEST(FilterParameters, TextWritesValuesOnlyForParameters) {
    const FilterArgs args = {{"a", FilterValue::Text("x'y")},
                             {"n", FilterValue::Fixed(-0.004, 2)},
                             {"i", FilterValue::Integer(-7)},
                             {"w", FilterValue::Fixed(2.675, 2)}};
    struct Case {
        const char* form;
        const char* text;
    } cases[] = {
        {"ID = :a and Num=:i", "ID = 'x''y' and Num=-7"},
        {"Dec = :n or Dec = :w", "Dec = 0.00 or Dec = 2.67"},
        {"ID = ':a' and \"Color\" = :A", "ID = ':a' and \"Color\" = 'x''y'"},
        {"ID = 'it''s :a'", "ID = 'it''s :a'"},
        {"Num = :missing", "Num = :missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(c.text, FilterText(c.form, args));
    }
}

// A number bound with places is the number its "%.Nf" text reads as, bit for
// bit: halves and their neighbours at every scale, and doubles of any bits.
TEST(FilterParameters, FixedNumbersReadAsTheirText) {
    // A fixed seed, so any failure repeats on every run.
    std::mt19937_64 rng(19);
    std::vector<double> values = {0.125,  0.005,      1.005,        2.675, 812.5,
                                  -812.5, 1e15 + 0.5, 0x1p52 + 0.5, 1e22,  -0.0};
    for (int i = 0; i < 2000; ++i) {
        const int decimals = i % 5;
        // A value ending in a half at the places this round uses, 0 to 4, drawn from about
        // ±1000000 units; the next two lines add its nearest doubles on either side.
        const double half = (static_cast<double>(rng() % 2000000) - 1000000 + 0.5) / std::pow(10.0, decimals);
        values.push_back(half);
        values.push_back(std::nextafter(half, 0.0));
        values.push_back(std::nextafter(half, 1e300));
        // Random bits taken as a double cover every exponent; NaN and infinities are dropped.
        const uint64_t bits = rng();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any))
            values.push_back(any);
    }
    // Each value is checked at 0 to 6 places. Literal must equal FormatFixed's text, and Number
    // must equal what from_chars reads from that text, bit for bit. The sign bit must match as
    // well, so a negative value that rounds to zero keeps the same sign on both sides.
    for (double value : values)
        for (int decimals = 0; decimals <= 6; ++decimals) {
            const std::string text = FormatFixed(value, decimals);
            double read = 0;
            std::from_chars(text.data(), text.data() + text.size(), read);
            const FilterValue bound = FilterValue::Fixed(value, decimals);
            ASSERT_EQ(text, bound.Literal());
            ASSERT_EQ(read, bound.Number()) << text << " from " << value;
            ASSERT_EQ(std::signbit(read), std::signbit(bound.Number())) << text;
        }
}

} // namespace
} // namespace kvf
