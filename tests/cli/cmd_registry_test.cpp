// `kvf registry`: registering, listing, refreshing, deleting, archiving and
// clearing through the command line, and two programs registering at once.

#include "registry_install.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace kvf::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Fixture for the registry command tests: a fresh RegistryInstall per test, whose orders folder
// and temporary home the tests write into.
class CmdRegistry : public ::testing::Test {
protected:
    RegistryInstall inst;
};

// Registers four files at once. "аб-1" differs from "АБ-1" only in case, so it counts as the same
// number and is refused. An order with an empty number is refused too.
TEST_F(CmdRegistry, RegistersOnceWhateverTheCaseOfTheNumber) {
    const std::string a1 = inst.WriteOrder(inst.Orders() + "/a1.kfo370", "АБ-1", "Петров");
    const std::string elsewhere = inst.WriteOrder(inst.home.Path("elsewhere/b2.kfo370"), "B-2");
    const std::string sameNo = inst.WriteOrder(inst.home.Path("copy.kfo370"), "аб-1");
    const std::string noNumber = inst.WriteOrder(inst.home.Path("none.kfo370"), "");

    // The command goes through every file. It ends with status 1 because two were refused, yet the
    // other two are still registered.
    const Result added = run({"registry", "add", a1, elsewhere, sameNo, noNumber});
    EXPECT_EQ(1, added.status);
    EXPECT_NE(std::string::npos,
              added.err.find("Загружаемый заказ № аб-1 уже существует\nв реестре заказов, Вы можете только\n"
                             "обновить данные!"))
        << added.err;
    EXPECT_NE(std::string::npos, added.err.find("Загружаемый заказ не имеет номера!")) << added.err;

    const std::vector<Json> rows = RegistryList();
    // B-2 sorts before АБ-1 here.
    ASSERT_EQ(2u, rows.size());
    // The primary order: by number.
    EXPECT_EQ("B-2", rows[0]["No"]);
    EXPECT_EQ("АБ-1", rows[1]["No"]);
    const Json& row = rows[1];
    EXPECT_EQ(46000.0, row["RegDate"]);
    EXPECT_EQ("Петров", row["Customer"]);
    EXPECT_EQ("Дача", row["Object"]);
    EXPECT_EQ("Лесная, 5", row["Address"]);
    EXPECT_EQ("123-45-67", row["Phone"]);
    // Cost is given as a string with four decimals.
    EXPECT_EQ("0.0000", row["Cost"]);
    EXPECT_EQ(1, row["Currency"]);
    // A file inside the orders folder is stored as % plus its upper-cased name.
    EXPECT_EQ("%A1.KFO370", row["OrderFile"]);
    EXPECT_EQ("", row["Note"]);
    // A file outside the orders folder is stored as its full path, upper-cased and with
    // backslashes. This line builds the same form from the path that the test wrote.
    std::string full = AnsiUpperCase(elsewhere);
    std::replace(full.begin(), full.end(), '/', '\\');
    EXPECT_EQ(full, rows[0]["OrderFile"]);
}

// Refresh rereads the file while its number is unchanged. It refuses when the number in the file
// has changed or the file is gone, and it fails for a number that is not registered.
TEST_F(CmdRegistry, RefreshTakesTheFileUnlessItsNumberChanged) {
    const std::string file = inst.WriteOrder(inst.Orders() + "/r.kfo370", "R-1", "Старый");
    ASSERT_EQ(0, run({"registry", "add", file}).status);

    inst.WriteOrder(file, "R-1", "Новый");
    const Result refreshed = run({"registry", "refresh", "R-1"});
    EXPECT_EQ(0, refreshed.status) << refreshed.err;
    EXPECT_EQ("Новый", RegistryList()[0]["Customer"]);

    // With the number in the file changed to R-2, refresh fails and the row keeps the customer
    // from the last successful refresh.
    inst.WriteOrder(file, "R-2", "Третий");
    const Result renumbered = run({"registry", "refresh", "R-1"});
    EXPECT_EQ(1, renumbered.status);
    EXPECT_NE(
        std::string::npos,
        renumbered.err.find("Изменился номер заказ, обновить данные невозможно!\nПеререгистрируйте заказ."));
    EXPECT_EQ("Новый", RegistryList()[0]["Customer"]);

    // With the file removed, the message names the order number and then the missing file.
    fs::remove(file);
    const Result missing = run({"registry", "refresh", "R-1"});
    EXPECT_EQ(1, missing.status);
    EXPECT_NE(std::string::npos, missing.err.find("Невозможно найти файл заказа № R-1!\nФайл: "))
        << missing.err;
    EXPECT_EQ(1, run({"registry", "refresh", "NOPE"}).status);
}

// Deletion moves files into srv/Recycled and archiving moves them into srv/Archive. The tests
// cover the name clean-up, name clashes, the confirmation question, a missing file and the
// MoveToRecycled setting.
TEST_F(CmdRegistry, DeleteAndArchiveMoveTheFiles) {
    // The dot inside "5.2" is not the extension. The tests below expect this file to be moved as
    // "Заказ 5_2.kfo".
    const std::string dotted = inst.WriteOrder(inst.Orders() + "/Заказ 5.2.kfo370", "5.2");
    const std::string plain = inst.WriteOrder(inst.Orders() + "/plain.kfo370", "P-1");
    const std::string kept = inst.WriteOrder(inst.Orders() + "/kept.kfo370", "K-1");
    const std::string gone = inst.WriteOrder(inst.Orders() + "/gone.kfo370", "G-1");
    ASSERT_EQ(0, run({"registry", "add", dotted, plain, kept, gone}).status);
    // The recycled folder holds a file of the cleaned name already.
    fs::create_directories(inst.home.Path("srv/Recycled"));
    // With this file already in place, the deleted order has to take the ~1 name, and the older
    // file must survive untouched.
    WriteFileAtomic(inst.home.Path("srv/Recycled/Заказ 5_2.kfo"), "older");

    // Without --yes the question is answered Cancel: nothing happens.
    const Result declined = run({"registry", "delete", "5.2"});
    // Status 1, the question on stderr and all four rows still present show that nothing was
    // deleted.
    EXPECT_EQ(1, declined.status);
    EXPECT_NE(std::string::npos, declined.err.find("Удалить заказ?"));
    EXPECT_EQ(4u, RegistryList().size());
    // An unknown number deletes nothing.
    EXPECT_EQ(1, run({"registry", "delete", "5.2", "X-9", "--yes"}).status);
    // One unknown number among the arguments fails the whole command, so 5.2 is not deleted
    // either.
    EXPECT_EQ(4u, RegistryList().size());

    const Result deleted = run({"registry", "delete", "5.2", "--yes"});
    EXPECT_EQ(0, deleted.status) << deleted.err;
    EXPECT_FALSE(fs::exists(dotted));
    // The pre-existing file still holds its bytes, and the deleted order went to the ~1 name
    // beside it.
    EXPECT_EQ("older", ReadFileBytes(inst.home.Path("srv/Recycled/Заказ 5_2.kfo")));
    EXPECT_TRUE(fs::exists(inst.home.Path("srv/Recycled/Заказ 5_2~1.kfo")));

    fs::remove(gone);
    // G-1's file was removed beforehand. Archiving still succeeds with status 0, moves P-1 and
    // only reports the missing file for G-1 on stderr.
    const Result archived = run({"registry", "archive", "P-1", "G-1", "--yes"});
    EXPECT_EQ(0, archived.status) << archived.err;
    // The archived copy also ends in .kfo, like the recycled one.
    EXPECT_TRUE(fs::exists(inst.home.Path("srv/Archive/plain.kfo")));
    EXPECT_NE(std::string::npos,
              archived.err.find("Заказ не был помещен в архив,\nт.к. не найден соответствующий ему файл:\n"));

    // With MoveToRecycled off the file stays where it is.
    ASSERT_EQ(0, run({"settings", "set", "Registry", "MoveToRecycled", "0"}).status);
    // With the setting at 0, deleting removes only the registry row and leaves the file in the
    // orders folder.
    EXPECT_EQ(0, run({"registry", "delete", "K-1", "--yes"}).status);
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(RegistryList().empty());
}

// Clear needs --yes. Without it the command fails and the row remains; with it every row goes, but
// the order file itself is left on disk.
TEST_F(CmdRegistry, ClearLeavesTheFiles) {
    const std::string file = inst.WriteOrder(inst.Orders() + "/c.kfo370", "C-1");
    ASSERT_EQ(0, run({"registry", "add", file}).status);
    EXPECT_EQ(1, run({"registry", "clear"}).status);
    EXPECT_EQ(1u, RegistryList().size());
    EXPECT_EQ(0, run({"registry", "clear", "--yes"}).status);
    EXPECT_TRUE(RegistryList().empty());
    EXPECT_TRUE(fs::exists(file));
}

// Two processes register 200 orders each into a registry that neither has created yet. All 400
// rows must be there afterwards.
TEST_F(CmdRegistry, TwoProgramsRegisteringAtOnceLoseNoRow) {
    // Each program gets 200 files of its own; both start on a registry not made yet.
    std::string lists[2];
    for (int program = 0; program < 2; ++program) {
        for (int i = 0; i < 200; ++i) {
            const std::string no = std::to_string(program) + "-" + std::to_string(i);
            // Each path is wrapped in single quotes, because the list is pasted into a shell
            // command line.
            lists[program] += " '" + inst.WriteOrder(inst.Orders() + "/o" + no + ".kfo370", no) + "'";
        }
    }
    // The registry folder is emptied and recreated, so both processes start with no registry
    // database in it.
    fs::remove_all(inst.home.Path("srv/Registry"));
    fs::create_directories(inst.home.Path("srv/Registry"));
    const std::string kvf = KVF_CLI;
    // Both processes run in the background of one shell, which waits for both. The shell exits
    // with 0 only if both of them exit with 0.
    const std::string command = "'" + kvf + "' registry add" + lists[0] + " & first=$!; '" + kvf +
                                "' registry add" + lists[1] + " & second=$!; wait $first && wait $second";
    ASSERT_EQ(0, std::system(command.c_str()));

    std::multiset<std::string> numbers;
    for (const Json& row : RegistryList())
        numbers.insert(row["No"].get<std::string>());
    // A multiset keeps duplicates, so 400 here together with a count of 1 per number means no row
    // was lost or doubled.
    EXPECT_EQ(400u, numbers.size());
    for (int program = 0; program < 2; ++program)
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(1u, numbers.count(std::to_string(program) + "-" + std::to_string(i)));
}

// Two processes each delete 100 orders whose files end up under the same names in the recycled
// folder. No file may be lost or overwritten.
TEST_F(CmdRegistry, TwoProgramsDeletingAtOnceLoseNoFile) {
    // Each program deletes 100 orders whose files clean to the same names as
    // the other's, so both claim the same names in the recycled folder at once.
    std::vector<std::string> files;
    std::string numbers[2];
    for (int program = 0; program < 2; ++program) {
        for (int i = 0; i < 100; ++i) {
            const std::string no = std::to_string(program) + "-" + std::to_string(i);
            files.push_back(inst.WriteOrder(
                inst.Orders() + "/o" + std::to_string(i) + (program ? ".kfo" : ".kfo370"), no));
            numbers[program] += " " + no;
        }
    }
    std::vector<std::string> add = {"registry", "add"};
    add.insert(add.end(), files.begin(), files.end());
    // All 200 orders are registered by a single run first, so only the deletions race.
    ASSERT_EQ(0, run(add).status);
    const std::string kvf = KVF_CLI;
    const std::string command = "'" + kvf + "' registry delete --yes" + numbers[0] + " & first=$!; '" + kvf +
                                "' registry delete --yes" + numbers[1] +
                                " & second=$!; wait $first && wait $second";
    ASSERT_EQ(0, std::system(command.c_str()));

    EXPECT_TRUE(RegistryList().empty());
    std::set<std::string> recycled;
    for (const auto& entry : fs::directory_iterator(inst.home.Path("srv/Recycled")))
        recycled.insert(entry.path().filename().string());
    // Each name must appear exactly once as oN.kfo and once as oN~1.kfo, which makes 200 files. An
    // overwrite would leave fewer.
    EXPECT_EQ(200u, recycled.size());
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(1u, recycled.count("o" + std::to_string(i) + ".kfo"));
        EXPECT_EQ(1u, recycled.count("o" + std::to_string(i) + "~1.kfo"));
    }
    for (const std::string& file : files)
        EXPECT_FALSE(fs::exists(file));
}

} // namespace
} // namespace kvf::cli
