/*
 * These tests check WatchRegistry on two connections to one registry folder: the viewer, which
 * holds the watch, and the writer. Changed returns true once for one or more commits made since
 * the last call, on either connection. It returns false when nothing was committed, including
 * after reads or a rolled-back change. While the writer holds an exclusive lock it answers at once
 * instead of waiting, and it reports the commit after the lock ends.
 */
#include "registry/registry_change_watch.h"

#include "catalog/database.h"
#include "registry/order_registry.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>

namespace kvf {
namespace {

// Two programs' connections to one registry; the watch is the viewer's.
class SeatsRegistryChangeWatch : public test::TempFolderTest {
protected:
    SeatsRegistryChangeWatch() {
        OpenRegistryDatabase(viewer, dir.string());
        OpenRegistryDatabase(writer, dir.string());
        // The watch starts only after both connections are open, so the first rows the tests add
        // are what it reports.
        watch = WatchRegistry(viewer);
    }

    static void addRow(Database& db, const std::string& no) {
        // The number is spliced into the SQL text, so the tests pass only plain numbers.
        db.Exec("INSERT INTO OrderLst (No, RegDate) VALUES ('" + no + "', 45000)");
    }

    Database viewer{"viewer", DatabaseKind::Registry};
    Database writer{"writer", DatabaseKind::Registry};
    std::unique_ptr<RegistryChangeWatch> watch;
};

TEST_F(SeatsRegistryChangeWatch, TellsEveryCommitOnce) {
    addRow(writer, "1");
    EXPECT_TRUE(watch->Changed()) << "another program's commit";
    EXPECT_FALSE(watch->Changed()) << "told once";
    addRow(viewer, "2");
    EXPECT_TRUE(watch->Changed()) << "a commit through the viewer's own connection";
    addRow(writer, "3");
    addRow(writer, "4");
    EXPECT_TRUE(watch->Changed()) << "two commits between two questions";
    EXPECT_FALSE(watch->Changed());
}

TEST_F(SeatsRegistryChangeWatch, QuietWhileNothingIsCommitted) {
    addRow(writer, "1");
    ASSERT_TRUE(watch->Changed());
    // Reading on either connection is not a commit.
    ReadRegistryRows(viewer);
    ReadRegistryRows(writer);
    // A delete that is rolled back leaves nothing to report.
    writer.Exec("BEGIN; DELETE FROM OrderLst; ROLLBACK;");
    EXPECT_FALSE(watch->Changed());
}

TEST_F(SeatsRegistryChangeWatch, NeverWaitsForALockedRegistry) {
    writer.Exec("BEGIN EXCLUSIVE; INSERT INTO OrderLst (No, RegDate) VALUES ('1', 45000);");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(watch->Changed());
    // Changed must return within half a second while the writer holds the lock.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    writer.Exec("COMMIT;");
    EXPECT_TRUE(watch->Changed()) << "the commit is told once the lock is gone";
}

} // namespace
} // namespace kvf
