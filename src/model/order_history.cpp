/*
 * Keeps one order's undo steps in a deque and its redo steps in a vector. Each step holds the
 * change that reverses it, a name, the id of the state it leads to, and its byte cost. Record
 * methods turn an edit that was just made into its change back and push it, which clears redo.
 * Undo and Redo apply a step through ApplyChange and move the change it returns onto the other
 * stack. A running byte total enforces the budget by dropping the oldest undo steps. Comparing
 * state ids with the saved id tells whether the order matches its file.
 */
#include "model/order_history.h"

#include "base/error.h"
#include "model/construction.h"
#include "model/order.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace kvf {

// The label is used only by the single-position kinds. A value outside the enum falls through to
// an empty name.
std::string StepName(TStepKind kind, std::string_view label) {
    const std::string of(label);
    switch (kind) {
    case TStepKind::NewPosition:
        return "добавление позиции " + of;
    case TStepKind::EditPosition:
        return "изменение позиции " + of;
    case TStepKind::EditSize:
        return "изменение размеров позиции " + of;
    case TStepKind::DeletePosition:
        return "удаление позиции " + of;
    case TStepKind::ClearOrder:
        return "очистка заказа";
    case TStepKind::PastePosition:
        return "вставка позиции " + of;
    case TStepKind::PastePositions:
        return "вставка позиций";
    case TStepKind::MergeFromFile:
        return "добавление из файла";
    case TStepKind::MovePosition:
        return "перемещение позиции " + of;
    case TStepKind::IncludePosition:
        return "включение позиции " + of;
    case TStepKind::ExcludePosition:
        return "исключение позиции " + of;
    case TStepKind::IncludeAll:
        return "включение всех позиций";
    case TStepKind::ExcludeAll:
        return "исключение всех позиций";
    case TStepKind::SortByNo:
        return "сортировка по позициям";
    case TStepKind::SortByName:
        return "сортировка по изделиям";
    case TStepKind::OrderProperties:
        return "изменение реквизитов заказа";
    case TStepKind::Recalculation:
        return "пересчет заказа";
    }
    return {};
}

// Positions are identified by address, so this is valid only while none of them is destroyed or
// replaced before RecordReorder.
std::vector<const TkvfConstruction*> PositionOrder(const TkvfOrder& order) {
    std::vector<const TkvfConstruction*> positions;
    positions.reserve(order.Positions.size());
    for (const auto& position : order.Positions) {
        positions.push_back(position.get());
    }
    return positions;
}

TOrderHistory::TOrderHistory(TkvfOrder& order, size_t budget) : order_(order), budget_(budget) {}

TOrderHistory::Step TOrderHistory::makeStep(std::string name, std::uint64_t id, TOrderChange change) {
    Step step{std::move(name), id, std::move(change), 0};
    // The cost covers the Step object, the name's capacity and the change's heap. The same figure
    // is subtracted when the step leaves a stack.
    step.Bytes = sizeof(Step) + step.Name.capacity() + kvf::BytesHeld(step.Change);
    return step;
}

void TOrderHistory::record(TOrderChange back, std::string name) {
    // Redo steps are dropped, so their bytes leave the total first.
    for (const Step& step : redo_) {
        bytes_ -= step.Bytes;
    }
    redo_.clear();
    undo_.push_back(makeStep(std::move(name), nextId_++, std::move(back)));
    bytes_ += undo_.back().Bytes;
    // At least the newest step is kept, even over budget. A dropped step's id becomes the base
    // because undoing every remaining step returns to the state that step led to.
    while (bytes_ > budget_ && undo_.size() > 1) {
        bytes_ -= undo_.front().Bytes;
        baseId_ = undo_.front().Id;
        undo_.pop_front();
    }
}

void TOrderHistory::RecordInserted(int first, int count, std::string name) {
    if (count <= 0) {
        return;
    }
    TPositionsChange back;
    // The change back removes the inserted places in ascending order, as apply requires.
    for (int place = first; place < first + count; ++place) {
        back.Remove.push_back(place);
    }
    record(std::move(back), std::move(name));
}

void TOrderHistory::RecordRemoved(std::vector<TPlacedImage> removed, std::string name) {
    if (removed.empty()) {
        return;
    }
    // The places are pre-removal places, which are final places once the removal is undone. Apply
    // requires them ascending.
    std::sort(removed.begin(), removed.end(),
              [](const TPlacedImage& a, const TPlacedImage& b) { return a.Place < b.Place; });
    TPositionsChange back;
    back.Insert = std::move(removed);
    record(std::move(back), std::move(name));
}

void TOrderHistory::RecordPositionEdit(int index, TPositionImage before, std::string name) {
    // An edit that leaves the record byte-identical records nothing.
    if (before == PositionImage(order_.Position(index))) {
        return;
    }
    TPositionsChange back;
    back.Remove.push_back(index);
    back.Insert.push_back({index, std::move(before)});
    record(std::move(back), std::move(name));
}

void TOrderHistory::RecordReorder(const std::vector<const TkvfConstruction*>& before, std::string name) {
    std::unordered_map<const TkvfConstruction*, int> now;
    for (int place = 0; place < order_.Count(); ++place) {
        now.emplace(&order_.Position(place), place);
    }
    TReorder back;
    bool moved = false;
    // back.Order[i] is the current place of the position that stood at i. Applied, this puts each
    // position back where it was. A position no longer in the order throws, and nothing is
    // recorded.
    for (const TkvfConstruction* position : before) {
        const auto found = now.find(position);
        if (found == now.end()) {
            throw KvfError(kHistoryMisfit);
        }
        moved = moved || found->second != static_cast<int>(back.Order.size());
        back.Order.push_back(found->second);
    }
    if (moved) {
        record(std::move(back), std::move(name));
    }
}

void TOrderHistory::RecordInclusion(std::vector<int> places, std::string name) {
    if (!places.empty()) {
        record(TInclusionFlip{std::move(places)}, std::move(name));
    }
}

void TOrderHistory::RecordChanges(const TOrderSnapshot& before, std::string name) {
    if (std::optional<TPositionsChange> back = before.ChangeBack(order_)) {
        record(std::move(*back), std::move(name));
    }
}

std::string TOrderHistory::UndoName() const {
    return undo_.empty() ? std::string() : undo_.back().Name;
}

std::string TOrderHistory::RedoName() const {
    return redo_.empty() ? std::string() : redo_.back().Name;
}

template <class From, class To> int TOrderHistory::take(From& from, To& to) {
    Step& step = from.back();
    TOrderChange turned;
    try {
        // A failure leaves the history out of step with the order, so every step is dropped while
        // the saved mark is kept.
        turned = ApplyChange(order_, step.Change);
    } catch (...) {
        forgetAll();
        throw;
    }
    // The focus uses the change just applied and the count after it.
    const int focus = FocusOf(step.Change, order_.Count());
    bytes_ -= step.Bytes;
    // The step keeps its id and name and moves to the other stack, holding the reverse change.
    // Pushing before popping is valid because the two stacks are distinct.
    to.push_back(makeStep(std::move(step.Name), step.Id, std::move(turned)));
    bytes_ += to.back().Bytes;
    from.pop_back();
    return focus;
}

int TOrderHistory::Undo() {
    return undo_.empty() ? -1 : take(undo_, redo_);
}

int TOrderHistory::Redo() {
    return redo_.empty() ? -1 : take(redo_, undo_);
}

void TOrderHistory::forgetAll() {
    const bool saved = AtSaved();
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    // A fresh base id matches no earlier saved id. The saved mark survives only when the order was
    // at its saved state. Otherwise it becomes 0, which no state id ever takes.
    baseId_ = nextId_++;
    savedId_ = saved ? baseId_ : 0;
}

void TOrderHistory::MarkSaved() {
    savedId_ = currentId();
}

void TOrderHistory::ForgetSaved() {
    savedId_ = 0;
}

} // namespace kvf
