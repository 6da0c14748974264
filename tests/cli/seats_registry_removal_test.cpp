// Deleting and archiving registry rows while other programs register the same
// files, and a removal killed at any instant: afterwards every row names a
// file in the orders folder, every file there has exactly one row, and every
// other file lies in the recycled (archive) folder without a row; no file is
// lost and none is in both places.

#include "catalog/database.h"
#include "kvf_at_once.h"
#include "registry/order_registry.h"
#include "registry_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <thread>

namespace kvf::cli {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class SeatsRegistryRemovalTest : public ::testing::Test {
protected:
    static constexpr int kFiles = 60;
    static constexpr int kRemoved = 50;

    std::string Recycled() const { return inst.home.Path("srv/Recycled"); }
    std::string Archive() const { return inst.home.Path("srv/Archive"); }
    // A kvf program started with its output in files named after `name`.
    pid_t Start(const std::vector<std::string>& words, const std::string& name) const {
        return StartKvf(words, inst.home.Path(name + ".out"), inst.home.Path(name + ".err"));
    }
    KvfRun Wait(pid_t pid, const std::string& name) const {
        return WaitForKvf(pid, inst.home.Path(name + ".out"), inst.home.Path(name + ".err"));
    }

    // A fresh round: kFiles order files "o<i>.kfo370" of numbers "S-<i>", all
    // registered. The first round writes and registers them; the others copy
    // what it made, which is quicker than writing and registering again.
    void StartRound() {
        const std::string database = inst.home.Path("srv/Registry/registry.sqlite");
        const std::string madeOrders = inst.home.Path("made/Orders");
        const std::string madeDatabase = inst.home.Path("made/registry.sqlite");
        for (const std::string& folder : {inst.Orders(), Recycled(), Archive()})
            fs::remove_all(folder);
        if (files.empty()) {
            fs::create_directories(inst.Orders());
            for (int i = 0; i < kFiles; ++i)
                files.push_back(
                    inst.WriteOrder(inst.Orders() + "/o" + std::to_string(i) + ".kfo370", Number(i)));
            std::vector<std::string> add = {"registry", "add"};
            add.insert(add.end(), files.begin(), files.end());
            ASSERT_EQ(0, run(add).status);
            fs::create_directories(madeOrders);
            fs::copy(inst.Orders(), madeOrders);
            fs::copy_file(database, madeDatabase);
            return;
        }
        fs::copy(madeOrders, inst.Orders());
        // A journal of a killed run would be played back onto the copy.
        fs::remove(database + "-journal");
        fs::copy_file(madeDatabase, database, fs::copy_options::overwrite_existing);
    }
    static std::string Number(int i) { return "S-" + std::to_string(i); }

    std::vector<std::string> Removal(const char* command) const {
        std::vector<std::string> words = {"registry", command, "--yes"};
        for (int i = 0; i < kRemoved; ++i)
            words.push_back(Number(i));
        return words;
    }

    // The rows as the database holds them, read without finishing any claim.
    std::vector<RegistryRow> StoredRows() const {
        Database db("PZDB_Registry", DatabaseKind::Registry);
        db.OpenFile(inst.home.Path("srv/Registry/registry.sqlite"));
        return ReadRegistryRows(db);
    }

    // Whether a killed removal left claims for the next program to finish.
    bool ClaimsLeft() const {
        Database db("PZDB_Registry", DatabaseKind::Registry);
        db.OpenFile(inst.home.Path("srv/Registry/registry.sqlite"));
        if (!db.HasTable("OrderLstRemoval"))
            return false;
        Statement st(db, "SELECT 1 FROM \"OrderLstRemoval\"");
        return st.Step();
    }

    // The file index of each file in `folder`: "o7.kfo370", "o7.kfo" and "o7~1.kfo" are file 7.
    static std::multimap<int, std::string> FilesIn(const std::string& folder) {
        std::multimap<int, std::string> found;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("o"))
                found.emplace(std::stoi(name.substr(1)), entry.path().string());
        }
        return found;
    }

    // Rows and files in step, nothing lost; the number of files moved into `moved`.
    size_t ExpectInStep(const std::string& moved) const {
        const std::multimap<int, std::string> inOrders = FilesIn(inst.Orders());
        const std::multimap<int, std::string> inMoved = FilesIn(moved);
        std::map<std::string, int> rowsOfFile;
        for (const RegistryRow& row : StoredRows()) {
            const std::string path = OrderFileOnDisk(inst.Orders(), row.OrderFile);
            EXPECT_TRUE(fs::is_regular_file(path)) << "row " << row.No << " names a missing file " << path;
            ++rowsOfFile[path];
        }
        for (int i = 0; i < kFiles; ++i) {
            SCOPED_TRACE("file " + std::to_string(i));
            const size_t here = inOrders.count(i);
            EXPECT_EQ(1u, here + inMoved.count(i))
                << "in the orders folder and in " << moved << " at once, or lost";
            if (here == 1) {
                EXPECT_EQ(1, rowsOfFile[inOrders.find(i)->second])
                    << "a file in the orders folder has one row";
            }
        }
        EXPECT_EQ(inOrders.size(), rowsOfFile.size());
        return inMoved.size();
    }

    RegistryInstall inst;
    std::vector<std::string> files;
};

TEST_F(SeatsRegistryRemovalTest, DeleteAgainstThreeAddsOfTheSameFiles) {
    std::vector<std::string> add = {"registry", "add"};
    int addsFindingAFileGone = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        StartRound();
        add.resize(2);
        add.insert(add.end(), files.begin(), files.end());
        std::vector<pid_t> programs = {Start(Removal("delete"), "delete")};
        for (int i = 0; i < 3; ++i)
            programs.push_back(Start(add, "add" + std::to_string(i)));
        const KvfRun removal = Wait(programs[0], "delete");
        EXPECT_EQ(0, removal.status) << removal.err;
        // An add that finds a file gone says so and ends with status 1.
        for (size_t i = 1; i < programs.size(); ++i) {
            const KvfRun added = Wait(programs[i], "add" + std::to_string(i - 1));
            EXPECT_TRUE(added.status == 0 || added.status == 1) << added.err;
            addsFindingAFileGone += added.status == 1 ? 1 : 0;
        }
        EXPECT_FALSE(ClaimsLeft());
        EXPECT_EQ(static_cast<size_t>(kRemoved), ExpectInStep(Recycled()));
    }
    std::cout << "adds that found a file gone: " << addsFindingAFileGone << " of 60\n";
}

// A removal killed at a random instant of its run; the next registry command finishes it.
TEST_F(SeatsRegistryRemovalTest, KilledRemovalsAreFinishedByTheNextCommand) {
    struct Case {
        const char* command;
        std::string folder;
    };
    const Case cases[] = {{"delete", Recycled()}, {"archive", Archive()}};
    std::mt19937 random(25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The instants worth a kill lie after the start-up, which a listing takes too.
        StartRound();
        const auto listStart = Clock::now();
        EXPECT_EQ(0, Wait(Start({"registry", "list"}, "list"), "list").status);
        const auto startUp = Clock::now() - listStart;
        const auto runStart = Clock::now();
        EXPECT_EQ(0, Wait(Start(Removal(c.command), c.command), c.command).status);
        const auto whole = Clock::now() - runStart;
        ExpectInStep(c.folder);
        // On a loaded machine the listing may take longer than the removal: the bounds are put in
        // order, since a distribution with its bounds reversed draws anything at all.
        const int64_t from = std::chrono::duration_cast<std::chrono::microseconds>(startUp).count() * 4 / 5;
        const int64_t to = std::chrono::duration_cast<std::chrono::microseconds>(whole).count() * 11 / 10;
        std::uniform_int_distribution<int64_t> instant(std::min(from, to), std::max(from, to));

        // Where the kills fell: [claims left][files moved: none, some, all].
        int fell[2][3] = {};
        for (int kill = 0; kill < 50; ++kill) {
            SCOPED_TRACE("kill " + std::to_string(kill));
            StartRound();
            const pid_t program = Start(Removal(c.command), c.command);
            std::this_thread::sleep_for(std::chrono::microseconds(instant(random)));
            KillKvf(program);
            const size_t moved = FilesIn(c.folder).size();
            ++fell[ClaimsLeft() ? 1 : 0][moved == 0 ? 0 : moved < static_cast<size_t>(kRemoved) ? 1 : 2];
            const Result next = run({"registry", "list"});
            EXPECT_EQ(0, next.status) << next.err;
            EXPECT_FALSE(ClaimsLeft());
            ExpectInStep(c.folder);
        }
        std::cout << c.command << " killed: before the claims " << fell[0][0] << ", claimed before a move "
                  << fell[1][0] << ", amid the moves " << fell[1][1] << ", after the moves " << fell[1][2]
                  << ", done " << fell[0][2] << "\n";
    }
}

} // namespace
} // namespace kvf::cli
