#pragma once
// TOrderHistory: the undo and redo steps of one order's editing, as long as
// the window that edits it lives.
//
// Each step is recorded after its change of the order and holds one
// TOrderChange: the way back to the state before it (on the undo stack) or
// forward again (on the redo stack). Undo applies it and keeps the change
// that ApplyChange gives back for Redo, and the other way round; so a step
// holds the records of the positions it touched only once, and none at all
// where the way back needs none (a new position is taken back by its place,
// a sort by its permutation). Steps beyond the memory budget are forgotten,
// oldest first; the newest is always kept.
//
// Each state of the order in the history has a number; the one saved last is
// remembered, so the order counts as changed whenever the history stands
// elsewhere, however it got there.

#include "model/order_change.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace kvf {

class TkvfConstruction;
class TkvfOrder;

// What a step did, for its name in the menus.
enum class TStepKind {
    NewPosition,
    EditPosition,
    EditSize,
    DeletePosition,
    ClearOrder,
    PastePosition,
    PastePositions,
    MergeFromFile,
    MovePosition,
    IncludePosition,
    ExcludePosition,
    IncludeAll,
    ExcludeAll,
    SortByNo,
    SortByName,
    OrderProperties,
    Recalculation,
};

// The step's name as the menus show it after "Отменить: " ("удаление
// позиции 003"); the kinds about one position take its label.
std::string StepName(TStepKind kind, std::string_view label = {});

// The positions of `order` as they stand, for RecordReorder.
std::vector<const TkvfConstruction*> PositionOrder(const TkvfOrder& order);

class TOrderHistory {
public:
    static constexpr size_t kDefaultBudget = size_t{16} << 20;

    // A history of `order`, which stands at its saved state.
    explicit TOrderHistory(TkvfOrder& order, size_t budget = kDefaultBudget);
    TOrderHistory(const TOrderHistory&) = delete;
    TOrderHistory& operator=(const TOrderHistory&) = delete;

    // Records of the changes just made. A change that left the order as it
    // was records nothing; a step recorded drops the steps undone before it.
    //
    // The positions [first, first + count) were put in.
    void RecordInserted(int first, int count, std::string name);
    // The positions whose records were taken (PlacedImages) before they were taken out.
    void RecordRemoved(std::vector<TPlacedImage> removed, std::string name);
    // The position at `index` was edited, in place or replaced by an edited
    // copy; `before` is its record before the edit (PositionImage).
    void RecordPositionEdit(int index, TPositionImage before, std::string name);
    // The positions were reordered; `before` is their PositionOrder before.
    void RecordReorder(const std::vector<const TkvfConstruction*>& before, std::string name);
    // The Included marks of the positions at `places` turned over.
    void RecordInclusion(std::vector<int> places, std::string name);
    // Whatever changed since `before` was taken.
    void RecordChanges(const TOrderSnapshot& before, std::string name);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The name of the step Undo (Redo) takes; empty when there is none.
    std::string UndoName() const;
    std::string RedoName() const;
    // Takes the last step back (or again) and gives the place to show
    // (FocusOf). A step that does not fit the order raises KvfError; the order
    // stays as it was and the history is emptied.
    int Undo();
    int Redo();

    // The order as it stands is what its file holds.
    void MarkSaved();
    // The file differs from every state in the history (a converted file, a
    // recovered copy, a change made aside from the history).
    void ForgetSaved();
    bool AtSaved() const { return savedId_ == currentId(); }

    int UndoCount() const { return static_cast<int>(undo_.size()); }
    int RedoCount() const { return static_cast<int>(redo_.size()); }
    // The memory the steps hold.
    size_t BytesHeld() const { return bytes_; }

private:
    struct Step {
        std::string Name;
        std::uint64_t Id = 0; // the state the step leads to
        TOrderChange Change;
        size_t Bytes = 0;
    };

    static Step makeStep(std::string name, std::uint64_t id, TOrderChange change);
    void record(TOrderChange back, std::string name);
    // Applies the step on top of `from` and moves it, turned round, onto `to`.
    template <class From, class To> int take(From& from, To& to);
    void forgetAll();
    std::uint64_t currentId() const { return undo_.empty() ? baseId_ : undo_.back().Id; }

    TkvfOrder& order_;
    size_t budget_;
    std::deque<Step> undo_;
    std::vector<Step> redo_;
    // Ids of states; 0 stands for none.
    std::uint64_t nextId_ = 2;
    std::uint64_t baseId_ = 1;
    std::uint64_t savedId_ = 1;
    size_t bytes_ = 0;
};

} // namespace kvf
