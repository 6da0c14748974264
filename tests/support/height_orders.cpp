/*
 * Fills a test catalog with the sash parameter codes and a complect C1 whose articles depend on
 * the sash height. It also builds orders of single-sash positions that use those codes and C1. The
 * positions' sizes come from their index, so an order with the same count and start is built the
 * same way every time.
 */
#include "height_orders.h"

#include "catalog_builder.h"
#include "model/currency_item.h"
#include "model/furn_comp.h"
#include "model/shape.h"

namespace kvf::test {

void AddSashParams(TDM& dm) {
    TableRows::Row(dm.T_FalzList, {{"ID", 112}, {"FalzLuft", 12}, {"FalzSize", 20}, {"FalzPos", 9}});
    TableRows::Row(dm.T_DornList, {{"ID", 215}, {"DornMass", 15.0}});
    TableRows::Row(dm.T_StulpList, {{"ID", 302}, {"StulpType", 2}});
    TableRows::Row(dm.T_OpenList, {{"ID", 401}, {"OpenType", 1}});
}

void AddHeightComplect(TDM& dm, double price) {
    CatalogBuilder b(dm);
    b.Row(dm.T_Currency, {{"ID", 1}, {"Name", "EUR"}, {"Value", 1.0}, {"Dec", 2}});
    // `id` is a std::string copy, so size() is the code's length: LOW costs 1.5 + 3 = 4.5 and ALT1
    // costs 1.5 + 4 = 5.5 at the default price.
    for (const std::string id : {"LOW", "HIGH", "ALT1", "ALT2", "TALL"})
        b.Row(dm.T_Catalog, {{"ID", id},
                             {"Name", "Артикул " + id},
                             {"Price", price + static_cast<double>(id.size())},
                             {"Currency", 1}});
    b.Complect("C1");
    b.Element("E1");
    b.Article("E1", "LOW", {{"FFHMin", 0}, {"FFHMax", 120}});
    b.Article("E1", "HIGH", {{"FFHMin", 121}, {"FFHMax", 400}});
    b.ElementRow("C1", "E1", {{"Condition", 2}, {"Number", 2}});
    b.Element("E2");
    b.Article("E2", "ALT1", {{"FFHMin", 100}, {"FFHMax", 130}});
    b.Article("E2", "ALT2", {{"FFHMin", 100}, {"FFHMax", 130}});
    b.ElementRow("C1", "E2", {{"Condition", 2}});
    b.Element("E3");
    b.Article("E3", "TALL");
    b.ElementRow(
        "C1", "E3",
        {{"FFHMin", 160}, {"ScaleCondition", 2}, {"ScaleStep", 20}, {"ScaleStart", 160}, {"ScaleNum", 1}});
}

std::unique_ptr<TkvfOrder> HeightOrder(int count, int first, int failing) {
    auto order = std::make_unique<TkvfOrder>();
    // Fixed dates, so two orders built alike differ only by what was done to them afterwards.
    order->Created = order->Modified = 46000.5;
    order->CurrencyID = 1;
    order->Currencies.push_back(std::make_unique<TkvfCurrencyItem>(1, 1.0f));
    for (int i = 0; i < count; ++i) {
        TkvfConstruction& p = order->AddPosition();
        p.No = std::to_string(i + 1);
        p.ConstrType = 2;
        TkvfShapeSizes sizes;
        // Widths cycle through seven values, 600 to 900 mm in steps of 50.
        sizes.B = 600 + (first + i) % 7 * 50;
        // Heights climb 6 mm per step and wrap after 200 steps: first = 0, i = 3 gives 818, and
        // step 200 gives 800 again.
        sizes.H = 800 + (first + i) * 6 % 1200;
        p.SetShape(sizes, 215);
        p.FurnSys = "1205";
        p.Falz = 112;
        p.StulpType = 302;
        p.OpenType = 401;
        p.ProfWidth = 70;
        p.Thickness = 68;
        // The complect object is given its sash's address.
        p.LeftFlugel.FurnComp = std::make_unique<TkvfFurnComp>(&p.LeftFlugel);
        p.LeftFlugel.FurnComp->FurnSys = p.FurnSys;
        // Only the position at index `failing` names "NONE"; -1 matches no index.
        p.LeftFlugel.FurnComp->Complect = i == failing ? "NONE" : "C1";
    }
    return order;
}

} // namespace kvf::test
