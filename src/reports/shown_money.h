#pragma once
// Money as printed documents show it. Every figure on a document is rounded
// once, to the currency's decimals, from the figures printed beside it: a
// line sum is the shown price x the shown quantity, a total the sum of the
// shown line sums, the VAT a percentage of the shown total. So the paper adds
// up, while the stored order keeps its four decimals.

#include "base/money.h"

namespace kvf {

// shownAmount x factor rounded once to `decimals` (halves away from zero, as
// Money::Rounded). The exact product may have more than four decimals (a
// price of 0.99 x 0.005 m is 0.00495): it is rounded from its exact value,
// never from a ten-thousandth rounded before. Overflow raises KvfError.
Money ShownProduct(Money shownAmount, Money factor, int decimals);

// shownAmount x percent / 100, rounded once in the same way.
Money ShownPercent(Money shownAmount, Money percent, int decimals);

} // namespace kvf
