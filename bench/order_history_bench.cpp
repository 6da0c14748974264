// Cost of the order window's undo history: 200 steps of one kind (and of all
// kinds in turn) on an order of 200 positions, copies of the demo flat's
// computed positions. Measures the time to make and record a step, the time
// to take one back, and the memory the history holds after the 200 steps
// (bytes_held, and bytes_per_step of the steps kept) and after undoing them
// (the redo side).

#include "model/construction.h"
#include "model/order.h"
#include "model/order_history.h"

#include "quiet_prompter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kvf {
namespace {

constexpr int kPositions = 200;
constexpr int kSteps = 200;

const TkvfOrder& demoFlat() {
    static const std::unique_ptr<TkvfOrder> flat = [] {
        auto order = std::make_unique<TkvfOrder>();
        QuietPrompter prompter(true);
        bool converted = false;
        if (!order->LoadFromFile(KVF_DEMO_ORDERS_DIR "/flat.kfo370", converted, prompter) ||
            order->Count() == 0)
            throw std::runtime_error("the demo flat order does not load");
        return order;
    }();
    return *flat;
}

std::unique_ptr<TkvfOrder> largeOrder() {
    const TkvfOrder& flat = demoFlat();
    auto order = std::make_unique<TkvfOrder>();
    for (int i = 0; i < kPositions; ++i) {
        TkvfConstruction& position = order->AddPosition();
        position.CopyFrom(flat.Position(i % flat.Count()));
        position.No = order->NextFreeNo();
        position.Name = "Окно " + std::to_string(kPositions - i);
    }
    return order;
}

using StepFn = std::function<void(TkvfOrder&, TOrderHistory&, int)>;

struct StepKind {
    const char* name;
    StepFn step;
};

void editStep(TkvfOrder& order, TOrderHistory& history, int i) {
    const int place = (i * 7) % order.Count();
    auto copy = std::make_unique<TkvfConstruction>(&order);
    copy->CopyFrom(order.Position(place));
    copy->Number += 1;
    TPositionImage before = PositionImage(order.Position(place));
    order.Positions[place] = std::move(copy);
    history.RecordPositionEdit(place, std::move(before),
                               StepName(TStepKind::EditPosition, order.Position(place).No));
}

void newStep(TkvfOrder& order, TOrderHistory& history, int i) {
    auto copy = std::make_unique<TkvfConstruction>(&order);
    copy->CopyFrom(order.Position(i % order.Count()));
    copy->No = order.NextFreeNo();
    const TkvfConstruction& added = order.AppendPosition(std::move(copy));
    history.RecordInserted(order.Count() - 1, 1, StepName(TStepKind::NewPosition, added.No));
}

void deleteStep(TkvfOrder& order, TOrderHistory& history, int i) {
    const int place = (i * 7) % order.Count();
    std::vector<TPlacedImage> removed = PlacedImages(order, {place});
    const std::string name = StepName(TStepKind::DeletePosition, order.Position(place).No);
    order.DeletePosition(place);
    history.RecordRemoved(std::move(removed), name);
}

void moveStep(TkvfOrder& order, TOrderHistory& history, int i) {
    const auto before = PositionOrder(order);
    const int from = (i * 7) % order.Count();
    auto moved = std::move(order.Positions[from]);
    order.Positions.erase(order.Positions.begin() + from);
    order.Positions.insert(order.Positions.begin() + (from + 50) % order.Count(), std::move(moved));
    history.RecordReorder(before, StepName(TStepKind::MovePosition));
}

void inclusionStep(TkvfOrder& order, TOrderHistory& history, int i) {
    const int place = (i * 7) % order.Count();
    order.Position(place).Included = !order.Position(place).Included;
    history.RecordInclusion({place}, StepName(TStepKind::ExcludePosition, order.Position(place).No));
}

void sortStep(TkvfOrder& order, TOrderHistory& history, int i) {
    const auto before = PositionOrder(order);
    if (i % 2 == 0) {
        order.SortByName();
    } else {
        order.SortByNo();
    }
    history.RecordReorder(before, StepName(i % 2 == 0 ? TStepKind::SortByName : TStepKind::SortByNo));
}

void propertiesStep(TkvfOrder& order, TOrderHistory& history, int i) {
    const TOrderSnapshot before(order, TOrderSnapshot::Scope::Head);
    order.Customer = "Заказчик " + std::to_string(i);
    history.RecordChanges(before, StepName(TStepKind::OrderProperties));
}

// A recalculation that changes the price of every tenth position.
void recalcStep(TkvfOrder& order, TOrderHistory& history, int i) {
    const TOrderSnapshot before(order);
    for (int place = i % 10; place < order.Count(); place += 10) {
        order.Position(place).Cost += Money::FromRaw(10000);
    }
    history.RecordChanges(before, StepName(TStepKind::Recalculation));
}

const std::array<StepKind, 9> kKinds = {{
    {"edit", editStep},
    {"new position", newStep},
    {"delete", deleteStep},
    {"move", moveStep},
    {"include/exclude", inclusionStep},
    {"sort", sortStep},
    {"properties", propertiesStep},
    {"recalculation", recalcStep},
    {"all kinds in turn",
     [](TkvfOrder& order, TOrderHistory& history, int i) {
         static constexpr std::array<void (*)(TkvfOrder&, TOrderHistory&, int), 8> kinds = {
             editStep, newStep, deleteStep, moveStep, inclusionStep, sortStep, propertiesStep, recalcStep};
         kinds[i % kinds.size()](order, history, i / static_cast<int>(kinds.size()));
     }},
}};

// Runs the rounds of a benchmark, each on a fresh order: the 200 steps, and
// with `undo` all of them taken back, only that timed. Gives the steps kept
// by the last round's history; the memory it holds is the bytes_held counter.
int runRounds(benchmark::State& state, bool undo) {
    const StepKind& kind = kKinds[state.range(0)];
    size_t held = 0;
    int kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto order = largeOrder();
        auto history = std::make_unique<TOrderHistory>(*order);
        if (!undo)
            state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i)
            kind.step(*order, *history, i);
        if (undo) {
            state.ResumeTiming();
            while (history->CanUndo())
                history->Undo();
        }
        state.PauseTiming();
        held = history->BytesHeld();
        kept = history->UndoCount();
        history.reset();
        order.reset();
        state.ResumeTiming();
    }
    state.SetLabel(kind.name);
    state.counters["per_step"] = benchmark::Counter(kSteps, benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
    state.counters["bytes_held"] = static_cast<double>(held);
    return kept;
}

// Making and recording 200 steps.
void BM_UndoHistoryStep(benchmark::State& state) {
    const int kept = runRounds(state, false);
    state.counters["bytes_per_step"] = state.counters["bytes_held"] / kept;
    // Fewer than 200 when the memory budget made the history forget the oldest.
    state.counters["steps_kept"] = kept;
}

// Taking the 200 steps back; bytes_held is then the redo side.
void BM_UndoHistoryUndo(benchmark::State& state) {
    runRounds(state, true);
}

void allKinds(benchmark::internal::Benchmark* benchmark) {
    for (size_t i = 0; i < kKinds.size(); ++i)
        benchmark->Arg(static_cast<int64_t>(i));
}

// A round's setup (copying 200 positions) dwarfs the quick steps it measures,
// so the rounds are counted, not timed to a minimum.
BENCHMARK(BM_UndoHistoryStep)->Apply(allKinds)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoHistoryUndo)->Apply(allKinds)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvf
