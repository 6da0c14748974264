// What the fittings dialog's complect lists offer, for a system of group 110
// (family 100) and material 3: the exact filter texts, and the same choice
// when rows are tested without the filter.

#include "catalog/complect_offers.h"

#include "catalog/filter.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvf {
namespace {

// System group, family and material shared by every case; the expected texts below spell out these
// same numbers.
constexpr int G = 110;
constexpr int F = 100;
constexpr int M = 3;

// Pairs an offer with the exact filter text it must produce; both tests use the same list.
struct Case {
    const char* name;
    TComplectOffer offer;
    std::string text;
};

// Most offers share the same frame. The common prefix admits rows of the system's group, its
// family or CommonGrp 0, and the tail asks for Use=1 and material M or 0. The latch has no
// material clause. The order's default handle puts the groups first and CommonGrp last, with no
// material test.
std::vector<Case> Cases() {
    const std::string common = "(CommonGrp=110 or CommonGrp=100 or CommonGrp=0) and ";
    const std::string tail = " and Use=1 and (Material=3 or Material=0)";
    return {
        {"complect, single window sash", ComplectOffer(G, F, false, {0, 0, 0}, M),
         common + "(Group=10 or Group=12) and (SubGroup=0 or SubGroup=0 or SubGroup=0)" + tail},
        {"complect, secondary door sash", ComplectOffer(G, F, true, {22, 23, 24}, M),
         common + "(Group=11 or Group=12) and (SubGroup=22 or SubGroup=23 or SubGroup=24)" + tail},
        {"handle, window", HandleOffer(G, F, false, M), common + "(Group=30 or Group=32)" + tail},
        {"handle, door", HandleOffer(G, F, true, M),
         common + "(Group=31 or Group=33 or Group=34 or Group=32)" + tail},
        {"hinge, window", HingeOffer(G, F, false, M), common + "(Group=20 or Group=22)" + tail},
        {"hinge, door", HingeOffer(G, F, true, M), common + "(Group=21 or Group=22)" + tail},
        {"lock, window without handle", LockOffer(G, F, false, 0, M),
         common + "(Group=40 or Group=42)" + tail},
        {"lock, window with a window handle", LockOffer(G, F, false, 30, M),
         common + "(Group=40 or Group=42)" + tail},
        {"lock, door without handle", LockOffer(G, F, true, 0, M),
         common + "(Group=41 or Group=43 or Group=44 or Group=42)" + tail},
        {"lock, door with a door handle", LockOffer(G, F, true, 31, M),
         common + "(Group=41 or Group=43 or Group=44 or Group=42)" + tail},
        {"lock, door with a handle of group 33", LockOffer(G, F, true, 33, M),
         common + "(Group=41 or Group=43 or Group=42)" + tail},
        {"lock, door with a handle of group 34", LockOffer(G, F, true, 34, M),
         common + "(Group=41 or Group=44 or Group=42)" + tail},
        {"lock, window with a handle of group 33", LockOffer(G, F, false, 33, M),
         common + "(Group=41 or Group=43 or Group=42)" + tail},
        {"cylinder", CylinderOffer(G, F, M), common + "Group=45" + tail},
        {"drive", DriveOffer(G, F, M), common + "Group=50" + tail},
        {"latch", LatchOffer(G, F), common + "Group=46 and Use=1"},
        {"the order's default handle", OrderHandleOffer(G, F),
         "(Group=30 or Group=31 or Group=32) and Use=1 and (CommonGrp=110 or CommonGrp=100 or CommonGrp=0)"},
    };
}

// Compares the texts character for character, so clause order and spacing are part of what each
// offer promises.
TEST(ComplectOffersTest, ComponentListsOfWindowsAndDoors) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.offer.FilterText());
    }
}

// The demo sweep picks parts with Accepts where the dialog filters the table
// by the text: both must take the same rows.
TEST(ComplectOffersTest, RowsAcceptedAreTheRowsTheFilterPasses) {
    // Names and kinds match the fields the filter texts mention; the values built below follow
    // this order.
    const std::vector<FieldDef> fields = {{"Group", FieldKind::Int16},
                                          {"SubGroup", FieldKind::Int16},
                                          {"CommonGrp", FieldKind::Int32},
                                          {"Use", FieldKind::Int16},
                                          {"Material", FieldKind::Int32}};
    // Every group any offer lists, plus 0 and 60, which none lists, so the filter is tried on rows
    // it must refuse.
    const int groups[] = {0, 10, 11, 12, 20, 21, 22, 30, 31, 32, 33, 34, 40, 41, 42, 43, 44, 45, 46, 50, 60};
    // Each case walks 21 groups × 5 sub-groups × 5 CommonGrp × 2 Use × 3 materials, which is 3150
    // rows. The grid includes another system's groups (200, 210) and a foreign material (5).
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const auto filter = CompiledFilter::Compile(c.offer.FilterText(), fields);
        int accepted = 0;
        for (int group : groups)
            for (int subGroup : {0, 11, 12, 22, 23})
                for (int commonGrp : {0, F, G, 200, 210})
                    for (int use : {0, 1})
                        for (int material : {0, M, 5}) {
                            // The same row twice: as the struct Accepts reads, and as Values in
                            // field order for the compiled filter.
                            const TComplectFields row{group, subGroup, commonGrp, use, material};
                            const std::vector<Value> values = {int64_t{group}, int64_t{subGroup},
                                                               int64_t{commonGrp}, int64_t{use},
                                                               int64_t{material}};
                            const bool accepts = c.offer.Accepts(row);
                            // ASSERT stops the case at the first row where the two disagree, and
                            // the message names that row.
                            ASSERT_EQ(filter->Matches(values), accepts)
                                << "Group " << group << ", SubGroup " << subGroup << ", CommonGrp "
                                << commonGrp << ", Use " << use << ", Material " << material;
                            accepted += accepts ? 1 : 0;
                        }
        // At least one accepted row, so the two cannot agree merely by both refusing everything.
        EXPECT_LT(0, accepted);
    }
}

} // namespace
} // namespace kvf
