// Positions of an order: lookup, sorting, the included-positions iteration.

#include "model/order.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvf::test {
namespace {

std::vector<std::string> nos(const TkvfOrder& order) {
    std::vector<std::string> out;
    for (const auto& p : order.Positions)
        out.push_back(p->No);
    return out;
}

TkvfOrder& fill(TkvfOrder& order, std::initializer_list<std::pair<const char*, bool>> positions) {
    for (const auto& [no, included] : positions) {
        TkvfConstruction& p = order.AddPosition();
        p.No = no;
        p.Name = no;
        p.Included = included;
    }
    return order;
}

// A fresh order starts with its header and version text, equal creation and modification stamps, a
// registration date equal to the whole part of Created, and no positions.
TEST(Order, BareOrderValues) {
    TkvfOrder order;
    EXPECT_EQ("Korvena Furniture Order File", order.Header);
    EXPECT_EQ("26.12.2019", order.Version);
    EXPECT_TRUE(order.RegDateSet);
    EXPECT_EQ(order.Created, order.Modified);
    EXPECT_GT(order.Created, 40000.0);
    EXPECT_EQ(static_cast<long long>(order.Created), order.RegDate);
    EXPECT_EQ(0, order.Count());
}

// The match is on the whole label, not a prefix: "001a" finds "001A" and not "001". Case is
// ignored for Cyrillic letters as well as Latin ones. An unknown label gives null, and each added
// position points back to its order.
TEST(Order, FindPositionIgnoresCase) {
    TkvfOrder order;
    fill(order, {{"001", true}, {"001A", true}, {"Б-1", true}});
    EXPECT_EQ(order.Positions[1].get(), order.FindPosition("001a"));
    EXPECT_EQ(order.Positions[2].get(), order.FindPosition("б-1"));
    EXPECT_EQ(nullptr, order.FindPosition("002"));
    EXPECT_EQ(&order, order.Position(0).Order);
}

// NextFreeNo starts from the count plus one and steps past labels in use. For {"002"} the count is
// 1, "002" is taken, so it gives "003". For {"001", "003"} it tries "003", which is taken, so it
// gives "004" and the gap at "002" stays open. Labels are padded to three digits, so 999 positions
// give "1000".
TEST(Order, NextFreeNoSkipsLabelsInUse) {
    struct Case {
        const char* name;
        std::vector<const char*> labels;
        const char* next;
    };
    const Case cases[] = {
        {"empty order", {}, "001"},
        {"labels in sequence", {"001", "002"}, "003"},
        {"the count's label taken after a deletion", {"002"}, "003"},
        {"a gap below is left alone", {"001", "003"}, "004"},
        {"labels of other forms do not block", {"A", "Б"}, "003"},
        {"over three digits", std::vector<const char*>(999, "x"), "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TkvfOrder order;
        for (const char* label : c.labels)
            order.AddPosition().No = label;
        EXPECT_EQ(c.next, order.NextFreeNo());
    }
}

// Both sorts compare raw bytes. Upper-case Latin sorts before lower-case, and Cyrillic UTF-8 sorts
// after all ASCII. "Я" (D0 AF) comes before "а" (D0 B0).
TEST(Order, SortsInByteOrder) {
    TkvfOrder order;
    fill(order, {{"B", true}, {"a", true}, {"A", true}, {"Я", true}, {"а", true}});
    order.SortByName();
    EXPECT_EQ((std::vector<std::string>{"A", "B", "a", "Я", "а"}), nos(order));
    // After the name sort, the first three positions are A, B and a. They are renumbered so that
    // numeric order and byte order differ: byte order gives "1", "10", "9".
    order.Positions[0]->No = "10";
    order.Positions[1]->No = "9";
    order.Positions[2]->No = "1";
    order.SortByNo();
    EXPECT_EQ("1", order.Position(0).No);
    EXPECT_EQ("10", order.Position(1).No);
    EXPECT_EQ("9", order.Position(2).No);
}

// FirstIncluded and NextIncluded share the order's Cursor and skip positions that are not
// included. Once the end is reached, Cursor holds 100000 and later calls keep returning null.
TEST(Order, IncludedIteration) {
    TkvfOrder order;
    fill(order, {{"1", false}, {"2", true}, {"3", false}, {"4", true}});
    EXPECT_EQ(2, order.IncludedCount());
    EXPECT_TRUE(order.HasIncluded());
    std::vector<std::string> seen;
    for (TkvfConstruction* p = order.FirstIncluded(); p != nullptr; p = order.NextIncluded())
        seen.push_back(p->No);
    EXPECT_EQ((std::vector<std::string>{"2", "4"}), seen);
    EXPECT_EQ(100000, order.Cursor);
    EXPECT_EQ(nullptr, order.NextIncluded());

    // With nothing included, FirstIncluded gives null straight away, so a loop like the one above
    // runs zero times.
    TkvfOrder none;
    fill(none, {{"1", false}});
    EXPECT_FALSE(none.HasIncluded());
    EXPECT_EQ(nullptr, none.FirstIncluded());
}

// Deleting index 1 shifts "3" down to index 1. Index 2 then equals the count and throws
// out_of_range instead of being ignored.
TEST(Order, DeletePosition) {
    TkvfOrder order;
    fill(order, {{"1", true}, {"2", true}, {"3", true}});
    order.DeletePosition(1);
    EXPECT_EQ((std::vector<std::string>{"1", "3"}), nos(order));
    EXPECT_THROW(order.DeletePosition(2), std::out_of_range);
    order.ClearPositions();
    EXPECT_EQ(0, order.Count());
}

} // namespace
} // namespace kvf::test
