// `kvf catalog push/pull` and `kvf registry push/pull` against the run's
// PostgreSQL server: what goes up comes back row for row, in order; a push
// over a catalog replaces it at once; a server out of reach writes nothing.

#include "base/error.h"
#include "catalog/database.h"
#include "kvf_at_once.h"
#include "registry_install.h"
#include "run_kvf.h"
#include "support/postgres_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvf::cli {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<Value>>;

// Every table of a database file with its rows in stored order.
std::map<std::string, Rows> tablesOf(DatabaseKind kind, const std::string& folder) {
    // Opens the database kept in `folder` and keys each table by name in a std::map, so two reads
    // compare equal whatever order TableNames lists the tables in.
    Database db("read", kind);
    db.Open(folder, false);
    std::map<std::string, Rows> tables;
    for (const std::string& table : db.TableNames()) {
        // Ordering by rowid returns rows in stored order, so the comparison also checks that push
        // and pull keep the order of the rows, not just the same set of rows.
        Statement st(db, "SELECT * FROM " + QuoteIdentifier(table) + " ORDER BY rowid");
        // operator[] makes the entry before any row is read, so an empty table still appears with
        // zero rows and counts in the size check of expectSameTables.
        Rows& rows = tables[table];
        while (st.Step()) {
            // Each step appends one empty row and then fills it with every column, left to right.
            rows.emplace_back();
            for (int i = 0; i < st.ColumnCount(); ++i)
                rows.back().push_back(st.Column(i));
        }
    }
    return tables;
}

// Compares the number of tables first, then each expected table by name and rows; the ASSERTs
// return from this function at the first missing table, before at() could throw.
void expectSameTables(const std::map<std::string, Rows>& expected,
                      const std::map<std::string, Rows>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (const auto& [table, rows] : expected) {
        // Names the table in any failure reported below.
        SCOPED_TRACE(table);
        ASSERT_EQ(1u, actual.count(table));
        EXPECT_EQ(rows, actual.at(table));
    }
}

// Each test gets its own fixture object, so pulled copies and outputs go into a temporary folder
// of that test alone.
class PostgresServerCopy : public test::PostgresTest {
protected:
    test::TempFolder folder{"kvf-pgcopy"};
    std::string dir(const std::string& name) const { return folder.File(name); }
};

TEST_F(PostgresServerCopy, TheDemoCatalogComesBackRowForRow) {
    const Result pushed = run({"catalog", "push", KVF_DEMO_CATALOG_DIR, "--database", db->Url()});
    ASSERT_EQ(0, pushed.status) << pushed.err;
    // The push output must hold a line naming FrnSet in this form, two spaces in front and a colon
    // after.
    EXPECT_NE(std::string::npos, pushed.out.find("  FrnSet: ")) << pushed.out;
    // pull takes the URL first and the target folder second, while push takes the folder and then
    // --database.
    const Result pulled = run({"catalog", "pull", db->Url(), dir("back")});
    ASSERT_EQ(0, pulled.status) << pulled.err;
    expectSameTables(tablesOf(DatabaseKind::Catalog, KVF_DEMO_CATALOG_DIR),
                     tablesOf(DatabaseKind::Catalog, dir("back")));
    // Every entry of the pulled folder must be catalog.sqlite, so nothing else written while
    // pulling stays beside it.
    for (const auto& entry : fs::directory_iterator(dir("back")))
        EXPECT_EQ("catalog.sqlite", entry.path().filename()) << "no temporary file is left";

    // A second pull replaces the file.
    ASSERT_EQ(0, run({"catalog", "pull", db->Url(), dir("back")}).status);
    // Compared again after pulling over an existing file, so a replaced file must hold the same
    // rows, not extra ones.
    expectSameTables(tablesOf(DatabaseKind::Catalog, KVF_DEMO_CATALOG_DIR),
                     tablesOf(DatabaseKind::Catalog, dir("back")));
}

TEST_F(PostgresServerCopy, TheRegistryLosesNoRow) {
    RegistryInstall install;
    std::vector<std::string> words{"registry", "add"};
    // For i from 1 to 12, odd i gives Иванов and even i gives Петров, and positions follow i % 3 +
    // 1: i = 1 gives 2, i = 2 gives 3, i = 3 gives 1.
    for (int i = 1; i <= 12; ++i)
        words.push_back(install.WriteOrder(install.Orders() + "/o" + std::to_string(i) + ".kfo370",
                                           "R-" + std::to_string(i), i % 2 ? "Иванов" : "Петров", i % 3 + 1));
    ASSERT_EQ(0, run(words).status);
    const std::string registryDir = install.home.Path("srv/Registry");
    const Result pushed = run({"registry", "push", registryDir, "--database", db->Url()});
    ASSERT_EQ(0, pushed.status) << pushed.err;
    ASSERT_EQ(0, run({"registry", "pull", db->Url(), dir("registry")}).status);
    const auto expected = tablesOf(DatabaseKind::Registry, registryDir);
    expectSameTables(expected, tablesOf(DatabaseKind::Registry, dir("registry")));
    size_t rows = 0;
    for (const auto& [table, tableRows] : expected)
        rows += tableRows.size();
    // At least 12, not exactly 12, because the sum counts the rows of every table in the registry
    // file.
    EXPECT_GE(rows, 12u);
}

// The demo catalog with fewer rows in two tables: a reader who saw one
// table of each catalog would count a pair that belongs to neither.
TEST_F(PostgresServerCopy, APushOverACatalogIsSeenWholeOrNotAtAll) {
    // The copy differs from the demo catalog only in the rows deleted below.
    fs::copy(KVF_DEMO_CATALOG_DIR, dir("smaller"), fs::copy_options::recursive);
    {
        // Scoped so this handle is closed before the folder is pushed.
        Database smaller("smaller", DatabaseKind::Catalog);
        smaller.Open(dir("smaller"), false);
        // Rows are deleted from both tables, so both numbers of the count pair can differ from the
        // demo's.
        smaller.Exec("DELETE FROM \"Catalog\" WHERE rowid % 2 = 0");
        smaller.Exec("DELETE FROM \"FrnSet\" WHERE rowid % 3 = 0");
    }
    ASSERT_EQ(0, run({"catalog", "push", KVF_DEMO_CATALOG_DIR, "--database", db->Url()}).status);
    // One statement returns both counts as "<Catalog>/<FrnSet>", so the two numbers come from one
    // snapshot of the server.
    const std::string counts = "SELECT (SELECT count(*) FROM catalog.\"Catalog\")::text || '/' || "
                               "(SELECT count(*) FROM catalog.\"FrnSet\")::text";
    const std::string demo = db->Execute(counts);
    const auto demoTables = tablesOf(DatabaseKind::Catalog, KVF_DEMO_CATALOG_DIR);
    // The server's pair right after the demo push must equal the demo file's pair, so later checks
    // can compare plain strings.
    ASSERT_EQ(std::to_string(demoTables.at("Catalog").size()) + "/" +
                  std::to_string(demoTables.at("FrnSet").size()),
              demo);
    const auto smallTables = tablesOf(DatabaseKind::Catalog, dir("smaller"));
    const std::string small = std::to_string(smallTables.at("Catalog").size()) + "/" +
                              std::to_string(smallTables.at("FrnSet").size());

    // Pushed back and forth while this process keeps reading.
    std::vector<std::vector<std::string>> pushes;
    for (int i = 0; i < 3; ++i) {
        pushes.push_back({"catalog", "push", dir("smaller"), "--database", db->Url()});
        pushes.push_back({"catalog", "push", KVF_DEMO_CATALOG_DIR, "--database", db->Url()});
    }
    const std::string out = dir("out"), err = dir("err");
    std::set<std::string> seen;
    for (const auto& push : pushes) {
        const pid_t pid = StartKvf(push, out, err);
        int status = 0;
        // waitpid with WNOHANG returns 0 while the push still runs, so the counts are read as
        // often as the server answers until it ends.
        while (::waitpid(pid, &status, WNOHANG) == 0)
            seen.insert(db->Execute(counts));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFileBytes(err);
    }
    // One more read after the last push has ended.
    seen.insert(db->Execute(counts));
    for (const std::string& pair : seen)
        EXPECT_TRUE(pair == demo || pair == small) << pair << " is neither " << demo << " nor " << small;
    // The last push in the list is the demo catalog, so the final pair must be the demo's.
    EXPECT_EQ(demo, db->Execute(counts));
}

TEST_F(PostgresServerCopy, AServerOutOfReachWritesNothing) {
    // Port 1 on the local host, where the connection is expected to be refused.
    const std::string refused = "postgresql://postgres@127.0.0.1:1/kvf_test";
    const std::string noDatabase = test::RunningPostgres()->Url("no_such_database");
    struct Case {
        const char* name;
        std::vector<std::string> words;
        std::string mentioned; // in the message
    };
    // An empty `mentioned` always matches, because find("") returns 0, so that case checks only
    // the status and that nothing was written.
    const Case cases[] = {
        {"catalog push, nobody listens",
         {"catalog", "push", KVF_DEMO_CATALOG_DIR, "--database", refused},
         "127.0.0.1"},
        {"catalog pull, nobody listens", {"catalog", "pull", refused, dir("pulled")}, "127.0.0.1"},
        {"registry pull, no such database",
         {"registry", "pull", noDatabase, dir("pulled")},
         "no_such_database"},
        {"catalog push, not a URL",
         {"catalog", "push", KVF_DEMO_CATALOG_DIR, "--database", "postgresql://x:y:z"},
         ""},
        {"catalog push, a folder without a catalog",
         {"catalog", "push", folder.Path().string(), "--database", db->Url()},
         "catalog.sqlite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = run(c.words);
        EXPECT_EQ(1, r.status);
        EXPECT_NE(std::string::npos, r.err.find(c.mentioned)) << r.err;
        // No failing command may create the pull target, not even as an empty folder.
        EXPECT_FALSE(fs::exists(dir("pulled")));
    }
    // No table exists in the catalog schema after all the failed pushes, including the push from a
    // folder without catalog.sqlite.
    EXPECT_EQ("0", db->Execute("SELECT count(*) FROM pg_tables WHERE schemaname = 'catalog'"));
}

} // namespace
} // namespace kvf::cli
