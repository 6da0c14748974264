// fuzz-deps: kvf_catalog
// Differential target: a filter text with parameters, bound to values, must
// select exactly what a fresh compile of the text with those values written
// in selects, fix the same key values, and refuse the same values with the
// same message. The input is a filter text, a line break, then bytes that
// choose each parameter's value. Aborts on any difference; only a clean
// KvfError may come out.

#include "base/error.h"
#include "catalog/filter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace {

using namespace kvf;

// None begins with a quote: the grammar reads no literal that does.
const char* const kTexts[] = {"K1", "W", "\xd0\x96", "3", "x'y", "1.25", " ", "K", "", "-0.25", "1e3", "x'"};
const double kNumbers[] = {0,      -3,     2.5,    -0.25, 7,      0.5,      812.5,        812.49,
                           1.005,  2.675,  0.125,  -2.5,  45.125, 1e15 + 1, 0x1p53 + 2,   1e300,
                           -0.004, 1000.5, -0.005, 9.995, 1e-300, 140,      std::nan(""), 1.0 / 0.0};
const int64_t kIntegers[] = {
    0, -7, 1000, 3, 1, std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};

// Reads values from the choice bytes, one or more bytes a value; zeros once used up.
class Choices {
public:
    explicit Choices(std::string_view bytes) : bytes_(bytes) {}
    unsigned char Byte() { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0; }

    FilterValue Next(bool& finite) {
        const unsigned char c = Byte();
        switch (c % 4) {
        case 0:
            return FilterValue::Text(kTexts[c / 4 % std::size(kTexts)]);
        case 1:
            return FilterValue::Integer(kIntegers[c / 4 % std::size(kIntegers)]);
        case 2: {
            const double value = kNumbers[c / 4 % std::size(kNumbers)];
            finite = finite && std::isfinite(value);
            return FilterValue::Fixed(value, Byte() % 7);
        }
        default: {
            // Any double at all: eight bytes of it.
            unsigned char raw[sizeof(double)];
            for (unsigned char& b : raw)
                b = Byte();
            double value = 0;
            std::memcpy(&value, raw, sizeof value);
            finite = finite && std::isfinite(value);
            return FilterValue::Fixed(value, Byte() % 7);
        }
        }
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<FieldDef> fields = {{"ID", FieldKind::Text, 30, 0},
                                                 {"Color", FieldKind::Text, 10, 0},
                                                 {"Number", FieldKind::Int16, 0, 0},
                                                 {"FFAMin", FieldKind::Decimal, 0, 2},
                                                 {"Price", FieldKind::Money, 0, 4}};
    static const std::vector<std::vector<Value>> rows = {
        {Value{std::string("K1")}, Value{std::string("")}, Value{int64_t{3}}, Value{1.25}, Value{5.0}},
        {Value{}, Value{}, Value{}, Value{}, Value{}},
        {Value{std::string("\xd0\x96")}, Value{std::string("W")}, Value{int64_t{-7}}, Value{-90.5},
         Value{0.0}},
        {Value{std::string("3")}, Value{std::string("x'y")}, Value{int64_t{1000}}, Value{2.5}, Value{-0.25}},
        {Value{std::string("813")}, Value{std::string("0.13")}, Value{int64_t{813}}, Value{45.13},
         Value{812.49}},
        {Value{std::string("1.01")}, Value{std::string("-0.00")}, Value{int64_t{0}}, Value{1.01},
         Value{2.68}},
    };
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineBreak = input.find('\n');
    const std::string text = input.substr(0, lineBreak);
    Choices choices(lineBreak == std::string::npos ? std::string_view()
                                                   : std::string_view(input).substr(lineBreak + 1));

    std::shared_ptr<const CompiledFilter> form;
    try {
        form = CompiledFilter::Compile(text, fields);
    } catch (const KvfError&) {
        return 0;
    }
    FilterArgs args;
    bool finite = true;
    for (const std::string& name : form->Parameters())
        args.push_back({name, choices.Next(finite)});
    const std::string written = FilterText(text, args);

    std::shared_ptr<const CompiledFilter> bound, fresh;
    std::string boundError, freshError;
    try {
        bound = form->Parameters().empty() ? form : form->Bind(args);
    } catch (const KvfError& e) {
        boundError = e.what();
    }
    try {
        fresh = CompiledFilter::Compile(written, fields);
    } catch (const KvfError& e) {
        freshError = e.what();
    }
    if ((bound == nullptr) != (fresh == nullptr))
        std::abort(); // one refuses values the other takes
    if (bound == nullptr) {
        // A number that is no number has no literal to name; every other refusal reads alike.
        if (finite && boundError != freshError)
            std::abort();
        return 0;
    }
    if (!fresh->Parameters().empty())
        std::abort(); // a value wrote a parameter into the text
    for (const auto& row : rows)
        if (bound->Matches(row) != fresh->Matches(row))
            std::abort();
    for (int f = 0; f < static_cast<int>(fields.size()); ++f)
        if (bound->FixedValue(f) != fresh->FixedValue(f))
            std::abort();
    return 0;
}
