#pragma once
// Money and rates as every window shows them. An amount is rounded to its
// currency's decimals (the catalog's `Dec`), with blanks between thousands and
// the currency's name after it: "7 103.53 руб.". A rate always shows four
// decimals: "98.4500".

#include "base/money.h"

#include <QString>

#include <string>

namespace kvf {

class CatalogLookups;

// What a window needs to show amounts of one currency.
struct ShownCurrency {
    int Dec = 2;
    std::string Name;
};

// The catalog's decimals and name of `currency`; two decimals and no name
// when the catalog lacks it or cannot be read.
ShownCurrency ShownCurrencyOf(CatalogLookups* catalog, int currency);

// "7 103.53 руб."; without a name just the amount.
QString MoneyText(Money amount, const ShownCurrency& currency);

// "98.4500".
QString RateText(double rate);

} // namespace kvf
