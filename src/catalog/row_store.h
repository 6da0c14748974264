#pragma once
// RowStore: the rows of a table object held by column, a few bytes a field.
// Whole numbers take 32 bits until a value needs 64, reals 64; a text is the
// id of its one copy in the store's text pool. Blank numbers are marked
// apart; a blank text is id 0. Each text also has a rank: the place of its
// Windows-1251 image (or of its upper case image) among all the pool's, so
// orders compare numbers instead of texts.

#include "catalog/field.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kvf {

class TextPool {
public:
    // Id 0 is the blank text, which reads as "".
    TextPool();
    TextPool(const TextPool& other);
    TextPool& operator=(const TextPool&) = delete;
    uint32_t Intern(std::string_view utf8);
    // The id of the text; 0 when the pool lacks it.
    uint32_t Find(std::string_view utf8) const;
    std::string_view Text(uint32_t id) const { return texts_[id]; }
    // The Windows-1251 image, and that of the upper case text.
    std::string_view Image(uint32_t id) const { return images_[id].empty() ? texts_[id] : images_[id]; }
    std::string_view UpperImage(uint32_t id) const {
        return upperImages_[id].empty() ? Image(id) : upperImages_[id];
    }
    uint32_t Rank(uint32_t id) const { return ranks_[id]; }
    uint32_t UpperRank(uint32_t id) const { return upperRanks_[id]; }
    uint32_t Size() const { return static_cast<uint32_t>(texts_.size()); }
    // Ranks the texts added since the last call; equal images rank equal.
    void Rank();
    static constexpr uint32_t kNoRank = static_cast<uint32_t>(-1);
    // The rank of an image (of an upper case image), kNoRank when no text has it.
    uint32_t RankOf(std::string_view image, bool upper) const;
    // One more than the highest rank.
    uint32_t RankCount(bool upper) const;

private:
    std::deque<std::string> texts_;        // a deque: the keys of ids_ point into it
    std::vector<std::string> images_;      // empty where the text is ASCII, its own image
    std::vector<std::string> upperImages_; // empty where the same as the image
    std::vector<uint32_t> ranks_;
    std::vector<uint32_t> upperRanks_;
    std::vector<uint32_t> byImage_; // ids sorted by image
    std::vector<uint32_t> byUpperImage_;
    std::unordered_map<std::string_view, uint32_t> ids_;
};

class RowStore {
public:
    explicit RowStore(const std::vector<FieldDef>& fields);

    size_t Size() const { return rowIds_.size(); }
    int64_t RowId(size_t row) const { return rowIds_[row]; }

    void Reserve(size_t rows);
    // `values` fit the fields (NormalizeValue).
    void Append(int64_t rowId, const std::vector<Value>& values);
    void Replace(size_t row, const std::vector<Value>& values);
    void Erase(size_t row);
    // Ranks the texts added by the changes; call before reading ranks.
    void Rank() { pool_.Rank(); }

    Value Get(size_t row, int field) const;
    void GetRow(size_t row, std::vector<Value>& out) const;
    bool IsBlank(size_t row, int field) const;
    // A text field's text, "" for blank.
    std::string_view Text(size_t row, int field) const { return pool_.Text(TextId(row, field)); }
    uint32_t TextId(size_t row, int field) const { return columns_[static_cast<size_t>(field)].Texts[row]; }
    // A numeric field's number, 0 for blank.
    double Number(size_t row, int field) const;
    const TextPool& Texts() const { return pool_; }

private:
    enum class Type { Integer, Real, Text };
    struct Column {
        Type Kind = Type::Text;
        bool Wide = false; // integers held in Wide instead of Narrow
        std::vector<int32_t> Narrow;
        std::vector<int64_t> Wide64;
        std::vector<double> Reals;
        std::vector<uint32_t> Texts;
        std::vector<bool> Blank; // numbers only
    };
    void Put(Column& c, size_t row, const Value& v);
    int64_t Integer(const Column& c, size_t row) const { return c.Wide ? c.Wide64[row] : c.Narrow[row]; }

    std::vector<Column> columns_;
    std::vector<int64_t> rowIds_;
    TextPool pool_;
};

} // namespace kvf
