// A change of a shared file that another program holds: kvf says on its error
// stream, after a second, which file it waits for, and finishes its work once
// the other program lets go.

#include "kvf_at_once.h"
#include "model/order_selection.h"
#include "registry_install.h"
#include "support/file_holder.h"

#include <gtest/gtest.h>

namespace kvf::cli {
namespace {

TEST(SeatsWaitLineTest, KvfWaitsForAHeldFileAndSaysSo) {
    RegistryInstall inst;
    const std::string order = inst.WriteOrder(inst.Orders() + "/a.kfo370", "A-1");
    const std::string selection = inst.home.Path("srv/Selection/sel.kfs370");
    {
        TkvfOrderSelection empty;
        ScriptedPrompter quiet;
        ASSERT_TRUE(empty.SaveToFile(selection, quiet));
    }
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> command;
    } cases[] = {
        {"registry file",
         inst.home.RegistryFile(),
         {"config", "add", "Склад", "--catalog", inst.home.Path("cat"), "--server", inst.home.Path("srv"),
          "--reports", inst.home.Path("rep")}},
        {"settings file",
         inst.home.Path("cat/KVFurniture.ini"),
         {"settings", "set", "Firm", "Name", "Двери"}},
        {"selection file", selection, {"selection", "add", selection, order}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out = inst.home.Path("wait.out");
        const std::string err = inst.home.Path("wait.err");
        KvfRun waited;
        {
            test::FileHolder holder(c.file, 2.5);
            waited = WaitForKvf(StartKvf(c.command, out, err), out, err);
        }
        EXPECT_EQ(0, waited.status) << waited.err;
        EXPECT_EQ("Ожидание другой программы: файл \"" + c.file + "\" занят, ждём его освобождения...\n",
                  waited.err);
    }
    EXPECT_NE(std::string::npos, run({"config", "list"}).out.find("  Склад\n"));
    EXPECT_NE(std::string::npos, ReadFileBytes(inst.home.Path("cat/KVFurniture.ini")).find("Name="));
}

} // namespace
} // namespace kvf::cli
