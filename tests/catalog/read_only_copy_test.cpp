/*
 * Tests read-only copies, taken either of the whole data module (TDM) or of one Table. A copy must
 * show the same rows, index, filter and lookup values as its original. It must also move its own
 * cursor, filter and order without touching the original, and refuse every edit. The rows it holds
 * stay as they were when it was taken, even after the original changes. SetUp fills Currency,
 * Catalog, FrnArt and ParamList and opens every table. Each test then compares the copy against
 * the original, through the Rows helper or by reading single fields.
 */
#include "catalog_fixture.h"

#include "base/error.h"

#include <functional>
#include <thread>

namespace kvf {
namespace {

// Every row of `t` as it iterates: the values of `fields` joined by '|'.
std::vector<std::string> Rows(Table& t, const std::vector<const char*>& fields) {
    // Leaves the cursor of `t` at Eof. Each row ends with '|', so the fields {"ID"} give rows such
    // as "3|".
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) {
        std::string row;
        for (const char* f : fields)
            row += t.AsString(f) + "|";
        out.push_back(row);
    }
    return out;
}

class ReadOnlyCopyTest : public CatalogFixture {
protected:
    void SetUp() override {
        Sql("INSERT INTO Currency (ID, Name) VALUES (1,'USD'),(2,'EUR')");
        Sql("INSERT INTO Catalog (ID, Name, Currency, ProdArticle) VALUES "
            "('1','b',2,'Zz'),('2','A',1,'aa'),('3','c',7,'BB')");
        // With H = 600, the filter FFHMin <= H and FFHMax >= H keeps (0,900), (500,1200), (0,700)
        // and (300,800) and drops (0,0). That leaves the 4 rows checked below.
        Sql("INSERT INTO FrnArt (ID, CatalogID, Key, FFHMin, FFHMax) VALUES "
            "('E2','1',1,0,900),('E1','3',2,500,1200),('E1','1',5,0,700),('E1','2',3,300,800),('E1','1',4,0,"
            "0)");
        Sql("INSERT INTO ParamList (ID, Name) VALUES (101,'f'),(250,'d'),(199,'f2')");
        OpenAll();
    }
};

TEST_F(ReadOnlyCopyTest, ReadsTheSameRowsFiltersOrdersAndLookups) {
    dm_.T_Catalog.SetIndexName("ProdArticle");
    dm_.T_FrnArt.SetFilter("FFHMin <= :H and FFHMax >= :H", {{"H", FilterValue::Integer(600)}});
    dm_.T_FrnArt.SetFiltered(true);
    // The copy is taken after the index and filter are set, so it must carry both, as the loop
    // checks.
    std::unique_ptr<TDM> copy = dm_.ReadOnlyCopy();
    struct Case {
        Table& original;
        Table& copy;
        std::vector<const char*> fields;
    } cases[] = {
        {dm_.T_Catalog, copy->T_Catalog, {"ID", "ProdArticle", "CurrencyLookup"}},
        {dm_.T_FrnArt, copy->T_FrnArt, {"ID", "Key", "CatalogNameLookup"}},
        {dm_.T_FalzList, copy->T_FalzList, {"ID", "Name"}},
        {dm_.T_Currency, copy->T_Currency, {"ID", "Name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.original.Name());
        EXPECT_TRUE(c.copy.IsReadOnlyCopy());
        EXPECT_EQ(c.original.IndexName(), c.copy.IndexName());
        EXPECT_EQ(c.original.Filter(), c.copy.Filter());
        EXPECT_EQ(Rows(c.original, c.fields), Rows(c.copy, c.fields));
    }
    EXPECT_EQ(4, copy->T_FrnArt.RecordCount());
    // In the filtered copy, CatalogID "2" is the E1 row (300,800), and its lookup gives the
    // Catalog name "A".
    ASSERT_TRUE(copy->T_FrnArt.Locate("CatalogID", {Value{std::string("2")}}));
    EXPECT_EQ("A", copy->T_FrnArt.AsString("CatalogNameLookup"));
    copy->T_FrnArt.SetFiltered(false);
    ASSERT_TRUE(copy->T_FrnArt.FindKey({Value{std::string("E2")}}));
    EXPECT_EQ(1, copy->T_FrnArt.AsInteger("Key"));
    // The copy's DB_Catalog is expected closed while its tables still read rows.
    EXPECT_FALSE(copy->DB_Catalog.IsOpen());
    EXPECT_FALSE(copy->T_OrderList.Active()) << "a table closed in the original stays closed";
}

TEST_F(ReadOnlyCopyTest, CursorFilterAndOrderAreTheCopysOwn) {
    std::unique_ptr<Table> copy = dm_.T_Catalog.ReadOnlyCopy();
    // Moves the original to its last row (ID 3) before the copy changes order and filter, so the
    // check below shows the original's cursor did not move.
    dm_.T_Catalog.Last();
    {
        IndexScope order(*copy, "ProdArticle");
        FilterScope scope(*copy, "ID <> '2'");
        // ProdArticle order aa, BB, Zz gives IDs 2, 3, 1, and the filter ID <> '2' removes 2.
        EXPECT_EQ((std::vector<std::string>{"3|", "1|"}), Rows(*copy, {"ID"}));
        EXPECT_EQ("", dm_.T_Catalog.IndexName());
        EXPECT_FALSE(dm_.T_Catalog.Filtered());
        EXPECT_EQ("3", dm_.T_Catalog.AsString("ID")) << "the original's cursor stays";
    }
    // Once both scopes end, the copy is back in primary-key order and unfiltered.
    EXPECT_EQ((std::vector<std::string>{"1|", "2|", "3|"}), Rows(*copy, {"ID"}));
}

TEST_F(ReadOnlyCopyTest, RefusesEveryEditAndKeepsItsRowsWhenTheOriginalChanges) {
    std::unique_ptr<Table> copy = dm_.T_Catalog.ReadOnlyCopy();
    copy->First();
    // Each edit must throw the read-only error and leave the copy in Browse.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"append", [&] { copy->Append(); }},
        {"edit", [&] { copy->Edit(); }},
        {"delete", [&] { copy->Delete(); }},
        {"empty", [&] { copy->EmptyTable(); }},
    };
    for (const auto& [name, edit] : edits) {
        SCOPED_TRACE(name);
        try {
            edit();
            ADD_FAILURE() << "the edit went through";
        } catch (const KvfError& e) {
            EXPECT_STREQ("Таблица [T_Catalog] доступна только для чтения", e.what());
        }
        EXPECT_EQ(TableState::Browse, copy->State());
    }

    // The original appends ID 4 with no Name, renames 1 and deletes 2; the copy must still list
    // its three rows as they were taken.
    Table& t = dm_.T_Catalog;
    t.Append();
    t.SetValue("ID", Value{std::string("4")});
    t.Post();
    ASSERT_TRUE(t.FindKey({Value{std::string("1")}}));
    t.Edit();
    t.SetValue("Name", Value{std::string("changed")});
    t.Post();
    ASSERT_TRUE(t.FindKey({Value{std::string("2")}}));
    t.Delete();
    EXPECT_EQ((std::vector<std::string>{"1|changed|", "3|c|", "4||"}), Rows(t, {"ID", "Name"}));
    EXPECT_EQ((std::vector<std::string>{"1|b|", "2|A|", "3|c|"}), Rows(*copy, {"ID", "Name"}));
}

using ParallelReadOnlyCopyTest = ReadOnlyCopyTest;

// Two threads, each reading through its own copy at the same time, see what
// one thread reading the original sees.
TEST_F(ParallelReadOnlyCopyTest, TwoThreadsReadTheirCopiesAtOnce) {
    // Each of the 200 rounds uses h = round * 7 % 1300. For example, round 199 gives 1393 % 1300 =
    // 93. The key is round % 4, and "0" finds no Catalog row, so those rounds add no currency.
    auto read = [](TDM& dm) {
        std::vector<std::string> seen;
        for (int round = 0; round < 200; ++round) {
            const int h = round * 7 % 1300;
            FilterScope scope(dm.T_FrnArt, "FFHMin <= :H and FFHMax >= :H", {{"H", FilterValue::Integer(h)}});
            std::string row = std::to_string(h) + ":";
            for (const std::string& r : Rows(dm.T_FrnArt, {"Key", "CatalogNameLookup"}))
                row += r;
            if (dm.T_Catalog.FindKey({Value{std::to_string(round % 4)}}))
                row += dm.T_Catalog.AsString("CurrencyLookup");
            seen.push_back(row);
        }
        return seen;
    };
    // The expected results come from the original, read on this thread before any copy exists.
    const std::vector<std::string> expected = read(dm_);
    std::unique_ptr<TDM> first = dm_.ReadOnlyCopy();
    std::unique_ptr<TDM> second = dm_.ReadOnlyCopy();
    std::vector<std::string> seenFirst, seenSecond;
    // Each thread reads only its own copy. Both threads are joined before their results are
    // compared.
    std::thread a([&] { seenFirst = read(*first); });
    std::thread b([&] { seenSecond = read(*second); });
    a.join();
    b.join();
    EXPECT_EQ(expected, seenFirst);
    EXPECT_EQ(expected, seenSecond);
}

} // namespace
} // namespace kvf
