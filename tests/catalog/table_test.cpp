/*
 * Checks Table behaviour in the data module on both storage backends: each TEST_P runs once on
 * SQLite and once on PostgreSQL, through the CatalogFixture. The checks cover row order, fixed
 * slice filters, Locate and FindKey, secondary indexes, lookup fields, FilterScope and bound
 * filters, the compiled-filter cache, edits that persist, duplicate keys, loose column types,
 * failed opens, and the property and report queries. Several filter tests first build the expected
 * rows by running CompiledFilter::Matches over an unfiltered scan. They then require the table's
 * own filtering to return the same rows in the same order. A separate AutoImport test writes a
 * Paradox table into a fresh folder and checks that the first open imports it and the second does
 * not.
 */
#include "catalog_fixture.h"
#include "paradox_fixture.h"

#include "base/error.h"

#include <iterator>
#include <random>

namespace kvf {
namespace {

// Every case runs on an SQLite file and on the PostgreSQL test server.
class TableTest : public CatalogFixture, public ::testing::WithParamInterface<Backend> {
protected:
    // The backend parameter chosen by INSTANTIATE_TEST_SUITE_P is passed to the fixture before any
    // table exists.
    TableTest() : CatalogFixture(GetParam()) {}
};

// Leaves the cursor at Eof, so a test that reads fields afterwards must position it again.
std::vector<std::string> Column(Table& t, const char* field) {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next())
        out.push_back(t.AsString(field));
    return out;
}

TEST_P(TableTest, FrnArtIteratesByElementThenArticleThenKey) {
    Sql("INSERT INTO FrnArt (ID, CatalogID, Key) VALUES "
        "('E2','A',1),('E1','C',2),('E1','A',5),('E1','B',3),('E1','A',4)");
    OpenAll();
    // The order is ID, then CatalogID, then Key: E1/A/4, E1/A/5, E1/B/3, E1/C/2, E2/A/1.
    EXPECT_EQ((std::vector<std::string>{"A", "A", "B", "C", "A"}), Column(dm_.T_FrnArt, "CatalogID"));
    EXPECT_EQ((std::vector<std::string>{"4", "5", "3", "2", "1"}), Column(dm_.T_FrnArt, "Key"));
    FilterScope scope(dm_.T_FrnArt, "ID='E1'");
    EXPECT_EQ((std::vector<std::string>{"A", "A", "B", "C"}), Column(dm_.T_FrnArt, "CatalogID"));
}

TEST_P(TableTest, StoredOrderTablesKeepTheirRowOrder) {
    Sql("INSERT INTO FrnDop (CatalogID, AccessoryID) VALUES ('B','1'),('A','2'),('B','3'),('A','4')");
    Sql("INSERT INTO FrnProp (PropKey, ID) VALUES (9,1),(1,2),(5,3)");
    OpenAll();
    // FrnDop groups by CatalogID but keeps the insertion order within each group (A: 2, 4; B: 1,
    // 3). FrnProp comes back as inserted; ordering by PropKey would give 2, 3, 1.
    EXPECT_EQ((std::vector<std::string>{"2", "4", "1", "3"}), Column(dm_.T_FrnDop, "AccessoryID"));
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), Column(dm_.T_FrnProp, "ID"));
}

TEST_P(TableTest, SlicesAndMaterialKeepTheirFixedFilters) {
    Sql("INSERT INTO ParamList (ID, Name) VALUES (101,'f'),(250,'d'),(199,'f2'),(300,'s'),(499,'o')");
    Sql("INSERT INTO Material (ID, Name) VALUES (0,'none'),(1,'wood'),(2,'pvc')");
    // The five ParamList IDs are shared out by each slice table's fixed filter. Material's fixed
    // filter leaves out ID 0.
    OpenAll();
    struct Case {
        Table& table;
        int count;
    } cases[] = {{dm_.T_FalzList, 2},
                 {dm_.T_DornList, 1},
                 {dm_.T_StulpList, 1},
                 {dm_.T_OpenList, 1},
                 {dm_.T_Material, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.Name());
        EXPECT_EQ(c.count, c.table.RecordCount());
    }
    // 250 lies outside FalzList's slice but inside DornList's, so the same row is seen by one
    // slice and not the other.
    EXPECT_FALSE(dm_.T_FalzList.Locate("ID", {Value{int64_t{250}}}));
    EXPECT_TRUE(dm_.T_DornList.Locate("ID", {Value{int64_t{250}}}));
    EXPECT_FALSE(dm_.T_Material.Locate("ID", {Value{int64_t{0}}}));
    {
        // A temporary filter narrows the slice further and never widens it.
        FilterScope scope(dm_.T_FalzList, "ID >= 0");
        // ID >= 0 matches every row, yet the count stays 2, because the scope's filter is combined
        // with the fixed one.
        EXPECT_EQ(2, dm_.T_FalzList.RecordCount());
    }
    EXPECT_EQ(2, dm_.T_FalzList.RecordCount());
}

TEST_P(TableTest, LocateForms) {
    // The rows are written through DB_Registry, where T_OrderList reads them.
    dm_.DB_Registry.Exec(
        "INSERT INTO OrderLst (No, Customer) VALUES ('10','Иванов'),('2','петров'),('3','Петрова')");
    dm_.T_OrderList.Open();
    Table& t = dm_.T_OrderList;
    struct Case {
        const char* name;
        const char* field;
        const char* value;
        // As the case names show, the first flag ignores case and the second accepts a prefix.
        LocateOptions options;
        const char* foundNo; // nullptr: not found
    } cases[] = {
        {"exact", "Customer", "Иванов", {}, "10"},
        {"exact is case-sensitive", "Customer", "иванов", {}, nullptr},
        {"exact refuses a prefix", "Customer", "Иван", {}, nullptr},
        {"ignoring case (Cyrillic)", "Customer", "ПЕТРОВ", {true, false}, "2"},
        {"prefix", "Customer", "Петр", {false, true}, "3"},
        {"prefix ignoring case finds the first in order", "Customer", "петр", {true, true}, "2"},
        {"key field", "No", "3", {}, "3"},
        {"field name ignores case", "no", "2", {}, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts on the first row, so one case's position cannot carry into the next.
        t.First();
        bool found = t.Locate(c.field, {Value{std::string(c.value)}}, c.options);
        EXPECT_EQ(c.foundNo != nullptr, found);
        if (found) {
            EXPECT_EQ(c.foundNo, t.AsString("No"));
        }
    }
    // An unknown field name raises instead of returning false.
    EXPECT_THROW(t.Locate("Nope", {Value{std::string("x")}}), KvfError);
}

TEST_P(TableTest, LocateByTwoFieldsAndFindKey) {
    Sql("INSERT INTO FrnSide (ID, Side, HandleDirect) VALUES ('K',2,7),('K',1,5),('L',1,9)");
    Sql("INSERT INTO FrnComp (ID, Name) VALUES ('b','B'),('a','A')");
    OpenAll();
    // Field names are joined with ';', and the values follow in the same order.
    ASSERT_TRUE(dm_.T_FrnSide.Locate("ID;Side", {Value{std::string("K")}, Value{int64_t{2}}}));
    EXPECT_EQ(7, dm_.T_FrnSide.AsInteger("HandleDirect"));
    EXPECT_FALSE(dm_.T_FrnSide.Locate("ID;Side", {Value{std::string("L")}, Value{int64_t{2}}}));
    // The failed search for ('L', 2) must leave the cursor on ('K', 2).
    EXPECT_EQ(7, dm_.T_FrnSide.AsInteger("HandleDirect")) << "a failed locate keeps the cursor";
    ASSERT_TRUE(dm_.T_FrnComp.FindKey({Value{std::string("a")}}));
    EXPECT_EQ("A", dm_.T_FrnComp.AsString("Name"));
    // FindKey compares case-sensitively: the stored key is "a", and "A" is only a Name.
    EXPECT_FALSE(dm_.T_FrnComp.FindKey({Value{std::string("A")}}));
}

TEST_P(TableTest, SecondaryOrdersAndLookupFields) {
    Sql("INSERT INTO Currency (ID, Name) VALUES (1,'USD'),(2,'EUR')");
    Sql("INSERT INTO Catalog (ID, Name, Currency, ProdArticle) VALUES "
        "('1','b',2,'Zz'),('2','A',1,'aa'),('3','c',7,'BB')");
    OpenAll();
    Table& t = dm_.T_Catalog;
    {
        IndexScope order(t, "ProdArticle");
        // Ignoring case gives aa, BB, Zz; plain byte order would give BB, Zz, aa.
        EXPECT_EQ((std::vector<std::string>{"aa", "BB", "Zz"}), Column(t, "ProdArticle"));
    }
    EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}), Column(t, "ID"));
    // IDs 1, 2, 3 carry currencies 2, 1 and 7. The missing 7 gives an empty lookup, not an error.
    EXPECT_EQ((std::vector<std::string>{"EUR", "USD", ""}), Column(t, "CurrencyLookup"));
    EXPECT_THROW(t.SetIndexName("Nope"), KvfError);
}

TEST_P(TableTest, FilterScopeIsUndoneOnEveryPath) {
    Sql("INSERT INTO FrnArt (ID, CatalogID) VALUES ('E1','A'),('E2','B')");
    OpenAll();
    Table& t = dm_.T_FrnArt;
    try {
        // The scope is left through an exception; its destructor must still clear the filter and
        // the Filtered flag.
        FilterScope scope(t, "ID='E1'");
        EXPECT_EQ(1, t.RecordCount());
        throw KvfError("inside");
    } catch (const KvfError&) {
    }
    EXPECT_FALSE(t.Filtered());
    EXPECT_EQ("", t.Filter());
    EXPECT_EQ(2, t.RecordCount());
    // A malformed filter raises and leaves nothing set.
    EXPECT_THROW(FilterScope(t, "ID = 'x"), KvfError);
    EXPECT_FALSE(t.Filtered());
    EXPECT_EQ(2, t.RecordCount());
}

// The key-range scan gives the same rows as a full scan, in order.
TEST_P(TableTest, KeyRangeFilterMatchesFullScan) {
    // 600 seeded rows give IDs E0 to E19, and the loop also tries E20, which has no rows. The
    // second text adds an or-branch that matches no row, so it selects the same rows; it stands as
    // the test comment's full scan against the single-ID key range.
    std::mt19937 rng(7);
    std::string values;
    for (int i = 0; i < 600; ++i) {
        values += (i ? "," : "") + std::string("('E") + std::to_string(rng() % 20) + "','C" +
                  std::to_string(rng() % 50) + "'," + std::to_string(rng() % 5) + ")";
    }
    Sql("INSERT INTO FrnArt (ID, CatalogID, FalzLuft) VALUES " + values);
    OpenAll();
    Table& t = dm_.T_FrnArt;
    for (int e = 0; e < 21; ++e) {
        std::string id = "E" + std::to_string(e);
        std::vector<std::string> ranged, scanned;
        {
            FilterScope scope(t, "ID='" + id + "' and FalzLuft = 2");
            ranged = Column(t, "CatalogID");
        }
        {
            FilterScope scope(t, "(ID='" + id + "' or ID='none') and FalzLuft = 2");
            scanned = Column(t, "CatalogID");
        }
        EXPECT_EQ(scanned, ranged) << id;
    }
}

// The table scans numeric fields from columns of its own; every filter must
// pick the rows the filter picks row by row, before and after an edit.
TEST_P(TableTest, FilteredRowsAreTheRowsTheFilterMatches) {
    std::mt19937 rng(11);
    std::string values;
    // One value in four is replaced by NULL. FalzLuft runs from -2 to 4, DornMassMin from 0 to
    // 29.9, and Color from '0' to '2'.
    auto maybe = [&](const std::string& v) { return rng() % 4 == 0 ? std::string("NULL") : v; };
    for (int i = 0; i < 300; ++i)
        values += (i ? "," : "") + std::string("('E") + std::to_string(rng() % 5) + "','C" +
                  std::to_string(i) + "'," + maybe(std::to_string(static_cast<int>(rng() % 7) - 2)) + "," +
                  maybe(std::to_string(rng() % 300 / 10.0)) + "," +
                  maybe("'" + std::to_string(rng() % 3) + "'") + ")";
    Sql("INSERT INTO FrnArt (ID, CatalogID, FalzLuft, DornMassMin, Color) VALUES " + values);
    OpenAll();
    Table& t = dm_.T_FrnArt;
    const char* filters[] = {
        "FalzLuft = 0",
        "FalzLuft = ''",
        "FalzLuft <> '' and FalzLuft < 1",
        "ID = 'E2' and DornMassMin >= 12.5 and DornMassMin < 20",
        "ID = 'E3' and (FalzLuft = -2 or DornMassMin = '' or Color = '1')",
        "DornMassMin > 0 or FalzLuft >= 3",
        "ID = 'E1' and DornMassMin <= 0",
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as loaded" : "after an edit");
        for (const char* text : filters) {
            SCOPED_TRACE(text);
            // Each current row is tested against a freshly compiled copy of the text. The scope
            // below must then list exactly those rows.
            auto filter = CompiledFilter::Compile(text, t.Fields());
            std::vector<std::string> expected;
            for (t.First(); !t.Eof(); t.Next())
                if (filter->Matches(t.CurrentValues()))
                    expected.push_back(t.AsString("CatalogID"));
            FilterScope scope(t, text);
            EXPECT_EQ(expected, Column(t, "CatalogID"));
        }
        // The second pass runs after row C7 is changed to a null FalzLuft and a DornMassMin of 15.
        // This checks that the table's own numeric columns follow a Post.
        ASSERT_TRUE(t.Locate("CatalogID", {Value{std::string("C7")}}));
        t.Edit();
        t.SetValue("FalzLuft", Value{});
        t.SetValue("DornMassMin", Value{15.0});
        t.Post();
    }
}

// A filter with parameters is compiled once and bound to new values on every
// set: each binding must select exactly what a fresh compile of the text
// with those values written in selects, also where a value fixes the key.
TEST_P(TableTest, BoundFiltersSelectWhatTheirWrittenTextSelects) {
    std::mt19937 rng(5);
    std::string values;
    // FalzLuft runs from -4 to 4, DornMassMin is a multiple of 0.25 from 0 to 9.75, and Color runs
    // from '0' to '2'.
    for (int i = 0; i < 200; ++i)
        values += (i ? "," : "") + std::string("('E") + std::to_string(rng() % 4) + "','C" +
                  std::to_string(i) + "'," + std::to_string(static_cast<int>(rng() % 9) - 4) + "," +
                  std::to_string(rng() % 40 / 4.0) + ",'" + std::to_string(rng() % 3) + "')";
    Sql("INSERT INTO FrnArt (ID, CatalogID, FalzLuft, DornMassMin, Color) VALUES " + values);
    OpenAll();
    Table& t = dm_.T_FrnArt;
    const char* forms[] = {
        "ID = :id and (FalzLuft >= :luft or DornMassMin < :mass) and Color <> :color",
        "(ID = :id or ID = 'none') and (FalzLuft >= :luft or DornMassMin < :mass) and Color <> :color",
        "DornMassMin <= :mass and DornMassMin >= :luft or Color = :luft",
    };
    size_t selected = 0;
    for (int i = 0; i < 300; ++i) {
        // The three forms are used in turn. The third form uses :luft twice, once in a numeric
        // comparison and once in a text comparison.
        const char* form = forms[i % std::size(forms)];
        // Values near the stored ones and their halves, with 0 to 2 places.
        const double mass = static_cast<double>(rng() % 80) / 8.0 - 0.5;
        // luft is a Fixed value on odd i and an Integer on even i. The id can be E4 and the color
        // can be "3", neither of which is stored, so some bindings select nothing.
        const FilterArgs args = {
            {"id", FilterValue::Text("E" + std::to_string(rng() % 5))},
            {"luft", i % 2 ? FilterValue::Fixed(static_cast<double>(rng() % 20) / 4.0 - 2.5,
                                                static_cast<int>(rng() % 3))
                           : FilterValue::Integer(static_cast<int>(rng() % 9) - 4)},
            {"mass", FilterValue::Fixed(mass, static_cast<int>(rng() % 3))},
            {"color", FilterValue::Text(std::to_string(rng() % 4))},
        };
        const std::string text = FilterText(form, args);
        SCOPED_TRACE(text);
        auto fresh = CompiledFilter::Compile(text, t.Fields());
        std::vector<std::string> expected;
        for (t.First(); !t.Eof(); t.Next())
            if (fresh->Matches(t.CurrentValues()))
                expected.push_back(t.AsString("CatalogID"));
        FilterScope scope(t, form, args);
        EXPECT_EQ(expected, Column(t, "CatalogID"));
        // The bound scope must report the same text that FilterText wrote for those values.
        EXPECT_EQ(text, t.Filter());
        selected += expected.size();
    }
    // 300 bindings must select more than 3000 rows in all, an average above 10 per binding.
    EXPECT_LT(3000u, selected) << "the filters must select rows for the comparison to mean anything";
}

// Scopes restore the filter they found, values included, and a reopened
// table binds its filter's values again.
TEST_P(TableTest, BoundFilterScopesNestAndSurviveReopening) {
    // Only the E1 rows A and B can match. C has ID E2.
    Sql("INSERT INTO FrnArt (ID, CatalogID, FalzLuft) VALUES ('E1','A',1),('E1','B',2),('E2','C',2)");
    OpenAll();
    Table& t = dm_.T_FrnArt;
    const std::string form = "ID = :id and FalzLuft >= :luft";
    {
        FilterScope outer(t, form, {{"id", FilterValue::Text("E1")}, {"luft", FilterValue::Integer(1)}});
        {
            FilterScope inner(t, form, {{"id", FilterValue::Text("E1")}, {"luft", FilterValue::Integer(2)}});
            EXPECT_EQ((std::vector<std::string>{"B"}), Column(t, "CatalogID"));
            EXPECT_EQ("ID = 'E1' and FalzLuft >= 2", t.Filter());
        }
        EXPECT_EQ((std::vector<std::string>{"A", "B"}), Column(t, "CatalogID"));
        EXPECT_EQ("ID = 'E1' and FalzLuft >= 1", t.Filter());
        // After a close and reopen, the table must still apply the outer scope's values (luft 1).
        t.Close();
        t.Open();
        EXPECT_EQ((std::vector<std::string>{"A", "B"}), Column(t, "CatalogID"));
        // The luft argument is missing, so the binding is refused and the outer filter stays as it
        // was.
        EXPECT_THROW(FilterScope(t, form, {{"id", FilterValue::Text("E1")}}), KvfError);
        EXPECT_EQ((std::vector<std::string>{"A", "B"}), Column(t, "CatalogID"))
            << "a refused binding changes nothing";
    }
    // Ending the outer scope returns the table to no filter at all.
    EXPECT_FALSE(t.Filtered());
    EXPECT_EQ("", t.Filter());
    EXPECT_EQ(3, t.RecordCount());
}

TEST_P(TableTest, KeySearchFindsEveryRowWithAnyText) {
    // The keys mix Latin and Cyrillic letters, ё and Ё, a hyphen, a space, and the digit strings
    // "10" and "2".
    const char* ids[] = {"b", "A", "Я", "ё", "Ж-1", "z", "10", "2", "Ёлка", "a b"};
    for (const char* id : ids)
        Sql(std::string("INSERT INTO FrnComp (ID, Name) VALUES ('") + id + "', 'n" + id + "')");
    OpenAll();
    Table& t = dm_.T_FrnComp;
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(t.FindKey({Value{std::string(id)}}));
        EXPECT_EQ(std::string("n") + id, t.AsString("Name"));
        // Spaces around names in a ';' list are dropped. A single name keeps its spaces, as the
        // last line of this test shows.
        ASSERT_TRUE(t.Locate(" ID ; Name", {Value{std::string(id)}, Value{std::string("n") + id}}));
        EXPECT_EQ(id, t.AsString("ID"));
        // Filtering the row out must hide it from FindKey too.
        FilterScope scope(t, std::string("ID <> '") + id + "'");
        EXPECT_FALSE(t.FindKey({Value{std::string(id)}}));
    }
    // "Я" is stored and "я" is not, so the key search is case-sensitive for Cyrillic as well.
    EXPECT_FALSE(t.FindKey({Value{std::string("я")}}));
    EXPECT_THROW(t.Locate(" ID", {Value{std::string("b")}}), KvfError) << "a single name is taken as it is";
}

// More filter texts than the table keeps compiled: texts dropped from the
// cache compile again and still select the right rows.
TEST_P(TableTest, FilterTextsBeyondTheCacheStillSelectTheirRows) {
    // Creates 50 rows with Key 1 to 50 and Item E1 to E50.
    Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
        "INSERT INTO FrnSet (ID, Item, Key) SELECT 'K', 'E' || i, i FROM n");
    OpenAll();
    Table& t = dm_.T_FrnSet;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 6000; ++i) {
            // The Item clause makes each of the 6000 texts distinct, but it never excludes a row,
            // because every Item starts with 'E'. For example, i = 55 gives Key <= 55 and 50 rows.
            FilterScope scope(t, "Key <= " + std::to_string(i % 60) + " and ID = 'K' and Item <> '" +
                                     std::to_string(i) + "'");
            ASSERT_EQ(std::min(i % 60, 50), t.RecordCount()) << i;
        }
}

TEST_P(TableTest, EditsAreWrittenThroughAndSurviveReopening) {
    Sql("INSERT INTO Currency (ID, Name, Value) VALUES (1,'USD',2.5)");
    OpenAll();
    Table& t = dm_.T_Currency;
    t.Append();
    t.SetValue("ID", Value{int64_t{2}});
    t.SetValue("Name", Value{std::string("EUR")});
    t.SetValue("Value", Value{3.14159});
    t.Post();
    EXPECT_EQ("EUR", t.AsString("Name"));
    ASSERT_TRUE(t.Locate("ID", {Value{int64_t{1}}}));
    t.Edit();
    // A decimal given as text is accepted and stored as a number.
    t.SetValue("Value", Value{std::string("4.5")});
    t.Post();
    // After Post the table is back in browse state, so setting a value raises.
    EXPECT_THROW(t.SetValue("Name", Value{std::string("x")}), KvfError);

    dm_.T_FrnSet.Append();
    dm_.T_FrnSet.SetValue("ID", Value{std::string("K")});
    dm_.T_FrnSet.Post();
    dm_.T_FrnSet.Append();
    dm_.T_FrnSet.SetValue("ID", Value{std::string("K")});
    dm_.T_FrnSet.Post();
    // Neither appended FrnSet row sets Key, so the two posts take Key 1 and then 2.
    EXPECT_EQ(2, dm_.T_FrnSet.AsInteger("Key")) << "autoinc counts on";

    t.Close();
    t.Open();
    ASSERT_TRUE(t.Locate("ID", {Value{int64_t{2}}}));
    // 3.14159 comes back as 3.1416 after the reopen.
    EXPECT_DOUBLE_EQ(3.1416, t.AsFloat("Value")) << "decimal(4) rounds to its scale";
    ASSERT_TRUE(t.Locate("ID", {Value{int64_t{1}}}));
    EXPECT_DOUBLE_EQ(4.5, t.AsFloat("Value"));
    t.Delete();
    EXPECT_EQ(1, t.RecordCount());
    t.Close();
    t.Open();
    EXPECT_EQ(1, t.RecordCount());
    // Emptying must persist: the table is still empty after the next reopen.
    t.EmptyTable();
    t.Close();
    t.Open();
    EXPECT_TRUE(t.IsEmpty());
}

// A key that identifies its rows is refused twice, whether the other row is
// loaded already or was stored by a second program after the table opened;
// the refused record stays in edit mode for correction.
TEST_P(TableTest, ASecondRowWithTheSameKeyIsRefused) {
    // Each refused case must leave exactly these two rows.
    Sql("INSERT INTO FrnSide (ID, Side) VALUES ('C1', 1), ('C1', 2)");
    OpenAll();
    Table& t = dm_.T_FrnSide;
    struct Case {
        const char* name;
        bool append; // otherwise the second row is edited into the first one's key
        std::vector<std::pair<const char*, Value>> values;
    } cases[] = {
        {"appended", true, {{"ID", std::string("C1")}, {"Side", int64_t{1}}}},
        {"edited", false, {{"Side", int64_t{1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.append) {
            t.Append();
        } else {
            ASSERT_TRUE(t.Locate("ID;Side", {Value{std::string("C1")}, Value{int64_t{2}}}));
            t.Edit();
        }
        for (const auto& [field, value] : c.values)
            t.SetValue(field, value);
        try {
            t.Post();
            ADD_FAILURE() << "posted";
        } catch (const KvfError& e) {
            EXPECT_STREQ("Таблица [FrnSide]: запись с ключом (ID=C1, Side=1) уже есть", e.what());
        }
        // The refused record stays in edit or insert state until Cancel, and the Cancel leaves the
        // count at 2.
        EXPECT_NE(TableState::Browse, t.State());
        t.Cancel();
        EXPECT_EQ(2, t.RecordCount());
    }
    // Keys that only order the rows repeat freely.
    Sql("INSERT INTO FrnDop (CatalogID, AccessoryID) VALUES ('A1', 'X')");
    // The reopen makes the table see the row inserted behind it. Posting a second A1 is then
    // allowed, because FrnDop's key only orders rows.
    dm_.T_FrnDop.Close();
    dm_.T_FrnDop.Open();
    dm_.T_FrnDop.Append();
    dm_.T_FrnDop.SetValue("CatalogID", Value{std::string("A1")});
    EXPECT_NO_THROW(dm_.T_FrnDop.Post());
    EXPECT_EQ(2, dm_.T_FrnDop.RecordCount());

    // This row is stored after t was opened, and t is not reopened, so the duplicate must be
    // caught against the stored rows.
    Sql("INSERT INTO FrnSide (ID, Side) VALUES ('C1', 3)");
    t.Append();
    t.SetValue("ID", Value{std::string("C1")});
    t.SetValue("Side", Value{int64_t{3}});
    try {
        t.Post();
        ADD_FAILURE() << "posted";
    } catch (const KvfError& e) {
        EXPECT_STREQ("Таблица [FrnSide]: запись с ключом (ID=C1, Side=3) уже есть", e.what());
    }
}

TEST_P(TableTest, ReadersTolerateDynamicTypes) {
    // The values are stored with other types than their columns declare: price as text, group as
    // text, and name as a number.
    Sql("INSERT INTO Catalog (ID, Price, MinTrade, \"Group\", Name) VALUES ('1', '12.34567', 1.005, '7', "
        "42)");
    Sql("INSERT INTO Catalog (ID) VALUES ('2')");
    OpenAll();
    Table& t = dm_.T_Catalog;
    ASSERT_TRUE(t.Locate("ID", {Value{std::string("1")}}));
    // 12.34567 becomes 123457 money units, that is 12.34567 × 10000 rounded.
    EXPECT_EQ(123457, t.AsMoneyUnits("Price"));
    // 1.005 is expected to read as 1.01.
    EXPECT_DOUBLE_EQ(1.01, t.AsFloat("MinTrade"));
    EXPECT_EQ(7, t.AsInteger("Group"));
    EXPECT_EQ("42", t.AsString("Name"));
    ASSERT_TRUE(t.Locate("ID", {Value{std::string("2")}}));
    // Row 2 has only an ID. Null fields read as 0 and "", while IsNull still reports the null.
    EXPECT_TRUE(t.IsNull("Price"));
    EXPECT_EQ(0, t.AsInteger("Group"));
    EXPECT_EQ("", t.AsString("Name"));
}

TEST_P(TableTest, OpeningGoesOnPastAFailingTable) {
    // With FrnSide dropped, the open reports one error and returns false.
    Sql("DROP TABLE FrnSide");
    Sql("INSERT INTO FrnComp (ID) VALUES ('x')");
    EXPECT_FALSE(dm_.OpenCatalogTables(prompter_));
    ASSERT_EQ(1u, prompter_.records.size());
    EXPECT_EQ(MessageKind::Error, prompter_.records[0].kind);
    EXPECT_EQ(0u, prompter_.records[0].text.find("Ошибка открытия файла [FrnSide]\r\n("));
    EXPECT_FALSE(dm_.T_FrnSide.Active());
    EXPECT_TRUE(dm_.T_FrnComp.Active());
    // The tables listed after the failing one must still be active.
    EXPECT_TRUE(dm_.T_FrnItoI.Active()) << "tables after the failing one still open";
}

TEST_P(TableTest, PropertyQueryAndReportList) {
    Sql("INSERT INTO SysProp (ID, GroupName, ValueName) VALUES "
        "(101,'Цвет','Белый'),(102,'Цвет','Серый'),(201,'X','Y')");
    // PropKey 6 is not requested. Key 7 names ID 999, which has no SysProp row, so the join drops
    // it. That leaves 102 and then 101, in FrnProp's stored order rather than ID order.
    Sql("INSERT INTO FrnProp (PropKey, ID, \"Default\") VALUES (5,102,0),(5,101,1),(6,201,0),(7,999,0)");
    OpenAll();
    // Seven property keys are passed; the unused places are 0.
    ASSERT_TRUE(dm_.OpenPropertyQuery({5, 7, 0, 0, 0, 0, 0}, prompter_));
    Table& q = *dm_.Q_Properties;
    std::vector<std::string> names;
    for (const auto& f : q.Fields())
        names.push_back(f.Name);
    EXPECT_EQ((std::vector<std::string>{"ID", "GroupName", "ValueName", "Default", "PropKey"}), names);
    EXPECT_EQ((std::vector<std::string>{"102", "101"}), Column(q, "ID"));
    EXPECT_EQ((std::vector<std::string>{"Серый", "Белый"}), Column(q, "ValueName"));

    dm_.DB_Report.Exec(
        "INSERT INTO Report (Name, FileName, \"Group\", USE, \"Default\", Copies) VALUES "
        "('a','%A.FRF',11,1,1,2),('b','%B.FRF',11,0,0,1),('c','%C.FRF',12,1,1,1),('d','%D.FRF',11,1,0,3)");
    ASSERT_TRUE(dm_.OpenReportList(11, true, prompter_));
    // Group 11 holds a, b and d. Passing true keeps only the rows with USE = 1 (a and d), and
    // false keeps all three.
    EXPECT_EQ((std::vector<std::string>{"a", "d"}), Column(*dm_.Q_ReportList, "Name"));
    ASSERT_TRUE(dm_.OpenReportList(11, false, prompter_));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "d"}), Column(*dm_.Q_ReportList, "Name"));
    EXPECT_EQ(6u, dm_.Q_ReportList->Fields().size());
}

TEST_P(TableTest, BrokenQueryShowsItsSql) {
    // Dropping SysProp makes the query fail. The message must then carry the query text, with
    // Paradox-style table names and the requested keys.
    Sql("DROP TABLE SysProp");
    EXPECT_FALSE(dm_.OpenPropertyQuery({1, 2, 3, 4, 5, 6, 7}, prompter_));
    ASSERT_EQ(1u, prompter_.records.size());
    const std::string& text = prompter_.records[0].text;
    EXPECT_EQ(0u, text.find("Ошибка открытия SQL-запроса:\r\n("));
    EXPECT_NE(
        std::string::npos,
        text.find(")\r\nSQL:\r\n(select T1.\"ID\", T1.\"GroupName\", T1.\"ValueName\", T.\"Default\", "
                  "T.\"PropKey\"\r\nfrom \":PZDB_Catalog:FrnProp.DB\" T, \":PZDB_Catalog:SysProp.DB\" "
                  "T1\r\nwhere\r\nT.\"ID\" = T1.\"ID\"\r\nand\r\nT.\"PropKey\" IN (1, 2, 3, 4, 5, 6, 7))"));
}

// BackendName gives each instance its name in the test output.
INSTANTIATE_TEST_SUITE_P(Backends, TableTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

} // namespace
} // namespace kvf

namespace kvf {
namespace {

// A catalog folder that holds Paradox tables and no SQLite file is imported
// once, with the user told, and then opens as usual.
TEST(AutoImport, ParadoxFolderIsImportedOnFirstOpen) {
    namespace fs = std::filesystem;
    // The folder name carries the process id. The remove_all below clears whatever an earlier run
    // left there.
    fs::path dir = fs::temp_directory_path() / ("kvf_catalog_auto_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "catalog");
    fs::create_directories(dir / "registry");
    fs::create_directories(dir / "report");
    ParadoxFixtureTable material;
    material.Fields = {{"ID", 'I', 4}, {"NAME", 'A', 20}, {"MONEYS", '$', 8}};
    // The rows include a Cyrillic name, a null MONEYS and a nine-digit ID.
    material.Rows = {{Value{int64_t{1}}, Value{std::string("Mari")}, Value{100.0}},
                     {Value{int64_t{2}}, Value{std::string("Сосна")}, Value{}},
                     {Value{int64_t{333333333}}, Value{std::string("Elizabet")}, Value{75.0}}};
    WriteParadoxFixture((dir / "catalog" / "Material.db").string(), material);
    {
        TDM dm;
        ScriptedPrompter prompter;
        // The first open finds Paradox files and no catalog.sqlite. It imports them, tells the
        // user once with an Information message, and creates the SQLite file.
        ASSERT_TRUE(dm.OpenDatabases(
            {(dir / "catalog").string(), (dir / "registry").string(), (dir / "report").string()}, prompter));
        ASSERT_EQ(1u, prompter.records.size());
        EXPECT_EQ(MessageKind::Information, prompter.records[0].kind);
        EXPECT_TRUE(fs::exists(dir / "catalog" / "catalog.sqlite"));
        EXPECT_TRUE(dm.OpenCatalogTables(prompter));
        EXPECT_EQ(3, dm.T_Material.RecordCount());
        ASSERT_TRUE(dm.T_Material.Locate("ID", {Value{int64_t{333333333}}}));
        EXPECT_EQ("Elizabet", dm.T_Material.AsString("Name"));
        dm.CloseDatabases();
    }
    {
        TDM dm;
        ScriptedPrompter prompter;
        // The second open finds catalog.sqlite, so it imports nothing and shows no message.
        ASSERT_TRUE(dm.OpenDatabases(
            {(dir / "catalog").string(), (dir / "registry").string(), (dir / "report").string()}, prompter));
        EXPECT_TRUE(prompter.records.empty()) << "imported only once";
        dm.CloseDatabases();
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace kvf
