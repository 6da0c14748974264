// `kvf registry`: a file is named by at most one row, also when two programs
// register it at the same moment, and `list --check` finds the rows that do not
// describe their file.

#include "registry_install.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>

namespace kvf::cli {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class RegistryMatchesFilesCli : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so every test starts with a fresh install.
    RegistryInstall inst;
};

TEST_F(RegistryMatchesFilesCli, AddingAFileARowNamesUpdatesThatRow) {
    // The file is registered as A-1, and then the same path is overwritten with number A-2 and a
    // new customer.
    const std::string file = inst.WriteOrder(inst.Orders() + "/a.kfo370", "A-1", "Старый");
    ASSERT_EQ(0, run({"registry", "add", file}).status);
    inst.WriteOrder(file, "A-2", "Новый");

    // Adding a path that a row already names succeeds and updates that row; the message still
    // names the old number.
    const Result again = run({"registry", "add", file});
    EXPECT_EQ(0, again.status) << again.err;
    EXPECT_NE(std::string::npos,
              again.err.find("Файл заказа " + file +
                             " уже записан в реестре (заказ № A-1).\nЗапись обновлена по файлу."))
        << again.err;
    const std::vector<Json> rows = RegistryList();
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("A-2", rows[0]["No"]);
    EXPECT_EQ("Новый", rows[0]["Customer"]);
    // The stored name is the file name in upper case behind a %, not the full path.
    EXPECT_EQ("%A.KFO370", rows[0]["OrderFile"]);
}

TEST_F(RegistryMatchesFilesCli, CheckReportsRowsWhoseFileIsGoneOrHoldsAnotherNumber) {
    const std::string good = inst.WriteOrder(inst.Orders() + "/good.kfo370", "G-1");
    const std::string gone = inst.WriteOrder(inst.Orders() + "/gone.kfo370", "M-1");
    const std::string other = inst.WriteOrder(inst.Orders() + "/other.kfo370", "O-1");
    ASSERT_EQ(0, run({"registry", "add", good, gone, other}).status);
    // One row loses its file, another's file now holds a different number, and `good` still
    // matches its row.
    fs::remove(gone);
    inst.WriteOrder(other, "O-2", "Другой");

    const Result found = run({"registry", "list", "--check"});
    // Status 1 while mismatches exist, with one JSON line for each bad row: M-1 first, then O-1.
    EXPECT_EQ(1, found.status);
    const std::vector<Json> lines = JsonLines(found.out);
    ASSERT_EQ(2u, lines.size()) << found.out;
    EXPECT_EQ("M-1", lines[0]["No"]);
    EXPECT_EQ("missing", lines[0]["Problem"]);
    EXPECT_EQ("%GONE.KFO370", lines[0]["OrderFile"]);
    EXPECT_EQ("O-1", lines[1]["No"]);
    EXPECT_EQ("other-number", lines[1]["Problem"]);
    // For other-number, FileNo gives the number that the file now holds.
    EXPECT_EQ("O-2", lines[1]["FileNo"]);
    EXPECT_NE(std::string::npos, found.err.find("Записи реестра, не соответствующие файлам заказов (2):"))
        << found.err;
    // Without --yes the offers are declined: nothing changes.
    EXPECT_EQ(3u, RegistryList().size());

    // With --yes the offers are accepted: the row of the missing file goes, and O-1's row takes
    // O-2 from its file.
    const Result fixed = run({"registry", "list", "--check", "--yes"});
    EXPECT_EQ(0, fixed.status) << fixed.err;
    std::map<std::string, std::string> rows;
    for (const Json& row : RegistryList())
        rows[row["No"]] = row["OrderFile"];
    EXPECT_EQ((std::map<std::string, std::string>{{"G-1", "%GOOD.KFO370"}, {"O-2", "%OTHER.KFO370"}}), rows);

    // A second check finds nothing: status 0 and no JSON output.
    const Result clean = run({"registry", "list", "--check"});
    EXPECT_EQ(0, clean.status) << clean.err;
    EXPECT_EQ("", clean.out);
    EXPECT_NE(std::string::npos, clean.err.find("Все записи реестра соответствуют файлам заказов."));
}

TEST_F(RegistryMatchesFilesCli, TwoProgramsRegisteringTheSameFilesAtOnceWriteOneRowEach) {
    // Both programs register the same 40 files at the same moment, five times over.
    std::string files;
    for (int i = 0; i < 40; ++i)
        files +=
            " '" +
            inst.WriteOrder(inst.Orders() + "/s" + std::to_string(i) + ".kfo370", "S-" + std::to_string(i)) +
            "'";
    const std::string kvf = KVF_CLI;
    const std::string add = "'" + kvf + "' registry add" + files + " 2>/dev/null";
    // Both adds run in the background and each is waited for; the shell returns 0 only if both
    // exit with 0, and their messages are discarded.
    const std::string command = add + " & first=$!; " + add + " & second=$!; wait $first && wait $second";
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // Each round starts from an empty registry, so the counts below come from that round's two
        // adds alone.
        ASSERT_EQ(0, run({"registry", "clear", "--yes"}).status);
        ASSERT_EQ(0, std::system(command.c_str()));
        std::map<std::string, int> named;
        for (const Json& row : RegistryList())
            ++named[row["OrderFile"].get<std::string>()];
        // Exactly 40 distinct files, each counted once: no file is left out and none is named by
        // two rows.
        EXPECT_EQ(40u, named.size());
        for (const auto& [file, count] : named)
            EXPECT_EQ(1, count) << file;
    }
}

} // namespace
} // namespace kvf::cli
