#pragma once
// TOrderChange: what brings an order from one state of its editing to
// another, holding no more than that needs:
//   - a positions change: the places of the positions to take out and the
//     records of the positions to put in, each with its place in the result
//     (an edit takes one out and puts its old record in at the same place),
//     and the order's own items when they differ;
//   - a reorder: the new order of the positions as a permutation;
//   - an inclusion flip: the places whose Included mark turns over.
// Records are typed-stream images, as the order file holds them.
//
// ApplyChange gives back the change that undoes what it did, built from what
// it took out (the records of the positions removed, the order's items
// replaced), so a history holds only the side of a step it needs next and
// never two copies of one position.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kvf {

class TkvfConstruction;
class TkvfOrder;

// The error of a change that does not fit the order it is applied to.
inline constexpr const char* kHistoryMisfit = "История изменений не соответствует заказу.";

// A position's record, as TkvfConstruction::Backup writes it.
using TPositionImage = std::string;
TPositionImage PositionImage(const TkvfConstruction& position);

struct TPlacedImage {
    int Place = 0;
    TPositionImage Image;
};

// The records of the positions at `places` (ascending), each with its place.
std::vector<TPlacedImage> PlacedImages(const TkvfOrder& order, const std::vector<int>& places);
// Every position's record, in order.
std::vector<TPlacedImage> PlacedImages(const TkvfOrder& order);

// The order's own items (its record without positions, written in the current
// layout) and the values it keeps in memory only: the version it was read
// with, the texts of an older layout and the material.
struct TOrderHead {
    static TOrderHead Of(TkvfOrder& order);
    // Raises KvfError when the record does not read back.
    void ApplyTo(TkvfOrder& order) const;
    size_t BytesHeld() const;
    bool operator==(const TOrderHead&) const = default;

    std::string Image;
    std::string Version;
    std::string ObsoleteText1;
    std::string ObsoleteText2;
    std::int32_t Material = 0;
};

struct TPositionsChange {
    std::vector<int> Remove;          // places in the order before, ascending
    std::vector<TPlacedImage> Insert; // places in the order after, ascending
    std::optional<TOrderHead> Head;
};

struct TReorder {
    // Position i afterwards is the one at Order[i] before.
    std::vector<int> Order;
};

struct TInclusionFlip {
    std::vector<int> Places;
};

using TOrderChange = std::variant<TPositionsChange, TReorder, TInclusionFlip>;

// Applies `change` and gives the change that undoes it. A change that does
// not fit the order (a place beyond its positions, a permutation of another
// length) or a record that does not read back raises KvfError and leaves the
// order as it was.
TOrderChange ApplyChange(TkvfOrder& order, const TOrderChange& change);

// The place to show once `change` is applied to an order of `count`
// positions: the first position put in, else the place of the first taken
// out (or the one before it at the end), else the single place flipped; -1
// when the change names none.
int FocusOf(const TOrderChange& change, int count);

// The memory the change holds beside its own object.
size_t BytesHeld(const TOrderChange& change);

// The order as it stands, for an action that may touch anything (a
// recalculation) or anything of the order's own items (its properties);
// afterwards ChangeBack tells what it changed.
class TOrderSnapshot {
public:
    enum class Scope { Head, Whole };
    explicit TOrderSnapshot(TkvfOrder& order, Scope scope = Scope::Whole);

    // The change that brings `order` back to this snapshot: the head when it
    // differs and, for a whole snapshot, the positions whose records differ
    // (every position when their number differs); nothing when the order is
    // as it was.
    std::optional<TPositionsChange> ChangeBack(TkvfOrder& order) const;

private:
    Scope scope_;
    TOrderHead head_;
    std::vector<TPositionImage> positions_;
};

} // namespace kvf
