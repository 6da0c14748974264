// The undo history of an order: each kind of step taken back and done again
// gives the order's saved bytes of before and after, the saved mark follows
// the history, and a step holds only what it touched.

#include "base/error.h"
#include "base/typed_stream.h"
#include "model/order.h"
#include "model/order_history.h"
#include "support/same_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kvf {
namespace {

using test::SameBytes;

// The bytes the order is saved as.
std::string savedBytes(const TkvfOrder& order) {
    // Serializes the order with SaveToStream. Each test compares these bytes, so undo and redo
    // must restore everything the file writes.
    TSpecStream stream;
    order.SaveToStream(stream);
    return stream.Bytes();
}

// Builds sample position number. Its label comes from NextFreeNo, and its name letter counts back
// from Z (0 gives Z, 7 gives S). Number is number + 1, and the width and height grow by 50 and 20
// per number.
void addPosition(TkvfOrder& order, int number) {
    const std::string no = order.NextFreeNo();
    TkvfConstruction& position = order.AddPosition();
    position.No = no;
    // Names in the reverse order of the labels, so a sort by name moves them.
    position.Name = "Окно " + std::string(1, static_cast<char>('Z' - number));
    position.Number = number + 1;
    position.Note = {"примечание " + std::to_string(number)};
    position.Cost = Money::FromRaw(10000 * 1000 * (number + 1));
    TkvfShapeSizes sizes;
    sizes.B = 600 + 50 * number;
    sizes.H = 1200 + 20 * number;
    // Only position 2 is a pair, with X 300 and Y 400, so the sample mixes two shapes.
    if (number == 2) {
        sizes.Shape = 1; // a pair
        sizes.X = 300;
        sizes.Y = 300 + 50 * number;
    }
    position.SetShape(sizes, 215);
}

// An order with head fields, one currency and positions 0 to positions - 1. With the default five,
// the labels run 001 to 005, which the step names below rely on.
std::unique_ptr<TkvfOrder> sampleOrder(int positions = 5) {
    auto order = std::make_unique<TkvfOrder>();
    order->OrderNo = "З-17";
    order->Customer = "Петров";
    order->Memo = {"первая строка", "вторая"};
    order->Currencies.push_back(std::make_unique<TkvfCurrencyItem>(1, 1.0f));
    order->CurrencyID = 1;
    order->Material = 3;
    for (int i = 0; i < positions; ++i) {
        addPosition(*order, i);
    }
    return order;
}

// One kind of undo step: step changes the order and records that change in the history, and
// stepName is what UndoName must then report.
struct StepCase {
    const char* name;
    std::function<void(TkvfOrder&, TOrderHistory&)> step;
    const char* stepName;
};

// Each step takes its before image, order or snapshot ahead of the change it makes, since the
// history is only told afterwards.
const StepCase kSteps[] = {
    {"a new position",
     [](TkvfOrder& order, TOrderHistory& history) {
         addPosition(order, 7);
         // The new position is the last one, so one position is recorded as inserted at Count() -
         // 1.
         history.RecordInserted(order.Count() - 1, 1,
                                StepName(TStepKind::NewPosition, order.Positions.back()->No));
     },
     "добавление позиции 006"},
    {"an edit in place",
     [](TkvfOrder& order, TOrderHistory& history) {
         TPositionImage before = PositionImage(order.Position(1));
         order.Position(1).Name = "Дверь";
         order.Position(1).SetShape({900, 2100, 0, 0, 0, 0, 0}, 215);
         history.RecordPositionEdit(1, std::move(before), StepName(TStepKind::EditSize, "002"));
     },
     "изменение размеров позиции 002"},
    {"an edit through a copy that replaces the position",
     [](TkvfOrder& order, TOrderHistory& history) {
         // The unique_ptr at place 2 is replaced by a copy with Number 9, so undo must put back a
         // position whose Order points at this order.
         auto copy = std::make_unique<TkvfConstruction>(&order);
         copy->CopyFrom(order.Position(2));
         copy->Number = 9;
         TPositionImage before = PositionImage(order.Position(2));
         order.Positions[2] = std::move(copy);
         history.RecordPositionEdit(2, std::move(before), StepName(TStepKind::EditPosition, "003"));
     },
     "изменение позиции 003"},
    {"a deletion",
     [](TkvfOrder& order, TOrderHistory& history) {
         // Images and their places are taken while position 2 still exists.
         std::vector<TPlacedImage> removed = PlacedImages(order, {2});
         order.DeletePosition(2);
         history.RecordRemoved(std::move(removed), StepName(TStepKind::DeletePosition, "003"));
     },
     "удаление позиции 003"},
    {"a deletion of positions apart, recorded out of order",
     [](TkvfOrder& order, TOrderHistory& history) {
         std::vector<TPlacedImage> removed = PlacedImages(order, {0, 3});
         // The swap leaves the list out of place order. Position 3 is deleted before 0 so that
         // place 3 still names the same position, and undo must put both back at places 0 and 3
         // regardless of list order.
         std::swap(removed[0], removed[1]);
         order.DeletePosition(3);
         order.DeletePosition(0);
         history.RecordRemoved(std::move(removed), "удаление позиций");
     },
     "удаление позиций"},
    {"a paste of two positions",
     [](TkvfOrder& order, TOrderHistory& history) {
         // first is the count before the paste, so both copies are recorded as one insertion of
         // two at the old end.
         const int first = order.Count();
         for (int i : {0, 2}) {
             auto copy = std::make_unique<TkvfConstruction>(&order);
             copy->CopyFrom(order.Position(i));
             copy->No = order.NextFreeNo();
             order.AppendPosition(std::move(copy));
         }
         history.RecordInserted(first, 2, StepName(TStepKind::PastePositions));
     },
     "вставка позиций"},
    {"a drag to another place",
     [](TkvfOrder& order, TOrderHistory& history) {
         // The order of positions is taken before the first one is moved to place 3.
         const auto before = PositionOrder(order);
         auto moved = std::move(order.Positions[0]);
         order.Positions.erase(order.Positions.begin());
         order.Positions.insert(order.Positions.begin() + 3, std::move(moved));
         history.RecordReorder(before, StepName(TStepKind::MovePosition, "001"));
     },
     "перемещение позиции 001"},
    {"a sort",
     [](TkvfOrder& order, TOrderHistory& history) {
         const auto before = PositionOrder(order);
         // With names running backwards from Z, the sort reorders every position.
         order.SortByName();
         history.RecordReorder(before, StepName(TStepKind::SortByName));
     },
     "сортировка по изделиям"},
    {"an exclusion",
     [](TkvfOrder& order, TOrderHistory& history) {
         order.Position(3).Included = false;
         history.RecordInclusion({3}, StepName(TStepKind::ExcludePosition, "004"));
     },
     "исключение позиции 004"},
    {"an exclusion of all",
     [](TkvfOrder& order, TOrderHistory& history) {
         // Only positions that were included are listed, so an undo includes none that were
         // already excluded.
         std::vector<int> flipped;
         for (int i = 0; i < order.Count(); ++i) {
             if (order.Position(i).Included) {
                 order.Position(i).Included = false;
                 flipped.push_back(i);
             }
         }
         history.RecordInclusion(flipped, StepName(TStepKind::ExcludeAll));
     },
     "исключение всех позиций"},
    {"the order's properties",
     [](TkvfOrder& order, TOrderHistory& history) {
         // The Scope::Head snapshot is taken before the customer, tax, memo and currencies change.
         TOrderSnapshot before(order, TOrderSnapshot::Scope::Head);
         order.Customer = "Сидоров";
         order.NDSTax = 18;
         order.Memo.push_back("третья");
         order.Currencies.push_back(std::make_unique<TkvfCurrencyItem>(2, 95.5f));
         history.RecordChanges(before, StepName(TStepKind::OrderProperties));
     },
     "изменение реквизитов заказа"},
    {"a recalculation",
     [](TkvfOrder& order, TOrderHistory& history) {
         // This is a full snapshot, yet only positions 0 and 4 change;
         // StepsHoldOnlyWhatTheyTouched expects the step to keep just those two.
         TOrderSnapshot before(order);
         order.Position(0).Cost = Money::FromRaw(10000 * 7);
         order.Position(4).Cost = Money::FromRaw(10000 * 8);
         history.RecordChanges(before, StepName(TStepKind::Recalculation));
     },
     "пересчет заказа"},
    {"clearing",
     [](TkvfOrder& order, TOrderHistory& history) {
         // Without a list of places every position is taken, before ClearPositions empties the
         // order.
         std::vector<TPlacedImage> removed = PlacedImages(order);
         order.ClearPositions();
         history.RecordRemoved(std::move(removed), StepName(TStepKind::ClearOrder));
     },
     "очистка заказа"},
};

// Finds a step of kSteps by its case name.
const StepCase& stepCase(std::string_view name) {
    return *std::find_if(std::begin(kSteps), std::end(kSteps),
                         [&](const StepCase& c) { return name == c.name; });
}

// Each step runs on a fresh five-position order. Its bytes must change, undo must give back the
// bytes from before it and redo those from after it, twice, and every position must point at this
// order again.
TEST(UndoHistory, EachStepUndoneAndRedoneGivesTheSavedBytes) {
    for (const StepCase& c : kSteps) {
        SCOPED_TRACE(c.name);
        auto order = sampleOrder();
        TOrderHistory history(*order);
        const std::string before = savedBytes(*order);
        c.step(*order, history);
        const std::string after = savedBytes(*order);
        ASSERT_NE(before, after);
        ASSERT_EQ(c.stepName, history.UndoName());
        // Twice round, so the way back built by a redo is checked too.
        for (int round = 0; round < 2; ++round) {
            history.Undo();
            EXPECT_TRUE(SameBytes(before, savedBytes(*order)));
            EXPECT_EQ(c.stepName, history.RedoName());
            EXPECT_FALSE(history.CanUndo());
            history.Redo();
            EXPECT_TRUE(SameBytes(after, savedBytes(*order)));
            EXPECT_FALSE(history.CanRedo());
        }
        for (const auto& position : order->Positions) {
            EXPECT_EQ(order.get(), position->Order);
        }
    }
}

// Eight positions keep every place the steps use: the count goes to 9 after the new position, 8
// and 6 after the deletions, 8 after the paste, and 0 after clearing. states[i] holds the bytes
// after step i, so undo walks back to states[0] and redo walks forward again.
TEST(UndoHistory, ManyStepsGoBackToTheStart) {
    auto order = sampleOrder(8);
    TOrderHistory history(*order);
    std::vector<std::string> states{savedBytes(*order)};
    for (const StepCase& c : kSteps) {
        c.step(*order, history);
        states.push_back(savedBytes(*order));
    }
    // No step was merged or forgotten under the default budget.
    ASSERT_EQ(static_cast<int>(std::size(kSteps)), history.UndoCount());
    for (size_t i = states.size() - 1; i > 0; --i) {
        SCOPED_TRACE(kSteps[i - 1].name);
        history.Undo();
        EXPECT_TRUE(SameBytes(states[i - 1], savedBytes(*order)));
    }
    for (size_t i = 1; i < states.size(); ++i) {
        history.Redo();
        EXPECT_TRUE(SameBytes(states[i], savedBytes(*order)));
    }
}

// The values an order keeps in memory and the layout of an older file come back with its properties.
TEST(UndoHistory, PropertiesOfAnOlderFileComeBackWhole) {
    // A full snapshot must bring back Material, 3 from sampleOrder, together with the older
    // Version and both obsolete texts, which neither undo nor redo may replace.
    auto order = sampleOrder(2);
    order->Version = "01.06.2009";
    order->ObsoleteText1 = "старое 1";
    order->ObsoleteText2 = "старое 2";
    TOrderHistory history(*order);
    const std::string before = savedBytes(*order);
    TOrderSnapshot snapshot(*order);
    order->Material = 5;
    order->Customer = "Сидоров";
    history.RecordChanges(snapshot, StepName(TStepKind::OrderProperties));
    history.Undo();
    EXPECT_TRUE(SameBytes(before, savedBytes(*order)));
    EXPECT_EQ("01.06.2009", order->Version);
    EXPECT_EQ("старое 1", order->ObsoleteText1);
    EXPECT_EQ("старое 2", order->ObsoleteText2);
    EXPECT_EQ(3, order->Material);
    history.Redo();
    EXPECT_EQ(5, order->Material);
    EXPECT_EQ("Сидоров", order->Customer);
    EXPECT_EQ("01.06.2009", order->Version);
}

// Each record call here names a change that did not happen, so none may add a step, and the saved
// mark stays.
TEST(UndoHistory, ChangesThatChangeNothingAreNoSteps) {
    auto order = sampleOrder();
    TOrderHistory history(*order);
    history.RecordPositionEdit(1, PositionImage(order->Position(1)), "изменение позиции 002");
    history.RecordReorder(PositionOrder(*order), "сортировка по позициям");
    history.RecordChanges(TOrderSnapshot(*order), "пересчет заказа");
    history.RecordInserted(order->Count(), 0, "вставка позиций");
    history.RecordRemoved({}, "очистка заказа");
    history.RecordInclusion({}, "включение всех позиций");
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.AtSaved());
}

// Both names are empty while the stacks are empty. Recording the sort after an undo drops the
// undone exclusion, leaving the deletion and the sort.
TEST(UndoHistory, NamesFollowTheStacksAndANewStepDropsTheUndone) {
    auto order = sampleOrder();
    TOrderHistory history(*order);
    EXPECT_EQ("", history.UndoName());
    EXPECT_EQ("", history.RedoName());
    stepCase("a deletion").step(*order, history);
    stepCase("an exclusion").step(*order, history);
    EXPECT_EQ("исключение позиции 004", history.UndoName());
    history.Undo();
    EXPECT_EQ("удаление позиции 003", history.UndoName());
    EXPECT_EQ("исключение позиции 004", history.RedoName());
    stepCase("a sort").step(*order, history);
    EXPECT_EQ("сортировка по изделиям", history.UndoName());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(2, history.UndoCount());
}

// Traces the saved mark: it starts at the empty history and MarkSaved moves it to the current
// place. Once the step it stood after is dropped by a new step, no undo or redo reaches it again
// until the next MarkSaved.
TEST(UndoHistory, SavedMarkFollowsThePlaceInTheHistory) {
    auto order = sampleOrder();
    TOrderHistory history(*order);
    EXPECT_TRUE(history.AtSaved());
    stepCase("a deletion").step(*order, history);
    EXPECT_FALSE(history.AtSaved());
    history.Undo();
    EXPECT_TRUE(history.AtSaved()) << "back at the state saved";
    history.Redo();
    history.MarkSaved();
    EXPECT_TRUE(history.AtSaved());
    history.Undo();
    EXPECT_FALSE(history.AtSaved()) << "undo after a save changes the order again";
    history.Redo();
    EXPECT_TRUE(history.AtSaved()) << "redo back to the saved state";
    history.Undo();
    stepCase("an exclusion").step(*order, history);
    history.Undo();
    EXPECT_FALSE(history.AtSaved()) << "the saved state went with the steps dropped";
    history.ForgetSaved();
    EXPECT_FALSE(history.AtSaved());
    history.MarkSaved();
    EXPECT_TRUE(history.AtSaved());
}

TEST(UndoHistory, StepsHoldOnlyWhatTheyTouched) {
    // Forty positions make the whole order many images large, so a step that held the whole order
    // instead of what changed would break the bounds below.
    auto order = sampleOrder(40);
    const size_t imageSize = PositionImage(order->Position(0)).size();
    const size_t orderSize = savedBytes(*order).size();
    TOrderHistory history(*order);

    stepCase("a new position").step(*order, history); // its place only
    EXPECT_LT(history.BytesHeld(), size_t{1024});
    history.Undo(); // the redo holds the position taken out
    EXPECT_GT(history.BytesHeld(), imageSize);
    EXPECT_LT(history.BytesHeld(), imageSize + 1024);
    history.Redo();
    EXPECT_LT(history.BytesHeld(), size_t{1024});

    stepCase("an edit in place").step(*order, history); // one record, not two
    EXPECT_LT(history.BytesHeld(), 2 * imageSize);
    stepCase("a recalculation").step(*order, history); // two positions
    // The recalculation adds images of its two changed positions only, staying under a fifth of
    // the forty-position order.
    EXPECT_LT(history.BytesHeld(), 5 * imageSize);
    EXPECT_LT(history.BytesHeld(), orderSize / 5);
}

TEST(UndoHistory, BudgetForgetsTheOldestSteps) {
    auto order = sampleOrder();
    const size_t imageSize = PositionImage(order->Position(0)).size();
    // The budget is three position images. Ten edits of position 0 set Number to 100 through 109,
    // and the oldest steps are dropped to keep within the budget.
    TOrderHistory history(*order, 3 * imageSize);
    for (int i = 0; i < 10; ++i) {
        TPositionImage before = PositionImage(order->Position(0));
        order->Position(0).Number = 100 + i;
        history.RecordPositionEdit(0, std::move(before), "изменение позиции 001");
    }
    EXPECT_LE(history.BytesHeld(), 3 * imageSize);
    EXPECT_GE(history.UndoCount(), 1);
    EXPECT_LT(history.UndoCount(), 10);
    while (history.CanUndo()) {
        history.Undo();
    }
    // Undoing what is left stops at the value before the oldest step kept: with four steps left,
    // 109 - 4 = 105.
    EXPECT_EQ(109 - history.RedoCount(), order->Position(0).Number);
    EXPECT_FALSE(history.AtSaved()) << "the saved state was forgotten";

    TOrderHistory tiny(*order, 1);
    stepCase("clearing").step(*order, tiny);
    EXPECT_EQ(1, tiny.UndoCount()) << "the newest step stays whatever its size";
}

// The order is cleared without telling the history, so undoing the deletion at place 2 cannot
// apply. Undo throws KvfError, the order stays empty, both stacks are emptied and the saved mark
// is lost.
TEST(UndoHistory, AStepThatNoLongerFitsLeavesTheOrderAndEmptiesTheHistory) {
    auto order = sampleOrder();
    TOrderHistory history(*order);
    stepCase("a deletion").step(*order, history); // at place 2
    order->ClearPositions();                      // aside from the history
    try {
        history.Undo();
        FAIL() << "no error";
    } catch (const KvfError& e) {
        EXPECT_STREQ("История изменений не соответствует заказу.", e.what());
    }
    EXPECT_EQ(0, order->Count());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.AtSaved());
}

} // namespace
} // namespace kvf
