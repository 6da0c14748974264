// The meaning of complect groups and sub-groups that the fittings dialog,
// the catalog check and the demo sweep share.

#include "catalog/complect_groups.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace kvf {
namespace {

// For each group number, checks the part PartOfGroup names, whether IsMainComplectGroup treats it
// as a main complect, and which sash kinds it fits. In this table the tens name the part and the
// units the sash: 0 for a window, 1 for a door, 2 for either. Groups 33 and 34 are door handles
// tied to locks 43 and 44. Numbers with no part (0, 13, 35, 47, 60) give nullopt and fit both
// kinds of sash, so an unknown group never shuts a sash out.
TEST(ComplectGroupsTest, PartAndSashKindOfEachGroup) {
    const struct Case {
        const char* name;
        int group;
        // Left empty where the group names no part at all.
        std::optional<TFurnPart> part;
        bool fitsWindow;
        bool fitsDoor;
    } cases[] = {
        {"window complect", 10, TFurnPart::Complect, true, false},
        {"door complect", 11, TFurnPart::Complect, false, true},
        {"complect for either", 12, TFurnPart::Complect, true, true},
        {"window hinge", 20, TFurnPart::Hinge, true, false},
        {"door hinge", 21, TFurnPart::Hinge, false, true},
        {"hinge for either", 22, TFurnPart::Hinge, true, true},
        {"window handle", 30, TFurnPart::Handle, true, false},
        {"door handle", 31, TFurnPart::Handle, false, true},
        {"handle for either", 32, TFurnPart::Handle, true, true},
        {"door handle with lock 43", 33, TFurnPart::Handle, false, true},
        {"door handle with lock 44", 34, TFurnPart::Handle, false, true},
        {"window lock", 40, TFurnPart::Lock, true, false},
        {"door lock", 41, TFurnPart::Lock, false, true},
        {"lock for either", 42, TFurnPart::Lock, true, true},
        {"lock of handle 33", 43, TFurnPart::Lock, false, true},
        {"lock of handle 34", 44, TFurnPart::Lock, false, true},
        {"cylinder", 45, TFurnPart::Cylinder, false, true},
        {"latch", 46, TFurnPart::Latch, false, true},
        {"door closer", 50, TFurnPart::Drive, false, true},
        {"no group", 0, std::nullopt, true, true},
        {"between the complects and the hinges", 13, std::nullopt, true, true},
        {"past the handles", 35, std::nullopt, true, true},
        {"past the latch", 47, std::nullopt, true, true},
        {"transom mechanisms, added as additional complects", 60, std::nullopt, true, true},
    };
    // Each case is checked on all four functions, so a change to the group numbering has to keep
    // them in step.
    for (const Case& c : cases) {
        // Labels any failure with the case name, since the table has many rows.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.part, PartOfGroup(c.group));
        // An optional compared with an enum value is false when it is empty, so every group
        // without a part must also report false here; true is expected only for 10, 11 and 12.
        EXPECT_EQ(c.part == TFurnPart::Complect, IsMainComplectGroup(c.group));
        // The second argument is the door flag, so false asks whether the group fits a window
        // sash.
        EXPECT_EQ(c.fitsWindow, GroupFitsSash(c.group, false));
        EXPECT_EQ(c.fitsDoor, GroupFitsSash(c.group, true));
    }
}

// OfferedGroups lists the sash's own group first, then the door-only handle or lock groups 33/34
// or 43/44, and the shared group last; door handles, for example, give 31, 33, 34, 32. Cylinders,
// drives and latches have one group each and give the same single-group list on both kinds of
// sash.
TEST(ComplectGroupsTest, GroupsOfferedOnWindowsAndDoorsListTheirOwnFirst) {
    const struct Case {
        const char* name;
        TFurnPart part;
        bool door;
        std::vector<int> expected;
    } cases[] = {
        {"window complects", TFurnPart::Complect, false, {10, 12}},
        {"door complects", TFurnPart::Complect, true, {11, 12}},
        {"window handles", TFurnPart::Handle, false, {30, 32}},
        {"door handles", TFurnPart::Handle, true, {31, 33, 34, 32}},
        {"window hinges", TFurnPart::Hinge, false, {20, 22}},
        {"door hinges", TFurnPart::Hinge, true, {21, 22}},
        {"window locks", TFurnPart::Lock, false, {40, 42}},
        {"door locks", TFurnPart::Lock, true, {41, 43, 44, 42}},
        {"cylinders on a window", TFurnPart::Cylinder, false, {45}},
        {"cylinders on a door", TFurnPart::Cylinder, true, {45}},
        {"drives on a window", TFurnPart::Drive, false, {50}},
        {"drives on a door", TFurnPart::Drive, true, {50}},
        {"latches on a window", TFurnPart::Latch, false, {46}},
        {"latches on a door", TFurnPart::Latch, true, {46}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, OfferedGroups(c.part, c.door));
    }
}

// The locks offered depend on the handle already chosen. Handles 0, 30, 31 and 32 leave the plain
// list alone, while handle 33 keeps only lock 43 and drops 44, and 34 does the reverse. Either of
// them brings in the door locks even on a window: a window with handle 33 gets 41, 43, 42 and not
// 40, 42.
TEST(ComplectGroupsTest, LocksOfferedBesideAHandle) {
    const struct Case {
        const char* name;
        bool door;
        int handleGroup;
        std::vector<int> expected;
    } cases[] = {
        {"window, no handle", false, 0, {40, 42}},
        {"window, window handle", false, 30, {40, 42}},
        {"door, no handle", true, 0, {41, 43, 44, 42}},
        {"door, door handle", true, 31, {41, 43, 44, 42}},
        {"door, handle for either", true, 32, {41, 43, 44, 42}},
        {"door, handle 33 keeps lock 43 only", true, 33, {41, 43, 42}},
        {"door, handle 34 keeps lock 44 only", true, 34, {41, 44, 42}},
        {"window, handle 33 takes the door locks", false, 33, {41, 43, 42}},
        {"window, handle 34 takes the door locks", false, 34, {41, 44, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, OfferedLockGroups(c.door, c.handleGroup));
    }
}

// ComplectSubGroups returns three sub-groups per sash. A single sash gets 0, 0, 0, and the main
// sash of a pair repeats one value three times. The other sash gets three different ones. In these
// cases the tens digit equals the sash number and a units digit of 1 marks the main sash, so the
// right sash of a left-main pair gets 22, 23, 24.
TEST(ComplectGroupsTest, SubGroupsOfEachSash) {
    const struct Case {
        const char* name;
        TConstrType constrType;
        int sash;
        TSubGroups expected;
    } cases[] = {
        {"single sash", TConstrType::Single, 1, {0, 0, 0}},
        {"left-main pair, main left sash", TConstrType::PairLeftMain, 1, {11, 11, 11}},
        {"left-main pair, right sash", TConstrType::PairLeftMain, 2, {22, 23, 24}},
        {"right-main pair, main right sash", TConstrType::PairRightMain, 2, {21, 21, 21}},
        {"right-main pair, left sash", TConstrType::PairRightMain, 1, {12, 13, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The function takes the construction type as a byte, so the enum goes through AsByte.
        EXPECT_EQ(c.expected, ComplectSubGroups(AsByte(c.constrType), c.sash));
    }
    // A byte outside the ConstrType values falls back to the single-sash result rather than
    // failing.
    EXPECT_EQ((TSubGroups{0, 0, 0}), ComplectSubGroups(7, 1)) << "a byte that is no ConstrType";
}

// SubGroupLayout reads a sub-group back into construction type, sash and main flag. Both 0 and 15,
// which no pair's list holds, come back as single sash 1, main.
TEST(ComplectGroupsTest, LayoutASubGroupImplies) {
    const struct Case {
        const char* name;
        int subGroup;
        TConstrType constrType;
        int sash;
        bool main;
    } cases[] = {
        {"single sash", 0, TConstrType::Single, 1, true},
        {"main left sash", 11, TConstrType::PairLeftMain, 1, true},
        {"right sash beside a main left one", 23, TConstrType::PairLeftMain, 2, false},
        {"main right sash", 21, TConstrType::PairRightMain, 2, true},
        {"left sash beside a main right one", 14, TConstrType::PairRightMain, 1, false},
        {"no pair's sub-group", 15, TConstrType::Single, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TSubGroupLayout layout = SubGroupLayout(c.subGroup);
        EXPECT_EQ(c.constrType, layout.ConstrType);
        EXPECT_EQ(c.sash, layout.Sash);
        EXPECT_EQ(c.main, layout.Main);
    }
}

// A complect the dialog offers on a sash is one made for that very sash.
TEST(ComplectGroupsTest, OfferedSubGroupsLeadBackToTheirSash) {
    // Round-trip check: every sub-group ComplectSubGroups offers must lead SubGroupLayout back to
    // the same pair, the same sash and the right main flag.
    for (TConstrType pair : {TConstrType::PairLeftMain, TConstrType::PairRightMain}) {
        for (int sash : {1, 2}) {
            // Walks all three sub-groups of the sash, including the repeated value on the main
            // one.
            for (int subGroup : ComplectSubGroups(AsByte(pair), sash)) {
                SCOPED_TRACE("ConstrType " + std::to_string(AsByte(pair)) + ", sash " + std::to_string(sash) +
                             ", sub-group " + std::to_string(subGroup));
                const TSubGroupLayout layout = SubGroupLayout(subGroup);
                EXPECT_EQ(pair, layout.ConstrType);
                EXPECT_EQ(sash, layout.Sash);
                // Main must hold exactly on the sash MainSash gives for the pair, and on no other
                // sash.
                EXPECT_EQ(sash == MainSash(pair), layout.Main);
            }
        }
    }
}

} // namespace
} // namespace kvf
