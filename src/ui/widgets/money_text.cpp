/*
 * Turns catalog currency data into what windows show: ShownCurrencyOf reads a currency's name and
 * decimals once, and MoneyText and RateText format amounts and rates from that.
 */
#include "ui/widgets/money_text.h"

#include "base/number_format.h"
#include "catalog/catalog_lookups.h"

#include <exception>

namespace kvf {

ShownCurrency ShownCurrencyOf(CatalogLookups* catalog, int currency) {
    ShownCurrency shown;
    if (catalog == nullptr)
        return shown;
    // The catalog's currency rows are informative here: an unreadable one shows the amount alone.
    try {
        shown.Name = catalog->GetCurrencyName(currency);
        shown.Dec = catalog->GetCurrencyDecimals(currency);
    } catch (const std::exception&) {
        // Both fields go back to their defaults, so a name read before a failing decimals read is
        // not shown beside two decimals.
        shown = ShownCurrency{};
    }
    return shown;
}

QString MoneyText(Money amount, const ShownCurrency& currency) {
    const QString text = QString::fromStdString(amount.FormatShown(currency.Dec));
    return currency.Name.empty() ? text : text + ' ' + QString::fromStdString(currency.Name);
}

QString RateText(double rate) {
    return QString::fromStdString(FormatFixed(rate, 4));
}

} // namespace kvf
