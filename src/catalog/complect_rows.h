#pragma once
// The rows that describe a complect: its side rules (FrnSide, one per side of
// the sash it fits) and its element rows (FrnSet, the elements it is made of
// and when each is fitted), read into plain values with the field positions
// resolved once: a complect has tens of element rows of some fifty fields
// each. The engine, the catalog lookups, the catalog check and the demo sweep
// all read them here. A field the table lacks reads as 0 or ""; the reader
// lists it, and whatever computes with the rows refuses such a table.

#include "catalog/field.h"
#include "model/model_catalog.h"

#include <string>
#include <vector>

namespace kvf {

class Table;

// A row of FrnSide: what one side of the sash must be for the complect to
// fit, and the part the side plays on it (what the model reads of it).
struct TSideRow : FrnSideRule {
    std::string ID; // the complect
    int MinSize = 0, MaxSize = 0;
    double MinAngle = 0, MaxAngle = 0; // the corner at the side's start point, degrees
    int MinRadius = 0, MaxRadius = 0;
    // 1: the side may be a semicircle, a segment arc, an elliptic arc.
    int FullRadius = 0, HalfRadius = 0, EllipseRadius = 0;
};

// A row of FrnSet: one element of a complect, the conditions under which it
// is fitted, how many and how long.
struct TElementRow {
    std::string ID; // the complect
    std::string Item, UseIfArt, ScaleScheme, LenFormula, Note, AlertIfNoArt;
    int PropKey = 0, Number = 0, ItemSideNo = 0;
    int FFBMin = 0, FFBMax = 0, FFHMin = 0, FFHMax = 0;
    int FFL1No = 0, FFL1Min = 0, FFL1Max = 0, FFL2No = 0, FFL2Min = 0, FFL2Max = 0;
    int FFL21No = 0, FFL21Min = 0, FFL21Max = 0, FFL22No = 0, FFL22Min = 0, FFL22Max = 0;
    int FFANo = 0;
    double FFAMin = 0, FFAMax = 0;
    int FFR1No = 0, FFR1Min = 0, FFR1Max = 0, FFR1Type = 0, FFR2No = 0, FFR2Min = 0, FFR2Max = 0,
        FFR2Type = 0;
    int StulpType = 0, Condition = 0, Side1No = 0, Side2No = 0, AngleNo = 0, ColorCondition = 0;
    int ScaleCondition = 0, ScaleStep = 0, ScaleStart = 0, ScaleNum = 0;
    int UseLen = 0, MinLen = 0, DefineHandleHeight = 0, HandleSideNo = 0, Required = 0;
};

// Reads rows of one table object (T_FrnSide as TSideRow, T_FrnSet as
// TElementRow) by the positions of its fields when the reader was made.
template <typename Row> class TComplectRowReader {
public:
    explicit TComplectRowReader(const Table& table);

    // The fields the table lacks, in the reader's order.
    const std::vector<std::string>& MissingFields() const { return missing_; }
    // Raises KvfError naming the first missing field and the table object.
    void RequireFields() const;

    // A row from the values of the table's fields, in the table's order.
    Row Read(const std::vector<Value>& values) const;
    Row ReadCurrent() const;

private:
    const Table& table_;
    std::vector<int> ints_, texts_, floats_; // field positions, -1 for a missing field
    std::vector<std::string> missing_;
};

using TSideRowReader = TComplectRowReader<TSideRow>;
using TElementRowReader = TComplectRowReader<TElementRow>;

// The side rules of a complect in table order. The filter it sets on
// `frnSide` is gone when it returns; raises KvfError when the table lacks a field.
std::vector<TSideRow> ReadSideRows(Table& frnSide, const std::string& complect);

} // namespace kvf
