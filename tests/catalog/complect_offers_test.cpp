// The exact filter texts of the fittings dialog's drop-down lists, for a
// system of group 110 (family 100) and material 3.

#include "catalog/furn_filters.h"

#include <gtest/gtest.h>

namespace kvf {
namespace {

constexpr int G = 110;
constexpr int F = 100;
constexpr int M = 3;

TEST(FurnFiltersTest, ComponentListsOfWindowsAndDoors) {
    const std::string common = "(CommonGrp=110 or CommonGrp=100 or CommonGrp=0) and ";
    const std::string tail = " and Use=1 and (Material=3 or Material=0)";
    const struct Case {
        const char* name;
        std::string actual;
        std::string expected;
    } cases[] = {
        {"complect, single window sash", ComplectFilter(G, F, false, {0, 0, 0}, M),
         common + "(Group=10 or Group=12) and (SubGroup=0 or SubGroup=0 or SubGroup=0)" + tail},
        {"complect, secondary door sash", ComplectFilter(G, F, true, {22, 23, 24}, M),
         common + "(Group=11 or Group=12) and (SubGroup=22 or SubGroup=23 or SubGroup=24)" + tail},
        {"handle, window", HandleFilter(G, F, false, M), common + "(Group=30 or Group=32)" + tail},
        {"handle, door", HandleFilter(G, F, true, M),
         common + "(Group=31 or Group=33 or Group=34 or Group=32)" + tail},
        {"hinge, window", HingeFilter(G, F, false, M), common + "(Group=20 or Group=22)" + tail},
        {"hinge, door", HingeFilter(G, F, true, M), common + "(Group=21 or Group=22)" + tail},
        {"lock, window without handle", LockFilter(G, F, false, 0, M),
         common + "(Group=40 or Group=42)" + tail},
        {"lock, window with a window handle", LockFilter(G, F, false, 30, M),
         common + "(Group=40 or Group=42)" + tail},
        {"lock, door without handle", LockFilter(G, F, true, 0, M),
         common + "(Group=41 or Group=43 or Group=44 or Group=42)" + tail},
        {"lock, door with a door handle", LockFilter(G, F, true, 31, M),
         common + "(Group=41 or Group=43 or Group=44 or Group=42)" + tail},
        {"lock, door with a handle of group 33", LockFilter(G, F, true, 33, M),
         common + "(Group=41 or Group=43 or Group=42)" + tail},
        {"lock, door with a handle of group 34", LockFilter(G, F, true, 34, M),
         common + "(Group=41 or Group=44 or Group=42)" + tail},
        {"lock, window with a handle of group 33", LockFilter(G, F, false, 33, M),
         common + "(Group=41 or Group=43 or Group=42)" + tail},
        {"cylinder", CylinderFilter(G, F, M), common + "Group=45" + tail},
        {"drive", DriveFilter(G, F, M), common + "Group=50" + tail},
        {"latch", LatchFilter(G, F), common + "Group=46 and Use=1"},
        {"the order's default handle", OrderHandleFilter(G, F),
         "(Group=30 or Group=31 or Group=32) and Use=1 and (CommonGrp=110 or CommonGrp=100 or CommonGrp=0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.actual);
    }
}

} // namespace
} // namespace kvf
