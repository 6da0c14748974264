// Eight `kvf selection add` programs add different orders to one selection
// file at the same moment, twenty rounds: every order is there once.

#include "kvf_at_once.h"
#include "model/order_selection.h"
#include "registry_install.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kvf::cli {
namespace {

constexpr int kRounds = 20;
constexpr int kWriters = 8;

TEST(SeatsSelectionTest, OrdersAddedAtOnceAreAllKept) {
    RegistryInstall inst;
    std::vector<std::string> orders;
    for (int writer = 0; writer < kWriters; ++writer) {
        const std::string no = "З-" + std::to_string(writer);
        orders.push_back(inst.WriteOrder(inst.Orders() + "/" + std::to_string(writer) + ".kfo370", no));
    }
    const std::string empty = inst.home.Path("srv/Selection/empty.kfs370");
    {
        TkvfOrderSelection selection;
        selection.SelNo = "В-1";
        ScriptedPrompter quiet;
        ASSERT_TRUE(selection.SaveToFile(empty, quiet));
    }
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string file = inst.home.Path("srv/Selection/" + std::to_string(round) + ".kfs370");
        std::filesystem::copy_file(empty, file);
        std::vector<std::vector<std::string>> commands;
        for (const std::string& order : orders)
            commands.push_back({"selection", "add", file, order});
        for (const KvfRun& r : RunKvfAtOnce(commands, inst.home.Root()))
            ASSERT_EQ(0, r.status) << r.err;
        TkvfOrderSelection selection;
        ScriptedPrompter quiet;
        bool converted = false;
        ASSERT_TRUE(selection.LoadFromFile(file, converted, quiet));
        std::map<std::string, int> items;
        for (int i = 0; i < selection.Count(); ++i)
            ++items[selection.Item(i).OrderNo];
        std::map<std::string, int> expected;
        for (int writer = 0; writer < kWriters; ++writer)
            expected["З-" + std::to_string(writer)] = 1;
        ASSERT_EQ(expected, items);
    }
}

} // namespace
} // namespace kvf::cli
