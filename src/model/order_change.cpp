/*
 * Applies the three kinds of order change to a TkvfOrder and gives back the inverse of each, built
 * from what the change took out. Position records and the order's own items are kept as
 * typed-stream byte images. Each apply checks the change against the order and builds every new
 * position before it alters the positions, so a misfit raises KvfError with the positions
 * untouched. TOrderHead reads and writes the order's items through HeadOnly, which hides the
 * positions for the duration. TOrderSnapshot compares stored images with the order's current ones
 * to produce a positions change back.
 */
#include "model/order_change.h"

#include "base/error.h"
#include "base/silent_prompter.h"
#include "base/typed_stream.h"
#include "model/construction.h"
#include "model/order.h"
#include "model/record_versions.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kvf {

namespace {

// Sets the order's positions aside and its version to the current one for the
// scope, so its record holds its own items only, in the layout it is read with.
class HeadOnly {
public:
    // The positions are swapped out so that SaveToStream and LoadFromStream see an empty list, and
    // the version is set so the record uses the current layout. The destructor swaps them back
    // even when a load throws, so whatever positions a load creates are destroyed with this
    // object.
    explicit HeadOnly(TkvfOrder& order) : order_(order), version_(order.Version) {
        positions_.swap(order.Positions);
        order.Version = kCurrentOrderVersion;
    }
    ~HeadOnly() {
        order_.Positions.swap(positions_);
        order_.Version = version_;
    }
    HeadOnly(const HeadOnly&) = delete;
    HeadOnly& operator=(const HeadOnly&) = delete;

private:
    TkvfOrder& order_;
    std::string version_;
    std::vector<std::unique_ptr<TkvfConstruction>> positions_;
};

// A string whose buffer lies inside its own object uses no heap, so it counts 0. Otherwise it
// counts its capacity plus one byte for the terminator.
size_t heapOf(const std::string& text) {
    const char* data = text.data();
    const bool inside =
        data >= reinterpret_cast<const char*>(&text) && data < reinterpret_cast<const char*>(&text + 1);
    return inside ? 0 : text.capacity() + 1;
}

// This counts only the vector's element block, by capacity. Any heap the elements themselves hold
// is added by the caller.
template <class T> size_t heapOf(const std::vector<T>& list) {
    return list.capacity() * sizeof(T);
}

// Restore may throw. Callers build every new position this way before they alter the order.
std::unique_ptr<TkvfConstruction> positionFrom(TkvfOrder& order, const TPositionImage& image) {
    auto position = std::make_unique<TkvfConstruction>(&order);
    TSpecStream stream = TSpecStream::FromBytes(image);
    position->Restore(stream);
    return position;
}

// Strictly ascending places, each below `count`.
void checkPlaces(const std::vector<int>& places, int count) {
    // Starting at -1 rejects negative places, and the check also rejects duplicates. For example,
    // {0, 2} with count 3 passes, while {2, 2} and {3} both throw.
    int last = -1;
    for (int place : places) {
        if (place <= last || place >= count) {
            throw KvfError(kHistoryMisfit);
        }
        last = place;
    }
}

// Sets `head`, putting the order's own items back when it does not read.
void replaceHead(TkvfOrder& order, const TOrderHead& head, const TOrderHead& current) {
    // If the new head fails to load partway, the old one is loaded again so the order's items stay
    // as they were.
    try {
        head.ApplyTo(order);
    } catch (...) {
        current.ApplyTo(order);
        throw;
    }
}

TOrderChange apply(TkvfOrder& order, const TPositionsChange& change) {
    const int count = order.Count();
    checkPlaces(change.Remove, count);
    std::vector<int> insertPlaces;
    for (const TPlacedImage& item : change.Insert) {
        insertPlaces.push_back(item.Place);
    }
    // Insert places index the result, whose size is count minus removed plus inserted. With 5
    // positions, Remove {1, 3} and one insert, the place must be below 4.
    checkPlaces(insertPlaces,
                count - static_cast<int>(change.Remove.size()) + static_cast<int>(insertPlaces.size()));

    // Everything that may fail is done before the order changes.
    std::vector<std::unique_ptr<TkvfConstruction>> inserted;
    for (const TPlacedImage& item : change.Insert) {
        inserted.push_back(positionFrom(order, item.Image));
    }
    // The inverse removes the places just filled and puts back the removed records. Their places
    // before this change are their places once it is undone.
    TPositionsChange back;
    back.Remove = std::move(insertPlaces);
    back.Insert = PlacedImages(order, change.Remove);
    // The head is replaced before any position moves, so if it fails to read, the positions are
    // untouched.
    if (change.Head) {
        back.Head = TOrderHead::Of(order);
        replaceHead(order, *change.Head, *back.Head);
    }

    auto& positions = order.Positions;
    // Erasing from the highest place down keeps the lower places valid. For Remove {1, 3}, place 3
    // is erased and then place 1.
    for (auto place = change.Remove.rbegin(); place != change.Remove.rend(); ++place) {
        positions.erase(positions.begin() + *place);
    }
    // Each place is final and places ascend, so everything below it is already in place. For
    // example, [a,b,c] with inserts at 0 then 2 gives [x,a,b,c] and then [x,a,y,b,c].
    for (size_t i = 0; i < inserted.size(); ++i) {
        positions.insert(positions.begin() + change.Insert[i].Place, std::move(inserted[i]));
    }
    return back;
}

TOrderChange apply(TkvfOrder& order, const TReorder& change) {
    const int count = order.Count();
    if (static_cast<int>(change.Order.size()) != count) {
        throw KvfError(kHistoryMisfit);
    }
    // The inverse permutation is filled in while checking. -1 marks a source not yet used, so a
    // repeated or out-of-range source throws. For example, Order {2,0,1} gives back {1,2,0}.
    TReorder back;
    back.Order.assign(change.Order.size(), -1);
    for (int i = 0; i < count; ++i) {
        const int from = change.Order[i];
        if (from < 0 || from >= count || back.Order[from] >= 0) {
            throw KvfError(kHistoryMisfit);
        }
        back.Order[from] = i;
    }
    // Each old position is moved out exactly once, because the permutation was verified above.
    std::vector<std::unique_ptr<TkvfConstruction>> reordered(change.Order.size());
    for (int i = 0; i < count; ++i) {
        reordered[i] = std::move(order.Positions[change.Order[i]]);
    }
    order.Positions = std::move(reordered);
    return back;
}

TOrderChange apply(TkvfOrder& order, const TInclusionFlip& change) {
    // Every place is checked before any flip, so no partial flip happens. A flip is its own
    // inverse, so the change itself is returned. A place listed twice is flipped twice and ends as
    // it was.
    for (int place : change.Places) {
        if (place < 0 || place >= order.Count()) {
            throw KvfError(kHistoryMisfit);
        }
    }
    for (int place : change.Places) {
        TkvfConstruction& position = order.Position(place);
        position.Included = !position.Included;
    }
    return change;
}

} // namespace

TPositionImage PositionImage(const TkvfConstruction& position) {
    TSpecStream stream;
    position.Backup(stream);
    // A copy holds no more than the record's bytes.
    return TPositionImage(stream.Bytes());
}

std::vector<TPlacedImage> PlacedImages(const TkvfOrder& order, const std::vector<int>& places) {
    std::vector<TPlacedImage> images;
    images.reserve(places.size());
    for (int place : places) {
        images.push_back({place, PositionImage(order.Position(place))});
    }
    return images;
}

std::vector<TPlacedImage> PlacedImages(const TkvfOrder& order) {
    std::vector<TPlacedImage> images;
    images.reserve(order.Positions.size());
    for (int place = 0; place < order.Count(); ++place) {
        images.push_back({place, PositionImage(order.Position(place))});
    }
    return images;
}

TOrderHead TOrderHead::Of(TkvfOrder& order) {
    TOrderHead head;
    {
        HeadOnly only(order);
        TSpecStream stream;
        order.SaveToStream(stream);
        head.Image = stream.Bytes();
    }
    // This is read after the HeadOnly scope ends, so it is the order's own version and not the
    // current one written into the image.
    head.Version = order.Version;
    head.ObsoleteText1 = order.ObsoleteText1;
    head.ObsoleteText2 = order.ObsoleteText2;
    head.Material = order.Material;
    return head;
}

void TOrderHead::ApplyTo(TkvfOrder& order) const {
    {
        // A failed load throws here, and HeadOnly still returns the positions. The converted flag
        // is not used.
        HeadOnly only(order);
        TSpecStream stream = TSpecStream::FromBytes(Image);
        SilentPrompter quiet;
        bool converted = false;
        if (!order.LoadFromStream(stream, converted, quiet)) {
            throw KvfError(kHistoryMisfit);
        }
    }
    // These are set after the scope, because HeadOnly's destructor would otherwise put the old
    // version back.
    order.Version = Version;
    order.ObsoleteText1 = ObsoleteText1;
    order.ObsoleteText2 = ObsoleteText2;
    order.Material = Material;
}

// Material is held inline, so it adds nothing.
size_t TOrderHead::BytesHeld() const {
    return heapOf(Image) + heapOf(Version) + heapOf(ObsoleteText1) + heapOf(ObsoleteText2);
}

TOrderChange ApplyChange(TkvfOrder& order, const TOrderChange& change) {
    // Overload resolution on the held alternative selects the matching apply, and its result
    // converts back into the variant.
    return std::visit([&](const auto& part) { return apply(order, part); }, change);
}

int FocusOf(const TOrderChange& change, int count) {
    if (const auto* positions = std::get_if<TPositionsChange>(&change)) {
        if (!positions->Insert.empty()) {
            return positions->Insert.front().Place;
        }
        if (!positions->Remove.empty()) {
            // After removals, the first place may lie past the end. With 3 positions left and
            // Remove {3}, the focus is 2. With none left, it is -1.
            return std::min(positions->Remove.front(), count - 1);
        }
    }
    if (const auto* flip = std::get_if<TInclusionFlip>(&change);
        flip != nullptr && flip->Places.size() == 1) {
        return flip->Places.front();
    }
    return -1;
}

size_t BytesHeld(const TOrderChange& change) {
    if (const auto* positions = std::get_if<TPositionsChange>(&change)) {
        size_t bytes = heapOf(positions->Remove) + heapOf(positions->Insert);
        for (const TPlacedImage& item : positions->Insert) {
            bytes += heapOf(item.Image);
        }
        return bytes + (positions->Head ? positions->Head->BytesHeld() : 0);
    }
    if (const auto* reorder = std::get_if<TReorder>(&change)) {
        return heapOf(reorder->Order);
    }
    // The first two alternatives have been ruled out, so the variant holds the flip.
    return heapOf(std::get<TInclusionFlip>(change).Places);
}

// The head is always captured. Position images are captured only for a whole snapshot.
TOrderSnapshot::TOrderSnapshot(TkvfOrder& order, Scope scope) : scope_(scope), head_(TOrderHead::Of(order)) {
    if (scope_ == Scope::Head) {
        return;
    }
    positions_.reserve(order.Positions.size());
    for (const auto& position : order.Positions) {
        positions_.push_back(PositionImage(*position));
    }
}

std::optional<TPositionsChange> TOrderSnapshot::ChangeBack(TkvfOrder& order) const {
    TPositionsChange back;
    // A head snapshot has no stored positions and compares none, so count 0 matches its empty
    // list.
    const int count = scope_ == Scope::Head ? 0 : order.Count();
    const bool sameCount = count == static_cast<int>(positions_.size());
    // When the counts differ, every current position is removed and every stored one is inserted.
    // Otherwise only differing places are listed, ascending and the same in both lists. For
    // example, of 3 positions with only place 1 changed, the result is Remove {1} and Insert {1,
    // stored}.
    for (int place = 0; place < count; ++place) {
        if (!sameCount || PositionImage(order.Position(place)) != positions_[place]) {
            back.Remove.push_back(place);
        }
    }
    for (size_t place = 0; place < positions_.size(); ++place) {
        if (!sameCount ||
            std::binary_search(back.Remove.begin(), back.Remove.end(), static_cast<int>(place))) {
            back.Insert.push_back({static_cast<int>(place), positions_[place]});
        }
    }
    if (TOrderHead current = TOrderHead::Of(order); !(current == head_)) {
        back.Head = head_;
    }
    if (back.Remove.empty() && back.Insert.empty() && !back.Head) {
        return std::nullopt;
    }
    return back;
}

} // namespace kvf
