#pragma once
// Small catalogs and orders in a temporary folder for the commands and
// windows that recalculate orders: complect C1 adds hinge article A1 twice, complect C2
// handle article A2 once; both articles cost 2.5 in currency 1 at rate 1.
// Position "1" chooses C1, position "2" C2, position "3" both (C2 as an
// additional complect); each is one 700 x 1400 mm sash.

#include "base/scripted_prompter.h"
#include "catalog/tdm.h"
#include "model/order.h"
#include "model/record_versions.h"
#include "model/shape.h"
#include "support/catalog_builder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace kvf::cli::test {

class SmallCatalogs : public kvf::test::TableRows {
public:
    // Writes the catalog into `folder / name`; `edit` changes it before it is closed.
    std::string WriteCatalog(const std::string& name, const std::function<void(TDM&)>& edit = {});
    // Writes the order of the three positions into `folder / order.kfo370`.
    std::string WriteOrder();

    // An empty order of the current version in currency 1 at rate 1.
    static void StartOrder(TkvfOrder& order);
    // Appends position `no`, `number` pieces of one 700 x 1400 mm sash of
    // system 1205 in colour RAL choosing `complect`; its composition.
    static TkvfFurnComp& AddSashPosition(TkvfOrder& order, const std::string& no, int number,
                                         const std::string& complect);

    static std::string Bytes(const std::string& file);

    kvf::test::TempFolder temp{"kvf-compare-test"};
    const std::filesystem::path& folder = temp.Path();
};

inline std::string SmallCatalogs::WriteCatalog(const std::string& name,
                                               const std::function<void(TDM&)>& edit) {
    const std::filesystem::path dir = folder / name;
    std::filesystem::create_directories(dir);
    ScriptedPrompter prompter;
    TDM dm;
    kvf::test::OpenEmptyCatalog(dm, dir.string(), prompter);
    Row(dm.T_FalzList, {{"ID", 112}, {"FalzLuft", 12}, {"FalzSize", 20}, {"FalzPos", 9}});
    Row(dm.T_DornList, {{"ID", 215}, {"DornMass", 15.0}});
    Row(dm.T_Currency, {{"ID", 1}, {"Name", "EUR"}, {"Value", 1.0}});
    Row(dm.T_Catalog, {{"ID", "A1"}, {"Name", "Петля"}, {"Price", 2.5}, {"Currency", 1}});
    Row(dm.T_Catalog, {{"ID", "A2"}, {"Name", "Ручка"}, {"Price", 2.5}, {"Currency", 1}});
    kvf::test::CatalogBuilder build(dm);
    build.Complect("C1");
    build.Complect("C2");
    build.Element("E1", {{"Name", "Петля"}});
    build.Element("E2", {{"Name", "Ручка"}});
    build.Article("E1", "A1");
    build.Article("E2", "A2");
    build.ElementRow("C1", "E1", {{"Number", 2}, {"FFHMax", 150}});
    build.ElementRow("C1", "E2", {{"FFHMin", 150}});
    build.ElementRow("C2", "E2");
    if (edit)
        edit(dm);
    dm.CloseDatabases();
    return dir.string();
}

inline void SmallCatalogs::StartOrder(TkvfOrder& order) {
    order.Version = kCurrentOrderVersion;
    order.CurrencyID = 1;
    order.Currencies.push_back(std::make_unique<TkvfCurrencyItem>(1, 1.0f));
}

inline TkvfFurnComp& SmallCatalogs::AddSashPosition(TkvfOrder& order, const std::string& no, int number,
                                                    const std::string& complect) {
    TkvfConstruction& p = order.AddPosition();
    p.No = no;
    p.Number = number;
    TkvfShapeSizes sizes;
    sizes.B = 700;
    sizes.H = 1400;
    p.SetShape(sizes, 215);
    p.FurnSys = "1205";
    p.Color = "RAL";
    p.Falz = 112;
    p.LeftFlugel.FurnComp = std::make_unique<TkvfFurnComp>(&p.LeftFlugel);
    TkvfFurnComp& comp = *p.LeftFlugel.FurnComp;
    comp.FurnSys = "1205";
    comp.Color = "RAL";
    comp.Complect = complect;
    return comp;
}

inline std::string SmallCatalogs::WriteOrder() {
    ScriptedPrompter prompter;
    TkvfOrder order;
    StartOrder(order);
    order.OrderNo = "З-1";
    order.Customer = "Иванов";
    AddSashPosition(order, "1", 2, "C1");
    AddSashPosition(order, "2", 2, "C2");
    AddSashPosition(order, "3", 2, "C1").DopComplects = {"C2"};
    const std::string file = (folder / "order.kfo370").string();
    EXPECT_TRUE(order.SaveToFile(file, prompter));
    return file;
}

inline std::string SmallCatalogs::Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace kvf::cli::test
