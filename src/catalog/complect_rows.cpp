/*
 * Reads FrnSide and FrnSet rows into TSideRow and TElementRow through per-type tables of field
 * names and member pointers. RowFields<Row> lists each field under the kind of value it holds. The
 * reader's constructor looks each name up once, keeping its position (or -1) and collecting the
 * names it cannot find. Read then copies each value by position with the conversion for its kind,
 * and a missing field keeps its default. ReadSideRows filters FrnSide to one complect, requires
 * every field, and reads the filtered rows in turn.
 */
#include "catalog/complect_rows.h"

#include "base/error.h"
#include "catalog/filter.h"
#include "catalog/table.h"

namespace kvf {

namespace {

// A column name and the member of Row it fills.
template <typename Row, typename T> struct RowField {
    const char* Name;
    T Row::*Member;
};

// The fields of each kind of row, by the kind of value they hold.
template <typename Row> struct RowFields;

// Read walks each array in this order, and the reader's position vectors share its indexing, so
// ints_[i] belongs to Ints[i]; adding a field here is all it takes to read it.
template <> struct RowFields<TSideRow> {
    static constexpr RowField<TSideRow, int> Ints[] = {
        {"Side", &TSideRow::Side},
        {"MinSize", &TSideRow::MinSize},
        {"MaxSize", &TSideRow::MaxSize},
        {"MinRadius", &TSideRow::MinRadius},
        {"MaxRadius", &TSideRow::MaxRadius},
        {"FullRadius", &TSideRow::FullRadius},
        {"HalfRadius", &TSideRow::HalfRadius},
        {"EllipseRadius", &TSideRow::EllipseRadius},
        {"OpenMode", &TSideRow::OpenMode},
        {"RotSide", &TSideRow::RotSide},
        {"Handled", &TSideRow::Handled},
        {"Banded", &TSideRow::Banded},
        {"Drived", &TSideRow::Drived},
    };
    static constexpr RowField<TSideRow, std::string> Texts[] = {
        {"ID", &TSideRow::ID},
    };
    static constexpr RowField<TSideRow, double> Floats[] = {
        {"MinAngle", &TSideRow::MinAngle},
        {"MaxAngle", &TSideRow::MaxAngle},
    };
};

// FFAMin and FFAMax sit among the floats, unlike the other FF limits, which are ints.
template <> struct RowFields<TElementRow> {
    static constexpr RowField<TElementRow, int> Ints[] = {
        {"PropKey", &TElementRow::PropKey},
        {"Number", &TElementRow::Number},
        {"ItemSideNo", &TElementRow::ItemSideNo},
        {"FFBMin", &TElementRow::FFBMin},
        {"FFBMax", &TElementRow::FFBMax},
        {"FFHMin", &TElementRow::FFHMin},
        {"FFHMax", &TElementRow::FFHMax},
        {"FFL1No", &TElementRow::FFL1No},
        {"FFL1Min", &TElementRow::FFL1Min},
        {"FFL1Max", &TElementRow::FFL1Max},
        {"FFL2No", &TElementRow::FFL2No},
        {"FFL2Min", &TElementRow::FFL2Min},
        {"FFL2Max", &TElementRow::FFL2Max},
        {"FFL21No", &TElementRow::FFL21No},
        {"FFL21Min", &TElementRow::FFL21Min},
        {"FFL21Max", &TElementRow::FFL21Max},
        {"FFL22No", &TElementRow::FFL22No},
        {"FFL22Min", &TElementRow::FFL22Min},
        {"FFL22Max", &TElementRow::FFL22Max},
        {"FFANo", &TElementRow::FFANo},
        {"FFR1No", &TElementRow::FFR1No},
        {"FFR1Min", &TElementRow::FFR1Min},
        {"FFR1Max", &TElementRow::FFR1Max},
        {"FFR1Type", &TElementRow::FFR1Type},
        {"FFR2No", &TElementRow::FFR2No},
        {"FFR2Min", &TElementRow::FFR2Min},
        {"FFR2Max", &TElementRow::FFR2Max},
        {"FFR2Type", &TElementRow::FFR2Type},
        {"StulpType", &TElementRow::StulpType},
        {"Condition", &TElementRow::Condition},
        {"Side1No", &TElementRow::Side1No},
        {"Side2No", &TElementRow::Side2No},
        {"AngleNo", &TElementRow::AngleNo},
        {"ColorCondition", &TElementRow::ColorCondition},
        {"ScaleCondition", &TElementRow::ScaleCondition},
        {"ScaleStep", &TElementRow::ScaleStep},
        {"ScaleStart", &TElementRow::ScaleStart},
        {"ScaleNum", &TElementRow::ScaleNum},
        {"UseLen", &TElementRow::UseLen},
        {"MinLen", &TElementRow::MinLen},
        {"DefineHandleHeight", &TElementRow::DefineHandleHeight},
        {"HandleSideNo", &TElementRow::HandleSideNo},
        {"Required", &TElementRow::Required},
    };
    static constexpr RowField<TElementRow, std::string> Texts[] = {
        {"ID", &TElementRow::ID},
        {"Item", &TElementRow::Item},
        {"UseIfArt", &TElementRow::UseIfArt},
        {"ScaleScheme", &TElementRow::ScaleScheme},
        {"LenFormula", &TElementRow::LenFormula},
        {"Note", &TElementRow::Note},
        {"AlertIfNoArt", &TElementRow::AlertIfNoArt},
    };
    static constexpr RowField<TElementRow, double> Floats[] = {
        {"FFAMin", &TElementRow::FFAMin},
        {"FFAMax", &TElementRow::FFAMax},
    };
};

// Returns one position per field, in array order, with any negative FieldIndex counted as missing
// and its name appended to `missing`. The constructor's three calls share one list, so missing
// names come ints first, then texts, then floats.
template <typename Field, size_t N>
std::vector<int> positions(const Table& table, const Field (&fields)[N], std::vector<std::string>& missing) {
    std::vector<int> found;
    for (const Field& field : fields) {
        found.push_back(table.FieldIndex(field.Name));
        if (found.back() < 0)
            missing.emplace_back(field.Name);
    }
    return found;
}

} // namespace

// Positions are taken once here and reused by every Read and ReadCurrent.
template <typename Row> TComplectRowReader<Row>::TComplectRowReader(const Table& table) : table_(table) {
    ints_ = positions(table, RowFields<Row>::Ints, missing_);
    texts_ = positions(table, RowFields<Row>::Texts, missing_);
    floats_ = positions(table, RowFields<Row>::Floats, missing_);
}

template <typename Row> void TComplectRowReader<Row>::RequireFields() const {
    // Only the first missing name goes into the message, though MissingFields keeps them all.
    if (!missing_.empty())
        throw KvfError("Поле [" + missing_.front() + "] не найдено в таблице [" + table_.Name() + "]");
}

// Each position indexes both the field definitions and `values`, so `values` must follow the
// table's field order. A field at -1 leaves the Row default of 0, 0.0 or "".
template <typename Row> Row TComplectRowReader<Row>::Read(const std::vector<Value>& values) const {
    const std::vector<FieldDef>& defs = table_.Fields();
    Row row;
    for (size_t i = 0; i < ints_.size(); ++i)
        if (const int f = ints_[i]; f >= 0)
            row.*RowFields<Row>::Ints[i].Member = static_cast<int>(ValueAsInteger(defs[f], values[f]));
    for (size_t i = 0; i < texts_.size(); ++i)
        if (const int f = texts_[i]; f >= 0)
            row.*RowFields<Row>::Texts[i].Member = ValueAsString(defs[f], values[f]);
    for (size_t i = 0; i < floats_.size(); ++i)
        if (const int f = floats_[i]; f >= 0)
            row.*RowFields<Row>::Floats[i].Member = ValueAsFloat(defs[f], values[f]);
    return row;
}

template <typename Row> Row TComplectRowReader<Row>::ReadCurrent() const {
    return Read(table_.CurrentValues());
}

// The member templates are defined only in this file, so these two instantiations are what other
// files link against. Another row type would need its own RowFields specialisation and a line
// here.
template class TComplectRowReader<TSideRow>;
template class TComplectRowReader<TElementRow>;

std::vector<TSideRow> ReadSideRows(Table& frnSide, const std::string& complect) {
    FilterScope scope(frnSide, "ID=" + QuoteFilterText(complect));
    // The reader is built after the filter is set, on the same table object, and RequireFields
    // refuses the table before any row is read.
    const TSideRowReader reader(frnSide);
    reader.RequireFields();
    std::vector<TSideRow> rows;
    // Walks from the first filtered row to Eof, so a complect with no side rows gives an empty
    // vector.
    for (frnSide.First(); !frnSide.Eof(); frnSide.Next())
        rows.push_back(reader.ReadCurrent());
    return rows;
}

} // namespace kvf
