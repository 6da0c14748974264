/*
 * Sets pricing defaults on a new selection and merges the positions of a loaded order file into
 * it. Items found by order and position number are overwritten, and the rest are appended.
 */
#include "registry/selection_orders.h"

#include "catalog/catalog_lookups.h"
#include "model/construction.h"
#include "model/order.h"
#include "model/order_selection.h"
#include "registry/order_registry.h"

namespace kvf {

void InitNewSelection(TkvfOrderSelection& selection, CatalogLookups& lookups, int currency, double ndsTax) {
    selection.CurrencyID = currency;
    // Narrowed to the float the selection stores.
    selection.NDSTax = static_cast<float>(ndsTax);
    selection.PriceGroupNo = 0;
    lookups.LoadCurrencyRates(&selection.Currencies);
}

std::vector<SelectionChange> AddOrderFileToSelection(TkvfOrderSelection& selection, const std::string& file,
                                                     const std::string& ordersFolder, Prompter& prompter,
                                                     bool* loaded) {
    TkvfOrder order;
    bool converted = false;
    const bool ok = order.LoadFromFile(file, converted, prompter);
    // Set whether or not loading succeeded.
    if (loaded)
        *loaded = ok;
    if (!ok)
        return {};
    // Worked out once; every item from this file stores the same path.
    const std::string stored = StoredOrderFile(ordersFolder, file);
    std::vector<SelectionChange> changes;
    for (int i = 0; i < order.Count(); ++i) {
        const TkvfConstruction& position = order.Position(i);
        std::int32_t width = 0;
        std::int32_t height = 0;
        // The size comes as integers and is stored below as floats.
        position.GetSize(width, height);
        // A negative index means no item matches, so a new one is appended and its index is the
        // last one.
        SelectionChange change{selection.IndexOf(order.OrderNo, position.No), false};
        if (change.Index < 0) {
            selection.AddItem();
            change = {selection.Count() - 1, true};
        }
        TkvfOrderSelectionItem& item = selection.Item(change.Index);
        item.OrderNo = order.OrderNo;
        item.PosNo = position.No;
        item.Width = static_cast<float>(width);
        item.Height = static_cast<float>(height);
        item.Number = position.Number;
        item.Name = position.Name;
        item.OrderFile = stored;
        changes.push_back(change);
    }
    return changes;
}

} // namespace kvf
