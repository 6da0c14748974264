/*
 * Money arithmetic on a 64-bit count of ten-thousandths. A double operand is turned by toDecimal
 * into integer digits and a power of ten. The product is formed in 128-bit integers by
 * scaledProduct, or the quotient by long division, and rounded once, halves to even. fromMagnitude
 * then puts the sign back and raises KvfError beyond the 64-bit range. Formatting and parsing work
 * on the raw count with integers only.
 */
#include "base/money.h"

#include "base/error.h"
#include "base/number_format.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kvf {

namespace {

using Int128 = __int128;

constexpr int64_t kMaxRaw = INT64_MAX;

[[noreturn]] void overflow() {
    throw KvfError("Переполнение денежной суммы");
}

// A finite double as M x 10^E with M the digits of its shortest round-trip form.
struct Decimal {
    bool negative = false;
    int64_t digits = 0; // below 10^17
    int exponent = 0;
};

// The shortest scientific text gives the digits and the power. For example, 2.4 prints as
// "2.4e+00": the digits are 24 with one fraction digit, so the exponent is 0 - 1 = -1, giving 24 x
// 10^-1. A zero keeps only its sign bit.
Decimal toDecimal(double value, const char* what) {
    if (!std::isfinite(value))
        throw KvfError(std::string("Недопустимое число в денежном расчёте (") + what + ")");
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0)
        return d;
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
    const size_t e = text.find('e');
    int fractionDigits = 0;
    bool afterPoint = false;
    for (char c : text.substr(0, e)) {
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        d.digits = d.digits * 10 + (c - '0');
        if (afterPoint)
            ++fractionDigits;
    }
    int exponent = 0;
    // The 'e' is skipped, and so is a '+'. A '-' is left in place, because from_chars reads a
    // leading minus.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);
    d.exponent = exponent - fractionDigits;
    return d;
}

Int128 pow10(int n) {
    Int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Non-negative numerator / positive denominator, rounded half to even.
Int128 divideHalfEven(Int128 numerator, Int128 denominator) {
    Int128 q = numerator / denominator;
    const Int128 r = numerator % denominator;
    // Exact halves go to the even quotient. For example, 25/10 has q 2 and r 5, which equals 10 -
    // 5, and q is even, so the result stays 2. For 35/10, q is 3, which is odd, so the result
    // becomes 4.
    if (r > denominator - r || (r == denominator - r && (q & 1) != 0))
        ++q;
    return q;
}

Money fromMagnitude(Int128 magnitude, bool negative) {
    // Only magnitudes up to INT64_MAX are accepted, so this path never yields INT64_MIN.
    if (magnitude > static_cast<Int128>(kMaxRaw))
        overflow();
    const int64_t raw = static_cast<int64_t>(magnitude);
    return Money::FromRaw(negative ? -raw : raw);
}

// |raw| x M x 10^exponent in ten-thousandths, rounded half to even.
Int128 scaledProduct(Int128 product, int exponent) {
    if (exponent >= 0) {
        if (product == 0)
            return 0;
        // A non-zero product is at least 1, so any factor of 10^20 or more already exceeds the
        // 64-bit range.
        if (exponent > 19)
            overflow();
        // Checked before multiplying: a signed 128-bit overflow is undefined.
        const Int128 factor = pow10(exponent);
        // The limit is the largest signed 128-bit value divided by the factor, so the
        // multiplication that follows cannot wrap.
        const Int128 limit = (~static_cast<unsigned __int128>(0) >> 1) / factor;
        if (product > limit || product < -limit)
            overflow();
        return product * factor;
    }
    if (-exponent > 38)
        return 0; // the product is below 10^36
    return divideHalfEven(product, pow10(-exponent));
}

} // namespace

Money Money::FromDouble(double value) {
    const Decimal d = toDecimal(value, "FromDouble");
    // Adding 4 to the exponent scales the value to ten-thousandths. For example, 12.3456 has
    // digits 123456 and exponent -4, which scales to exponent 0 and gives raw 123456.
    return fromMagnitude(scaledProduct(d.digits, d.exponent + 4), d.negative);
}

Money Money::operator+(Money other) const {
    int64_t sum = 0;
    if (__builtin_add_overflow(raw_, other.raw_, &sum))
        overflow();
    return FromRaw(sum);
}

Money Money::operator-(Money other) const {
    int64_t difference = 0;
    if (__builtin_sub_overflow(raw_, other.raw_, &difference))
        overflow();
    return FromRaw(difference);
}

Money& Money::operator+=(Money other) {
    return *this = *this + other;
}

Money& Money::operator-=(Money other) {
    return *this = *this - other;
}

Money Money::operator-() const {
    if (raw_ == INT64_MIN)
        overflow();
    return FromRaw(-raw_);
}

Money Money::MulRound(double factor) const {
    const Decimal d = toDecimal(factor, "MulRound");
    const bool negative = (raw_ < 0) != d.negative;
    // The magnitude is taken in 128 bits so that the magnitude of INT64_MIN fits.
    const Int128 magnitude = raw_ < 0 ? -static_cast<Int128>(raw_) : static_cast<Int128>(raw_);
    // The product fits in 128 bits, since it is below 2^63 x 10^17. For example, raw 12345
    // (1.2345) x 0.5 is 12345 x 5 = 61725 at exponent -1. Dividing by 10 gives 6172 remainder 5,
    // an exact half, and 6172 is even, so the result is 0.6172.
    return fromMagnitude(scaledProduct(magnitude * d.digits, d.exponent), negative);
}

Money Money::DivRound(double divisor) const {
    const Decimal d = toDecimal(divisor, "DivRound");
    if (d.digits == 0)
        throw KvfError("Деление денежной суммы на ноль");
    const bool negative = (raw_ < 0) != d.negative;
    const Int128 magnitude = raw_ < 0 ? -static_cast<Int128>(raw_) : static_cast<Int128>(raw_);
    if (d.exponent >= 0) {
        if (d.exponent >= 20)
            return FromRaw(0); // the divisor exceeds 10^20, twice any amount
        // The divisor is below 10^17 x 10^19, so it fits in 128 bits.
        return fromMagnitude(divideHalfEven(magnitude, d.digits * pow10(d.exponent)), negative);
    }
    // magnitude x 10^t / M by long division, so no intermediate exceeds 10^18.
    Int128 quotient = magnitude / d.digits;
    Int128 remainder = magnitude % d.digits;
    for (int t = -d.exponent; t > 0; --t) {
        quotient = quotient * 10 + remainder * 10 / d.digits;
        remainder = remainder * 10 % d.digits;
        // Checking on every pass stops the quotient as soon as it leaves the 64-bit range, so the
        // next multiplication by 10 stays small in 128 bits.
        if (quotient > static_cast<Int128>(kMaxRaw))
            overflow();
    }
    // The same half-to-even rule is applied to the final remainder against the divisor's digits.
    if (remainder > d.digits - remainder || (remainder == d.digits - remainder && (quotient & 1) != 0))
        ++quotient;
    return fromMagnitude(quotient, negative);
}

std::string Money::Format4() const {
    // Unsigned negation gives the magnitude of INT64_MIN without a signed overflow.
    const uint64_t magnitude = raw_ < 0 ? 0 - static_cast<uint64_t>(raw_) : static_cast<uint64_t>(raw_);
    std::string fraction = std::to_string(magnitude % 10000);
    // The fraction is zero-padded to four digits: 500 becomes "0500".
    fraction.insert(0, 4 - fraction.size(), '0');
    return (raw_ < 0 ? "-" : "") + std::to_string(magnitude / 10000) + "." + fraction;
}

namespace {

int shownDecimals(int decimals) {
    return std::clamp(decimals, 0, 4);
}

} // namespace

Money Money::Rounded(int decimals) const {
    const int64_t unit = static_cast<int64_t>(pow10(4 - shownDecimals(decimals)));
    const Int128 magnitude = raw_ < 0 ? -static_cast<Int128>(raw_) : static_cast<Int128>(raw_);
    // The sign is set apart, so halves go away from zero. For example, with 2 decimals the unit is
    // 100, and 12350 (1.235) becomes (12350 + 50) / 100 x 100 = 12400, that is 1.24.
    const Int128 rounded = (magnitude + unit / 2) / unit * unit;
    return fromMagnitude(rounded, raw_ < 0);
}

std::string Money::FormatShown(int decimals) const {
    const int shown = shownDecimals(decimals);
    const Money rounded = Rounded(shown);
    const uint64_t magnitude =
        rounded.raw_ < 0 ? 0 - static_cast<uint64_t>(rounded.raw_) : static_cast<uint64_t>(rounded.raw_);
    std::string whole = std::to_string(magnitude / 10000);
    // A blank is inserted every three digits from the right: "7103" becomes "7 103".
    for (size_t at = whole.size(); at > 3; at -= 3)
        whole.insert(at - 3, " ");
    // The sign is taken after rounding. With 2 decimals, -0.004 rounds to a zero raw value and is
    // shown as "0.00" with no minus.
    std::string text = (rounded.raw_ < 0 ? "-" : "") + whole;
    if (shown > 0) {
        std::string fraction = std::to_string(magnitude % 10000);
        fraction.insert(0, 4 - fraction.size(), '0');
        // Rounded has left zeros past `shown`, so cutting the digits loses nothing.
        text += "." + fraction.substr(0, static_cast<size_t>(shown));
    }
    return text;
}

std::optional<Money> Money::Parse(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::string_view s = trimmed;
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    const size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    // "5." and ".5" are read, while a bare sign, a bare point, or five or more decimals give
    // nothing.
    if ((whole.empty() && fraction.empty()) || fraction.size() > 4)
        return std::nullopt;
    Int128 magnitude = 0;
    for (std::string_view part : {whole, fraction})
        for (char c : part) {
            if (c < '0' || c > '9')
                return std::nullopt;
            magnitude = magnitude * 10 + (c - '0');
            // Stopping early keeps the 128-bit value small for a long run of digits. The exact
            // bound is tested after scaling.
            if (magnitude > static_cast<Int128>(kMaxRaw) + 1)
                return std::nullopt;
        }
    for (size_t i = fraction.size(); i < 4; ++i)
        magnitude *= 10;
    // A minus sign allows one more than INT64_MAX, so the smallest raw value, INT64_MIN, can be
    // parsed.
    if (magnitude > static_cast<Int128>(kMaxRaw) + (negative ? 1 : 0))
        return std::nullopt;
    return FromRaw(negative ? static_cast<int64_t>(-magnitude) : static_cast<int64_t>(magnitude));
}

} // namespace kvf
