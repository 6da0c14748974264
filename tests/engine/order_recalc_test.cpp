// RecalcOrder's options: which positions a run re-prices and where a stop ends it.

#include "engine/order_recalc.h"

#include "engine_fixture.h"
#include "model/currency_item.h"
#include "model/furn_comp.h"

namespace kvf::test {
namespace {

class RecalcOrderTest : public EngineTest {
protected:
    // Three positions with one A1 each, priced at 2.5; the second is left out of the order.
    RecalcOrderTest() {
        // A1 costs 2.5 in currency 1 at rate 1.0. The first position's cost is computed at that
        // price before the copies are made, so all three carry the old cost. The price then rises
        // to 5.0, so any position that is re-priced gets a different cost. Position(1) is the copy
        // numbered "2".
        Row(dm.T_Catalog, {{"ID", "A1"}, {"Name", "Артикул A1"}, {"Price", 2.5}, {"Currency", 1}});
        order.Currencies.push_back(std::make_unique<TkvfCurrencyItem>(1, 1.0f));
        lookups.SetPricing({&order.Currencies, 1});
        sash->FurnComp = std::make_unique<TkvfFurnComp>(sash);
        sash->FurnComp->AddItem(lookups, "A1", "", 0, 1, "", 0, false, "");
        position->RecalcCost(lookups);
        for (const char* no : {"2", "3"}) {
            TkvfConstruction& copy = order.AddPosition();
            copy.CopyFrom(*position);
            copy.No = no;
        }
        order.Position(1).Included = false;
        setPrice(5.0);
    }

    // A failed ASSERT here returns from setPrice only.
    void setPrice(double price) {
        ASSERT_TRUE(dm.T_Catalog.Locate("ID", {Value(std::string("A1"))}));
        dm.T_Catalog.Edit();
        dm.T_Catalog.SetValue("Price", price);
        dm.T_Catalog.Post();
    }
};

TEST_F(RecalcOrderTest, OptionsChooseThePositionsAndAStopEndsTheRun) {
    struct Case {
        const char* name;
        bool includedOnly;
        // Progress is called with a position's index before that position. Returning false stops
        // the run there, so the position whose call said stop is not re-priced.
        int stopAt; // the index whose Progress call says stop; -1 for none
        std::vector<int> progress;
        std::vector<bool> repriced;
    };
    // Index 1 is excluded, so with includedOnly it never reaches Progress. Stopping at 2 re-prices
    // 0 and 1, and stopping at 0 re-prices nothing.
    const Case cases[] = {
        {"every position", false, -1, {0, 1, 2}, {true, true, true}},
        {"included only", true, -1, {0, 2}, {true, false, true}},
        {"stopped before the third", false, 2, {0, 1, 2}, {true, true, false}},
        {"stopped at once", true, 0, {0}, {false, false, false}},
    };
    const Money before = order.Position(0).Cost;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < order.Count(); ++i) {
            // Each case starts from the old cost; otherwise a position re-priced in an earlier
            // case would count as re-priced again.
            order.Position(i).Cost = before;
        }
        std::vector<int> progress;
        RecalcOptions options;
        options.PricesOnly = true;
        options.IncludedOnly = c.includedOnly;
        options.Progress = [&](int index) {
            progress.push_back(index);
            return index != c.stopAt;
        };
        RecalcOrder(EngineContext{dm, lookups, prompter, false}, order, options);
        EXPECT_EQ(c.progress, progress);
        std::vector<bool> repriced;
        for (int i = 0; i < order.Count(); ++i) {
            // Re-pricing shows as a cost different from before, which holds because the price went
            // from 2.5 to 5.0.
            repriced.push_back(order.Position(i).Cost != before);
        }
        EXPECT_EQ(c.repriced, repriced);
    }
}

} // namespace
} // namespace kvf::test
