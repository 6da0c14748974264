// `kvf registry moved` and `kvf registry restore`: the archive and recycled
// folders listed from their files, orders brought back under a free name and
// registered, a refused one left in place, and two programs restoring into the
// same names at once.

#include "kvf_at_once.h"
#include "registry_install.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>

namespace kvf::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Fixture for the restore tests: each test gets its own RegistryInstall. The two helpers build
// paths under srv/Recycled and srv/Archive of the installation's temporary home, which are the
// folders that `registry moved` lists and `registry restore` takes files from.
class RestoreOrderCommand : public ::testing::Test {
protected:
    RegistryInstall inst;

    // Files in these folders carry the .kfo extension. The test below expects an order deleted
    // from a1.kfo370 to turn up here as a1.kfo.
    std::string Recycled(const std::string& name) const { return inst.home.Path("srv/Recycled/" + name); }
    std::string Archive(const std::string& name) const { return inst.home.Path("srv/Archive/" + name); }
};

// Deletes A-1 into the recycled folder and archives B-2, then lists both folders. It then restores
// A-1 while another order holds its old name, so the restore has to pick a free name.
TEST_F(RestoreOrderCommand, ListsMovedOrdersAndRestoresOneUnderAFreeName) {
    const std::string a1 = inst.WriteOrder(inst.Orders() + "/a1.kfo370", "A-1", "Петров");
    const std::string b2 = inst.WriteOrder(inst.Orders() + "/b2.kfo370", "B-2");
    ASSERT_EQ(0, run({"registry", "add", a1, b2}).status);
    ASSERT_EQ(0, run({"registry", "delete", "--yes", "A-1"}).status);
    ASSERT_EQ(0, run({"registry", "archive", "--yes", "B-2"}).status);
    // This file is not an order, yet listing must still report it, with an Error field in place of
    // the order fields and without failing the command.
    WriteFileAtomic(Recycled("broken.kfo"), "not an order");

    const Result recycled = run({"registry", "moved", "recycled"});
    ASSERT_EQ(0, recycled.status) << recycled.err;
    // JsonLines gives one JSON object per output line. The test expects a1.kfo before broken.kfo.
    const std::vector<Json> listed = JsonLines(recycled.out);
    ASSERT_EQ(2u, listed.size());
    EXPECT_EQ(Recycled("a1.kfo"), listed[0]["File"]);
    EXPECT_EQ("A-1", listed[0]["No"]);
    EXPECT_EQ("Петров", listed[0]["Customer"]);
    EXPECT_TRUE(listed[0]["RegDate"].is_number());
    EXPECT_EQ(Recycled("broken.kfo"), listed[1]["File"]);
    // A position of 0 means the error text must start with the order load message, not merely
    // contain it.
    EXPECT_EQ(0u, listed[1]["Error"].get<std::string>().find("Ошибка загрузки заказа!")) << listed[1];
    const Result archive = run({"registry", "moved", "archive"});
    ASSERT_EQ(1u, JsonLines(archive.out).size());
    EXPECT_EQ(Archive("b2.kfo"), JsonLines(archive.out)[0]["File"]);
    // "orders" is not one of the folder names that `moved` accepts, so the command must fail.
    EXPECT_NE(0, run({"registry", "moved", "orders"}).status);

    // Another order took the name meanwhile.
    inst.WriteOrder(a1, "C-3");
    // a1.kfo370 now holds order C-3, so the restored file must not replace it. It comes back as
    // a1~1.kfo370, and the recycled copy is moved away.
    const Result restored = run({"registry", "restore", Recycled("a1.kfo")});
    ASSERT_EQ(0, restored.status) << restored.err;
    EXPECT_EQ(
        (std::vector<Json>{{{"File", Recycled("a1.kfo")}, {"Restored", inst.Orders() + "/a1~1.kfo370"}}}),
        JsonLines(restored.out));
    EXPECT_FALSE(fs::exists(Recycled("a1.kfo")));
    // Only A-1 is registered here: B-2 stays in the archive, and C-3 was written to disk but never
    // added.
    const std::vector<Json> rows = RegistryList();
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("A-1", rows[0]["No"]);
    // A file inside the orders folder is registered as % followed by its upper-cased name,
    // including the ~1 suffix that the restore chose.
    EXPECT_EQ("%A1~1.KFO370", rows[0]["OrderFile"]);
}

// Restoring B-2 while another file is registered under the same number is refused with status 1.
// Nothing goes to stdout, the archived file stays where it is, and no copy appears in the orders
// folder.
TEST_F(RestoreOrderCommand, ANumberAlreadyRegisteredLeavesTheFileInTheArchive) {
    const std::string b2 = inst.WriteOrder(inst.Orders() + "/b2.kfo370", "B-2");
    ASSERT_EQ(0, run({"registry", "add", b2}).status);
    ASSERT_EQ(0, run({"registry", "archive", "--yes", "B-2"}).status);
    const std::string other = inst.WriteOrder(inst.Orders() + "/other.kfo370", "B-2");
    ASSERT_EQ(0, run({"registry", "add", other}).status);

    const Result refused = run({"registry", "restore", Archive("b2.kfo")});
    EXPECT_EQ(1, refused.status);
    EXPECT_EQ("", refused.out);
    EXPECT_NE(std::string::npos, refused.err.find("Загружаемый заказ № B-2 уже существует")) << refused.err;
    EXPECT_TRUE(fs::exists(Archive("b2.kfo")));
    EXPECT_FALSE(fs::exists(inst.Orders() + "/b2.kfo370"));
    // The registry still holds only the row added from other.kfo370.
    ASSERT_EQ(1u, RegistryList().size());
}

// Two processes restore, at the same moment, files of the same names from the two folders. Each
// name in the orders folder must be claimed by exactly one of them, with no file replaced.
TEST_F(RestoreOrderCommand, TwoProgramsRestoringIntoTheSameNamesReplaceNoFile) {
    // The recycled and the archive folder hold files of the same names: both
    // programs claim the same names in the orders folder at once.
    std::vector<std::string> commands[2] = {{"registry", "restore"}, {"registry", "restore"}};
    // Program 0 takes o0.kfo..o49.kfo from the recycled folder and program 1 the same names from
    // the archive. Their numbers "0-i" and "1-i" differ, so all 100 can be registered.
    for (int program = 0; program < 2; ++program) {
        for (int i = 0; i < 50; ++i) {
            const std::string name = "o" + std::to_string(i) + ".kfo";
            const std::string file = program == 0 ? Recycled(name) : Archive(name);
            inst.WriteOrder(file, std::to_string(program) + "-" + std::to_string(i));
            commands[program].push_back(file);
        }
    }
    // RunKvfAtOnce starts both command lines together in the home root. Each of them must exit
    // with 0.
    for (const KvfRun& r : RunKvfAtOnce({commands[0], commands[1]}, inst.home.Root()))
        EXPECT_EQ(0, r.status) << r.err;

    std::set<std::string> numbers;
    for (const Json& row : RegistryList())
        numbers.insert(row["No"].get<std::string>());
    // One hundred distinct numbers means no registration was lost to the race.
    EXPECT_EQ(100u, numbers.size());
    std::set<std::string> restored;
    for (const auto& entry : fs::directory_iterator(inst.Orders()))
        restored.insert(entry.path().filename().string());
    // For each i, one program must get oN.kfo370 and the other oN~1.kfo370. A restore that
    // overwrote the other program's file would leave fewer than 100 names.
    EXPECT_EQ(100u, restored.size());
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(1u, restored.count("o" + std::to_string(i) + ".kfo370"));
        EXPECT_EQ(1u, restored.count("o" + std::to_string(i) + "~1.kfo370"));
    }
    // Each source file was moved out, so both folders end up empty.
    EXPECT_TRUE(fs::is_empty(inst.home.Path("srv/Recycled")));
    EXPECT_TRUE(fs::is_empty(inst.home.Path("srv/Archive")));
}

} // namespace
} // namespace kvf::cli
