// The side rules and element rows as the engine, the lookups and the catalog
// check read them.

#include "catalog/complect_rows.h"

#include "base/error.h"
#include "catalog_fixture.h"

#include <gtest/gtest.h>

namespace kvf {
namespace {

// Uses the catalog fixture's Sql, OpenAll and dm_ tables as they stand.
class ComplectRowsTest : public CatalogFixture {};

// One row that fills a text, an integer, two decimals and a formula text; Required is left out of
// the insert and reads as 0.
TEST_F(ComplectRowsTest, ReadsEachKindOfField) {
    Sql(R"(INSERT INTO "FrnSet" ("ID", "Item", "Key", "Number", "FFAMin", "FFAMax", "LenFormula") VALUES
             ('K', 'E1', 1, 2, 89.5, 180, 'FB/2'))");
    OpenAll();
    const TElementRowReader reader(dm_.T_FrnSet);
    // With every field present, nothing is reported missing.
    EXPECT_TRUE(reader.MissingFields().empty());
    dm_.T_FrnSet.First();
    const TElementRow row = reader.ReadCurrent();
    EXPECT_EQ("K", row.ID);
    EXPECT_EQ("E1", row.Item);
    EXPECT_EQ(2, row.Number);
    EXPECT_DOUBLE_EQ(89.5, row.FFAMin);
    EXPECT_DOUBLE_EQ(180, row.FFAMax);
    EXPECT_EQ("FB/2", row.LenFormula);
    EXPECT_EQ(0, row.Required);
}

// Dropping Note and MinLen must not stop reading the other fields: Number still reads, and the
// missing Note reads as an empty string. RequireFields throws a KvfError that names only MinLen.
// MissingFields lists the dropped fields by name, not in the order they were dropped.
TEST_F(ComplectRowsTest, AMissingFieldReadsAsBlankAndIsRefusedByThoseWhoCompute) {
    Sql(R"(INSERT INTO "FrnSet" ("ID", "Item", "Key", "Number") VALUES ('K', 'E1', 1, 2);
           ALTER TABLE "FrnSet" DROP COLUMN "Note";
           ALTER TABLE "FrnSet" DROP COLUMN "MinLen")");
    OpenAll();
    const TElementRowReader reader(dm_.T_FrnSet);
    EXPECT_EQ(std::vector<std::string>({"MinLen", "Note"}), reader.MissingFields());
    dm_.T_FrnSet.First();
    EXPECT_EQ(2, reader.ReadCurrent().Number);
    EXPECT_EQ("", reader.ReadCurrent().Note);
    try {
        reader.RequireFields();
        FAIL() << "a missing field is refused";
    } catch (const KvfError& e) {
        EXPECT_STREQ("Поле [MinLen] не найдено в таблице [T_FrnSet]", e.what());
    }
}

// ReadSideRows returns only the rows of complect K, ordered by Side even though Side 2 was
// inserted first. It must leave the table unfiltered with all three records visible, so later
// readers of T_FrnSide see every row.
TEST_F(ComplectRowsTest, SideRowsOfOneComplectLeaveNoFilter) {
    Sql(R"(INSERT INTO "FrnSide" ("ID", "Side", "MinSize", "MaxSize", "MinAngle", "MaxAngle", "HalfRadius") VALUES
             ('K', 2, 300, 2400, 89.5, 90.5, 1), ('K', 1, 400, 2000, 45, 135, 0), ('L', 1, 0, 0, 0, 0, 0))");
    OpenAll();
    const std::vector<TSideRow> rows = ReadSideRows(dm_.T_FrnSide, "K");
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(1, rows[0].Side);
    EXPECT_EQ(400, rows[0].MinSize);
    EXPECT_DOUBLE_EQ(135, rows[0].MaxAngle);
    EXPECT_EQ(2, rows[1].Side);
    EXPECT_EQ(1, rows[1].HalfRadius);
    EXPECT_FALSE(dm_.T_FrnSide.Filtered());
    EXPECT_EQ(3, dm_.T_FrnSide.RecordCount());
}

} // namespace
} // namespace kvf
