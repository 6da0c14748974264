#pragma once
// Filter expressions over a table's fields:
//   expr      := conj { "or" conj }
//   conj      := primary { "and" primary }
//   primary   := "(" expr ")" | field op literal
//   op        := "=" | "<>" | "<" | "<=" | ">" | ">="
//   literal   := [sign] digits ["." digits] | 'text' ('' inside text is one quote)
//              | ":" name (a parameter, given its value when the filter is bound)
// Field and parameter names and the words "and"/"or" ignore case; text
// compares exactly, byte by byte in Windows-1251. A blank field reads as '' or 0.

#include "catalog/field.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvf {

struct FilterNode;

// 'text' for a filter: the text in single quotes, a quote inside doubled.
std::string QuoteFilterText(const std::string& text);

// The value of a filter parameter. It compares exactly as the literal a
// filter text writes for it would: a text as 'text', a number as its digits
// with `decimals` places, halves rounded away from zero ("%.0f", "%.2f").
class FilterValue {
public:
    static FilterValue Text(std::string text);
    static FilterValue Integer(int64_t value);
    static FilterValue Fixed(double value, int decimals);

    bool IsText() const { return isText_; }
    const std::string& TextValue() const { return text_; }
    // The number the literal reads as.
    double Number() const { return number_; }
    // The literal as a filter text writes it.
    std::string Literal() const;

    bool operator==(const FilterValue&) const = default;

private:
    bool isText_ = false;
    bool integer_ = false;
    std::string text_;
    int64_t whole_ = 0;
    double number_ = 0;
    double source_ = 0; // the number before rounding to `decimals_` places
    int decimals_ = 0;
};

struct FilterArg {
    std::string Name; // without the colon
    FilterValue Value;
    bool operator==(const FilterArg&) const = default;
};
using FilterArgs = std::vector<FilterArg>;

// `text` with each parameter written as its value's literal: the text that
// selects what `text` bound to `args` selects, for messages. A parameter
// without a value stays as it is.
std::string FilterText(std::string_view text, const FilterArgs& args);

// One row as a filter reads it, field by field.
class FilterRow {
public:
    virtual ~FilterRow() = default;
    virtual bool IsBlank(int field) const = 0;
    // A text field's text; "" when it holds no text.
    virtual std::string_view Text(int field) const = 0;
    // The Windows-1251 image of Text(field), valid until the next call.
    virtual std::string_view Image(int field) const = 0;
    // A numeric field's number; 0 when it holds none.
    virtual double Number(int field) const = 0;
};

class CompiledFilter {
public:
    // Raises KvfError naming the text when it is malformed or names an unknown field.
    static std::shared_ptr<const CompiledFilter> Compile(std::string_view text,
                                                         const std::vector<FieldDef>& fields);
    // The same, finding field names through `names` (built from `fields`).
    static std::shared_ptr<const CompiledFilter>
    Compile(std::string_view text, const std::vector<FieldDef>& fields, const FieldNames& names);
    ~CompiledFilter();

    // The parameters' names, each once, in the order they first appear.
    const std::vector<std::string>& Parameters() const { return parameters_; }
    // This filter with every parameter given its value from `args` (by name;
    // other args are ignored). Raises KvfError naming the text with the values
    // written in, as compiling that text would, when a parameter has no value
    // or a text value does not suit a numeric field.
    std::shared_ptr<const CompiledFilter> Bind(const FilterArgs& args) const;

    // Whether the row passes; a filter with parameters must be bound first.
    bool Matches(const std::vector<Value>& row) const;
    bool Matches(const FilterRow& row) const;
    // The value every passing row must have in field `fieldIndex`, when the
    // expression fixes it with "=" at the top level of its conjunction.
    std::optional<Value> FixedValue(int fieldIndex) const;

    CompiledFilter(const CompiledFilter&) = delete;
    CompiledFilter& operator=(const CompiledFilter&) = delete;

private:
    // Only Compile and Bind make filters; the token lets make_shared call the constructor.
    struct Token {};

public:
    explicit CompiledFilter(Token);

private:
    // The value `args` give the parameter; raises KvfError when they give none.
    const FilterValue& ValueOf(int parameter, const FilterArgs& args) const;
    std::vector<FilterNode> nodes_;  // the expression's nodes, children linked by position
    std::vector<std::string> texts_; // literals the nodes compare text with
    int root_ = -1;
    static std::shared_ptr<const CompiledFilter>
    compile(std::string_view text, const std::vector<FieldDef>& fields, const FieldNames* names);
    struct ParameterUse {
        int Node;          // a node comparing with a parameter
        std::string Field; // the name of the field it compares, for messages
    };
    std::vector<std::string> parameters_;
    std::vector<ParameterUse> parameterUses_; // in the order of the text
    std::string text_;                        // the text compiled, while it has parameters
};

} // namespace kvf
