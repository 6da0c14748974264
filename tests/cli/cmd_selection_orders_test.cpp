// `kvf selection add|refresh|matlist`: a selection filled from order files,
// refreshed from them, and its material list at the catalog's prices.

#include "model/order.h"
#include "model/order_selection.h"
#include "model/record_versions.h"
#include "registry_install.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>

namespace kvf::cli {
namespace {

namespace fs = std::filesystem;

// Fixture for the selection commands. The demo catalog is copied into the installation's catalog
// folder, so that items and material lists are priced from it.
class CmdSelectionOrders : public ::testing::Test {
protected:
    CmdSelectionOrders() {
        fs::copy_file(std::string(KVF_DEMO_CATALOG_DIR) + "/catalog.sqlite",
                      inst.home.Path("cat/catalog.sqlite"));
    }

    // Reads the selection file back into a fresh object. Only EXPECT can be used inside a function
    // that returns a value, so a failed load is reported but the selection is still returned.
    std::unique_ptr<TkvfOrderSelection> load() const {
        auto selection = std::make_unique<TkvfOrderSelection>();
        ScriptedPrompter quiet;
        bool converted = false;
        EXPECT_TRUE(selection->LoadFromFile(file, converted, quiet));
        return selection;
    }

    RegistryInstall inst;
    // This initializer calls inst, which works because members are built in declaration order and
    // inst is declared first.
    std::string file = inst.home.Path("srv/Selection/sel.kfs370");
};

// Adding an order that is already in the selection updates its items in place, and positions that
// are new are appended.
TEST_F(CmdSelectionOrders, AddingAnOrderAgainUpdatesItsItems) {
    const std::string a = inst.WriteOrder(inst.Orders() + "/a.kfo370", "A-1", "Иванов", 2);
    const std::string b = inst.WriteOrder(inst.Orders() + "/b.kfo370", "B-1", "Петров", 1);
    // --create starts a new selection file with the given number and then adds both orders to it.
    const Result created = run({"selection", "add", file, a, b, "--create", "12/5"});
    ASSERT_EQ(0, created.status) << created.err;
    {
        const auto selection = load();
        EXPECT_EQ("12/5", selection->SelNo);
        EXPECT_EQ(1, selection->CurrencyID);
        EXPECT_FLOAT_EQ(18.0f, selection->NDSTax);
        EXPECT_EQ(3, selection->CurrencyCount());
        // A-1 was written with 2 positions and B-1 with 1, which gives 3 items in order-file
        // order.
        ASSERT_EQ(3, selection->Count());
        const TkvfOrderSelectionItem& item = selection->Item(1);
        EXPECT_EQ("A-1", item.OrderNo);
        EXPECT_EQ("2", item.PosNo);
        EXPECT_FLOAT_EQ(1200.0f, item.Width);
        EXPECT_FLOAT_EQ(1200.0f, item.Height);
        EXPECT_EQ(2, item.Number);
        EXPECT_EQ("Окно 2", item.Name);
        // The selection stores the order file in the same form as the registry: % plus the
        // upper-cased name.
        EXPECT_EQ("%A.KFO370", item.OrderFile);
        EXPECT_EQ("B-1", selection->Item(2).OrderNo);
    }
    // The same order again, its number in another case and a third position:
    // the two positions are updated in place, the third appended.
    inst.WriteOrder(a, "a-1", "Иванов", 3);
    // The number now reads "a-1". It still matches A-1 regardless of case: items 0 and 1 are
    // updated and take the new spelling, B-1 stays at index 2, and the new position 3 is appended
    // at index 3.
    ASSERT_EQ(0, run({"selection", "add", file, a}).status);
    const auto selection = load();
    ASSERT_EQ(4, selection->Count());
    EXPECT_EQ("a-1", selection->Item(0).OrderNo);
    EXPECT_EQ("B-1", selection->Item(2).OrderNo);
    EXPECT_EQ("3", selection->Item(3).PosNo);

    // A new selection never replaces an existing file.
    EXPECT_EQ(1, run({"selection", "add", file, b, "--create", "7"}).status);
    EXPECT_EQ("12/5", load()->SelNo);
}

TEST_F(CmdSelectionOrders, DeclinedConversionOfAnOlderOrderFails) {
    // "01.01.2020" has a smaller version key than the current order version.
    const std::string a = inst.WriteOrder(inst.Orders() + "/a.kfo370", "A-1");
    const std::string old = inst.WriteOrder(inst.Orders() + "/old.kfo370", "OLD-1");
    std::string bytes = ReadFileBytes(old);
    // Overwrites the version text stored in the file with an older key, so that loading this order
    // asks whether to convert it.
    bytes.replace(bytes.find(kCurrentOrderVersion), 10, "01.01.2020");
    WriteFileAtomic(old, bytes);
    ASSERT_EQ(0, run({"selection", "add", file, a, "--create", "1"}).status);

    // Without --yes the conversion question gets a negative answer. The add fails, and the
    // selection keeps its single item.
    const Result declined = run({"selection", "add", file, old});
    EXPECT_EQ(1, declined.status);
    EXPECT_NE("", declined.err);
    EXPECT_EQ(1, load()->Count());

    // --yes accepts the conversion, and the old order's item is added.
    const Result accepted = run({"selection", "add", file, old, "--yes"});
    EXPECT_EQ(0, accepted.status) << accepted.err;
    EXPECT_EQ(2, load()->Count());
}

// Refresh rereads every order file, once the question has been confirmed with --yes. Per-item
// flags set inside the selection survive the refresh.
TEST_F(CmdSelectionOrders, RefreshRereadsTheOrderFiles) {
    const std::string a = inst.WriteOrder(inst.Orders() + "/a.kfo370", "A-1", "Иванов", 2);
    ASSERT_EQ(0, run({"selection", "add", file, a, "--create", "1"}).status);
    {
        auto selection = load();
        // Clears Included on the first item, to check that refresh keeps this flag.
        selection->Item(0).Included = false;
        ScriptedPrompter quiet;
        ASSERT_TRUE(selection->SaveToFile(file, quiet));
    }
    // The order's first position is resized, its second gone.
    TkvfOrder order;
    ScriptedPrompter quiet;
    bool converted = false;
    ASSERT_TRUE(order.LoadFromFile(a, converted, quiet));
    // Resizes the first position to 900 by 700 and drops the last one, then saves the order over
    // its file.
    order.Position(0).SetShape({900, 700, 0, 0, 0, 0, 0}, 0);
    order.Positions.pop_back();
    ASSERT_TRUE(order.SaveToFile(a, quiet));

    const Result declined = run({"selection", "refresh", file});
    EXPECT_EQ(1, declined.status);
    EXPECT_NE(std::string::npos, declined.err.find("Обновить данные выборки?"));
    // Declined: the first item still has its width from before the resize.
    EXPECT_FLOAT_EQ(1100.0f, load()->Item(0).Width);

    ASSERT_EQ(0, run({"selection", "refresh", file, "--yes"}).status);
    const auto selection = load();
    // After refresh the first item has the new size but is still excluded. The second item, whose
    // position is gone from the order, stays in the selection with its old width.
    EXPECT_FLOAT_EQ(900.0f, selection->Item(0).Width);
    EXPECT_FLOAT_EQ(700.0f, selection->Item(0).Height);
    EXPECT_FALSE(selection->Item(0).Included);
    EXPECT_FLOAT_EQ(1200.0f, selection->Item(1).Width);
}

// Lists the materials of the included items from the demo flat order, at catalog prices. Excluding
// every item leaves the list empty.
TEST_F(CmdSelectionOrders, MatListOfTheIncludedItems) {
    const std::string flat = inst.Orders() + "/flat.kfo370";
    fs::copy_file(std::string(KVF_SOURCE_DIR) + "/data/demo/orders/flat.kfo370", flat);
    ASSERT_EQ(0, run({"selection", "add", file, flat, "--create", "1"}).status);

    const Result all = run({"selection", "matlist", file});
    ASSERT_EQ(0, all.status) << all.err;
    std::vector<nlohmann::json> lines;
    std::istringstream in(all.out);
    // The output holds one JSON object per line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_FALSE(lines.empty());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].dump());
        if (i > 0) {
            // Lines must be sorted by ID, compared as strings.
            EXPECT_LE(lines[i - 1]["ID"].get<std::string>(), lines[i]["ID"].get<std::string>());
        }
        const double quantity = lines[i]["Quantity"].get<double>();
        const double price = std::stod(lines[i]["Price"].get<std::string>());
        // Quantity is a number, while Price and Cost are strings. Cost must equal Quantity times
        // Price to within 0.01.
        EXPECT_NEAR(quantity * price, std::stod(lines[i]["Cost"].get<std::string>()), 0.01);
    }

    auto selection = load();
    // With every item excluded, matlist still succeeds but prints nothing.
    for (auto& item : selection->Items)
        item->Included = false;
    ScriptedPrompter quiet;
    ASSERT_TRUE(selection->SaveToFile(file, quiet));
    const Result none = run({"selection", "matlist", file});
    EXPECT_EQ(0, none.status) << none.err;
    EXPECT_EQ("", none.out);
}

} // namespace
} // namespace kvf::cli
