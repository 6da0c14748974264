/*
 * Stores, prices, merges and sorts the lines of a material list. A record is seven items written
 * in a fixed order, and CopyFrom relies on that order by writing an item and reading it back.
 * PriceFurnItem and Reprice take prices from the catalog and both end in UpdateCost, so Cost is
 * set from Price and Quantity. Lists match items by article ID alone.
 */
#include "model/matlist_item.h"

#include "base/prompter.h"
#include "base/text.h"
#include "base/typed_stream.h"
#include "model/furn_item.h"
#include "model/model_catalog.h"
#include "model/record_list.h"

#include <algorithm>
#include <exception>

namespace kvf {

void TkvfMatListItem::SaveToStream(TSpecStream& stream) const {
    stream.WriteText(ID);
    stream.WriteSingle(Quantity);
    stream.WriteCurrency(CatalogPrice);
    stream.WriteSingle(ReservedRate);
    stream.WriteCurrency(ReservedAmount);
    stream.WriteCurrency(Price);
    stream.WriteCurrency(Cost);
}

void TkvfMatListItem::LoadFromStream(TSpecStream& stream) {
    ID = stream.ReadText();
    Quantity = stream.ReadSingle();
    CatalogPrice = stream.ReadCurrency();
    ReservedRate = stream.ReadSingle();
    ReservedAmount = stream.ReadCurrency();
    Price = stream.ReadCurrency();
    Cost = stream.ReadCurrency();
}

void TkvfMatListItem::CopyFrom(const TkvfMatListItem& other, Prompter* prompter) {
    // The stream is rewound after writing so the record is read back from its start. A
    // std::exception is reported to the prompter, or dropped when there is none.
    try {
        TSpecStream stream(prompter);
        other.SaveToStream(stream);
        stream.Seek(0);
        LoadFromStream(stream);
    } catch (const std::exception& e) {
        if (prompter != nullptr)
            prompter->Error(std::string("Ошибка копирования материала!\r\n(") + e.what() + ")");
    }
}

void TkvfMatListItem::UpdateCost() {
    Cost = Price.MulRound(Quantity);
}

TkvfMatListItem PriceFurnItem(ModelCatalog& catalog, const TkvfFurnItem& item, bool silent) {
    TkvfMatListItem m;
    m.ID = item.ID;
    // A length in millimetres becomes metres: Length 1200 with Count 2 gives 2.4, while Length 0
    // with Count 3 gives 3 pieces.
    m.Quantity = item.Length > 0
                     ? static_cast<float>(static_cast<long double>(item.Length) * item.Count / 1000)
                     : static_cast<float>(item.Count);
    const Money price = catalog.GetArticlePrice(m.ID, silent);
    m.CatalogPrice = price;
    // CatalogPrice and Price both start at the catalog price.
    m.Price = price;
    m.UpdateCost();
    return m;
}

bool SameArticle(const TkvfMatListItem& a, const TkvfMatListItem& b) {
    return a.ID == b.ID;
}

TkvfMatListItem* FindInList(const TkvfMatList& list, const TkvfMatListItem& item) {
    for (const auto& candidate : list)
        if (SameArticle(*candidate, item))
            return candidate.get();
    return nullptr;
}

int CompareByID(const TkvfMatListItem& a, const TkvfMatListItem& b) {
    return compareAnsi(a.ID, b.ID);
}

int CompareByName(ModelCatalog& catalog, const TkvfMatListItem& a, const TkvfMatListItem& b) {
    return compareAnsi(catalog.GetArticleName(a.ID, false), catalog.GetArticleName(b.ID, false));
}

void SortByID(TkvfMatList& list) {
    // stable_sort keeps items with equal IDs in their present order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return CompareByID(*a, *b) < 0; });
}

void SortByName(ModelCatalog& catalog, TkvfMatList& list) {
    // Each name is looked up once; a missing article raises before anything moves.
    std::vector<std::pair<std::string, std::unique_ptr<TkvfMatListItem>>> named;
    named.reserve(list.size());
    std::vector<std::string> names;
    for (const auto& item : list)
        names.push_back(catalog.GetArticleName(item->ID, false));
    // Each item is moved out with its name, sorted with equal names in their old order, then moved
    // back into the same slots.
    for (size_t i = 0; i < list.size(); ++i)
        named.emplace_back(std::move(names[i]), std::move(list[i]));
    std::stable_sort(named.begin(), named.end(),
                     [](const auto& a, const auto& b) { return compareAnsi(a.first, b.first) < 0; });
    for (size_t i = 0; i < named.size(); ++i)
        list[i] = std::move(named[i].second);
}

void Reprice(ModelCatalog& catalog, TkvfMatList& list) {
    for (auto& item : list) {
        // A failing lookup raises after the earlier items were already repriced.
        const Money price = catalog.GetArticlePrice(item->ID, false);
        item->CatalogPrice = price;
        item->Price = price;
        item->UpdateCost();
    }
}

void SaveMatList(TSpecStream& stream, const TkvfMatList& list) {
    SaveRecords(stream, list);
}

void LoadMatList(TSpecStream& stream, TkvfMatList& list) {
    LoadRecordList(stream, list);
}

} // namespace kvf
