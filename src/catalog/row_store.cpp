/*
 * Implements the text pool and the column store behind row_store.h. Each text is interned once
 * into the pool, which keeps its Windows-1251 image and upper-case image only where they differ
 * from what they would fall back to. Rank later sorts every id by those images to give dense
 * ranks. RowStore keeps one vector per field: Append pushes a blank slot into each column and Put
 * fills it, widening an integer column from 32 to 64 bits the first time a value needs it. Ranks
 * cover only texts interned before the last Rank call, so Rank must follow changes before ranks
 * are read.
 */
#include "catalog/row_store.h"

#include "base/text.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace kvf {

namespace {

// A text of bytes below 0x80 reads the same in UTF-8 and Windows-1251, so Intern stores no
// separate image for it.
bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Dense ranks of `images` (equal images rank equal) and the positions sorted by image.
void DenseRanks(const std::vector<std::string_view>& images, std::vector<uint32_t>& ranks,
                std::vector<uint32_t>& order) {
    // Stable sort keeps ids with equal images in id order, and the rank grows only where an image
    // differs from the one before it. Example: images "b","a","b" give order 1,0,2 and ranks
    // 1,0,1.
    order.resize(images.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return images[a] < images[b]; });
    ranks.resize(images.size());
    uint32_t rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && images[order[i]] != images[order[i - 1]])
            ++rank;
        ranks[order[i]] = rank;
    }
}

} // namespace

// Seeds id 0 as the blank text with empty images and rank 0. The ranked vectors then match the one
// text, so Rank does nothing until a text is interned. Id 0 is never put into ids_.
TextPool::TextPool() {
    texts_.emplace_back();
    images_.emplace_back();
    upperImages_.emplace_back();
    ranks_.push_back(0);
    upperRanks_.push_back(0);
    byImage_.push_back(0);
    byUpperImage_.push_back(0);
}

// ids_ is rebuilt, not copied, because its string_view keys point into the source pool's deque;
// the new keys point into this copy's texts_. The loop starts at 1 because id 0 has no key.
TextPool::TextPool(const TextPool& other)
    : texts_(other.texts_), images_(other.images_), upperImages_(other.upperImages_), ranks_(other.ranks_),
      upperRanks_(other.upperRanks_), byImage_(other.byImage_), byUpperImage_(other.byUpperImage_) {
    ids_.reserve(texts_.size());
    for (uint32_t id = 1; id < Size(); ++id)
        ids_.emplace(texts_[id], id);
}

uint32_t TextPool::Intern(std::string_view utf8) {
    if (auto it = ids_.find(utf8); it != ids_.end())
        return it->second;
    const auto id = static_cast<uint32_t>(texts_.size());
    texts_.emplace_back(utf8);
    images_.push_back(IsAscii(utf8) ? std::string() : ToAnsi(utf8));
    std::string upper = ToAnsi(AnsiUpperCase(utf8));
    // Compares against Image(id), which is valid only because images_ was pushed for this id just
    // above.
    upperImages_.push_back(upper == Image(id) ? std::string() : std::move(upper));
    // The key views the deque element; a deque's push_back never moves earlier elements, so older
    // keys stay valid. The new id has no rank until Rank runs.
    ids_.emplace(texts_.back(), id);
    return id;
}

uint32_t TextPool::Find(std::string_view utf8) const {
    auto it = ids_.find(utf8);
    return it == ids_.end() ? 0 : it->second;
}

void TextPool::Rank() {
    // Sizes match only when nothing was interned since the last call. Otherwise every rank is
    // recomputed, because a new text can shift the ranks of all texts above it.
    if (ranks_.size() == texts_.size())
        return;
    std::vector<std::string_view> images(texts_.size());
    for (uint32_t id = 0; id < Size(); ++id)
        images[id] = Image(id);
    DenseRanks(images, ranks_, byImage_);
    for (uint32_t id = 0; id < Size(); ++id)
        images[id] = UpperImage(id);
    DenseRanks(images, upperRanks_, byUpperImage_);
}

uint32_t TextPool::RankOf(std::string_view image, bool upper) const {
    // An ASCII image is mostly a text of its own.
    if (const uint32_t id = IsAscii(image) ? Find(image) : 0; id != 0)
        return upper ? upperRanks_[id] : ranks_[id];
    // Binary search over ids sorted by image; this needs Rank to have run so the sorted list
    // covers every text.
    const std::vector<uint32_t>& sorted = upper ? byUpperImage_ : byImage_;
    auto imageOf = [&](uint32_t id) { return upper ? UpperImage(id) : Image(id); };
    auto it =
        std::partition_point(sorted.begin(), sorted.end(), [&](uint32_t id) { return imageOf(id) < image; });
    if (it == sorted.end() || imageOf(*it) != image)
        return kNoRank;
    return upper ? upperRanks_[*it] : ranks_[*it];
}

// The last id in sorted order holds the highest rank. Example: dense ranks 0,1,1 give a count of
// 2.
uint32_t TextPool::RankCount(bool upper) const {
    const auto& sorted = upper ? byUpperImage_ : byImage_;
    return sorted.empty() ? 0 : (upper ? upperRanks_ : ranks_)[sorted.back()] + 1;
}

RowStore::RowStore(const std::vector<FieldDef>& fields) : columns_(fields.size()) {
    for (size_t f = 0; f < fields.size(); ++f) {
        const FieldKind kind = fields[f].Kind;
        // Integer kinds get integer columns, text kinds get text columns, and every other kind is
        // held as a real.
        columns_[f].Kind = IsTextKind(kind) ? Type::Text : IsIntegerKind(kind) ? Type::Integer : Type::Real;
    }
}

void RowStore::Reserve(size_t rows) {
    rowIds_.reserve(rows);
    for (Column& c : columns_) {
        // Text columns have no Blank vector, since id 0 marks a blank text.
        if (c.Kind == Type::Text) {
            c.Texts.reserve(rows);
            continue;
        }
        c.Blank.reserve(rows);
        if (c.Kind == Type::Real)
            c.Reals.reserve(rows);
        else
            c.Narrow.reserve(rows);
    }
}

void RowStore::Put(Column& c, size_t row, const Value& v) {
    if (c.Kind == Type::Text) {
        const auto* s = std::get_if<std::string>(&v);
        // A value that is not a string stores id 0, the blank text. The slot at `row` must already
        // exist.
        c.Texts[row] = s ? pool_.Intern(*s) : 0;
        return;
    }
    // Qualified so that it reaches the free function on values rather than the member
    // RowStore::IsBlank(row, field), which would hide it.
    c.Blank[row] = kvf::IsBlank(v);
    if (c.Kind == Type::Real) {
        const auto* d = std::get_if<double>(&v);
        c.Reals[row] = d ? *d : 0;
        return;
    }
    const auto* i = std::get_if<int64_t>(&v);
    const int64_t n = i ? *i : 0;
    // Widens at most once: every narrow value, including this row's placeholder, is copied to
    // Wide64 and Narrow's memory is released. Wide then stays true. Example: 3000000000 exceeds
    // 2147483647 and triggers it.
    if (!c.Wide && (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())) {
        c.Wide64.assign(c.Narrow.begin(), c.Narrow.end());
        c.Narrow = {};
        c.Wide = true;
    }
    if (c.Wide)
        c.Wide64[row] = n;
    else
        c.Narrow[row] = static_cast<int32_t>(n);
}

void RowStore::Append(int64_t rowId, const std::vector<Value>& values) {
    // The new row's index is the old size. Each column first gets a blank placeholder, which Put
    // then overwrites. `values` needs an entry for every column.
    const size_t row = rowIds_.size();
    rowIds_.push_back(rowId);
    for (size_t f = 0; f < columns_.size(); ++f) {
        Column& c = columns_[f];
        switch (c.Kind) {
        case Type::Text:
            c.Texts.push_back(0);
            break;
        case Type::Real:
            c.Reals.push_back(0);
            c.Blank.push_back(true);
            break;
        case Type::Integer:
            if (c.Wide)
                c.Wide64.push_back(0);
            else
                c.Narrow.push_back(0);
            c.Blank.push_back(true);
            break;
        }
        Put(c, row, values[f]);
    }
}

// Overwrites in place; `row` must be below Size().
void RowStore::Replace(size_t row, const std::vector<Value>& values) {
    for (size_t f = 0; f < columns_.size(); ++f)
        Put(columns_[f], row, values[f]);
}

// Later rows shift down by one, so their indexes change. Text columns `continue` past the Blank
// erase because they have no Blank vector.
void RowStore::Erase(size_t row) {
    const auto at = static_cast<std::ptrdiff_t>(row);
    rowIds_.erase(rowIds_.begin() + at);
    for (Column& c : columns_) {
        switch (c.Kind) {
        case Type::Text:
            c.Texts.erase(c.Texts.begin() + at);
            continue;
        case Type::Real:
            c.Reals.erase(c.Reals.begin() + at);
            break;
        case Type::Integer:
            if (c.Wide)
                c.Wide64.erase(c.Wide64.begin() + at);
            else
                c.Narrow.erase(c.Narrow.begin() + at);
            break;
        }
        c.Blank.erase(c.Blank.begin() + at);
    }
}

bool RowStore::IsBlank(size_t row, int field) const {
    const Column& c = columns_[static_cast<size_t>(field)];
    return c.Kind == Type::Text ? c.Texts[row] == 0 : static_cast<bool>(c.Blank[row]);
}

double RowStore::Number(size_t row, int field) const {
    const Column& c = columns_[static_cast<size_t>(field)];
    if (c.Kind == Type::Real)
        return c.Reals[row];
    if (c.Kind == Type::Integer)
        return static_cast<double>(Integer(c, row));
    // A text field reads as 0, and a blank number reads as the 0 that Put stored.
    return 0;
}

Value RowStore::Get(size_t row, int field) const {
    const Column& c = columns_[static_cast<size_t>(field)];
    switch (c.Kind) {
    case Type::Text:
        if (c.Texts[row] == 0)
            return Value{};
        return Value{std::string(pool_.Text(c.Texts[row]))};
    case Type::Real:
        return c.Blank[row] ? Value{} : Value{c.Reals[row]};
    case Type::Integer:
        return c.Blank[row] ? Value{} : Value{Integer(c, row)};
    }
    return Value{};
}

void RowStore::GetRow(size_t row, std::vector<Value>& out) const {
    // Resizing lets callers reuse one vector across rows.
    out.resize(columns_.size());
    for (size_t f = 0; f < columns_.size(); ++f)
        out[f] = Get(row, static_cast<int>(f));
}

} // namespace kvf
