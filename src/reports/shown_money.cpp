#include "reports/shown_money.h"

#include "base/error.h"

#include <algorithm>
#include <cstdint>

namespace kvf {

namespace {

using Int128 = __int128;

// numerator / denominator (in ten-thousandths) rounded once to `decimals`.
// Below four decimals the quotient cut to ten-thousandths rounds as the exact
// one does: the halfway mark of a coarser step is a whole number of
// ten-thousandths, so the cut-off part can never carry past it.
Money roundedQuotient(Int128 numerator, Int128 denominator, int decimals) {
    Int128 whole = numerator / denominator;
    const int shown = std::clamp(decimals, 0, 4);
    if (shown == 4) {
        const Int128 rest = numerator % denominator;
        const Int128 restMagnitude = rest < 0 ? -rest : rest;
        if (2 * restMagnitude >= denominator)
            whole += numerator < 0 ? -1 : 1;
    }
    if (whole > INT64_MAX || whole < -INT64_MAX)
        throw KvfError("Переполнение денежной суммы");
    return Money::FromRaw(static_cast<int64_t>(whole)).Rounded(shown);
}

} // namespace

Money ShownProduct(Money shownAmount, Money factor, int decimals) {
    return roundedQuotient(static_cast<Int128>(shownAmount.Raw()) * factor.Raw(), 10000, decimals);
}

Money ShownPercent(Money shownAmount, Money percent, int decimals) {
    return roundedQuotient(static_cast<Int128>(shownAmount.Raw()) * percent.Raw(), 1000000, decimals);
}

} // namespace kvf
