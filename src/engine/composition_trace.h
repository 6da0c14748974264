#pragma once
// CompositionTrace: what the composition pass did and why, recorded by the
// pass itself as it works. The caller hands a trace in through the
// EngineContext; without one the pass records nothing and builds no text for it.
// Per sash: the values it was computed with, every element row of every
// complect walked (taken, or the first condition that refused it with the
// values compared), each article search (filter, candidates, the one taken),
// and every rule of the strike-plate, colour accessory and accessory passes.

#include "catalog/filter.h"
#include "engine/element_conditions.h"

#include <optional>
#include <string>
#include <vector>

namespace kvf {

// The values a sash is computed with.
struct TraceParameters {
    int FFB = 0; // rebate width and height, centimetres
    int FFH = 0;
    std::string FurnSys;
    std::string ProfSys;
    std::string Color;
    int Falz = 0; // rebate code and its parameters
    int FalzLuft = 0;
    int FalzSize = 0;
    int FalzPos = 0;
    int Dorn = 0; // backset code and its value
    double DornMass = 0;
    int StulpCode = 0; // the position's double-sash code and the type t it gives
    int StulpType = 0;
    int Direction = 0; // Direct of the main complect
    int OpenCode = 0;  // the position's opening code and its type
    int OpenType = 0;
    float ProfWidth = 0;
    float Thickness = 0;
    bool Pair = false; // one of the two sashes of a pair
};

// The condition that refused a row, with the values compared.
enum class TraceRefusalKind {
    None,
    RebateWidth,        // FFB (Value) outside [Min, Max], centimetres
    RebateHeight,       // FFH, the same
    SideLength,         // side Place, columns FFL<Group>, millimetres
    SideRadius,         // side Place, columns FFR<Group>, millimetres
    SideArc,            // side Place is an Arc the mask Code (FFR<Group>Type) refuses
    CornerAngle,        // corner Place, degrees
    SashType,           // the sash's double-sash type Value is not in the mask Code
    AdjacentSideLength, // side Place of the adjacent sash, columns FFL2<Group>
    AdjacentArticle,    // article Text is not on the adjacent sash (UseIfArt)
    Property,           // property key Code: no property it needs is chosen
    StrikePlateGroup,   // element group Code does not fit the system Text
    NoMatchingArticle,  // the article search found none
    NoArticles,         // the element has no articles at all
    ZeroCount,          // the count came to 0
    VirtualArticle,     // the article found is virtual
};

struct TraceRefusal {
    TraceRefusalKind Kind = TraceRefusalKind::None;
    int Place = 0; // side or corner number
    int Group = 0; // which of the row's two column groups, 1 or 2
    int Code = 0;  // a mask, a property key or a group
    double Value = 0;
    double Min = 0;
    double Max = 0;
    ArcKind Arc = ArcKind::Straight;
    std::string Text;

    // Whether a range's Value lies above Max (a Max of 0 is open), else below Min.
    bool AboveMax() const { return Max > 0 && Max < Value; }
};

// Where a count came from.
enum class TraceCountKind {
    None,
    RowNumber, // Number of the complect's row
    Scale,     // the row's scale over Basis: 1 FFB, 2 FFH (centimetres), 3 and 4 the length of side Side (mm)
    PerPiece,  // Number for each of Pieces (a part of a composite element, a rule for an item)
};

struct TraceCount {
    TraceCountKind Kind = TraceCountKind::None;
    int Basis = 0;
    int Side = 0;
    double BasisValue = 0;
    int Number = 0;
    int Pieces = 0;
};

// One element row of a complect, one part of a composite element, or one rule
// of an accessory pass.
struct TraceRow {
    int Row = 0;         // from 1, in the order walked
    std::string Element; // the fittings element; empty for accessory rules, which name an article
    bool Taken = false;
    std::string Reason;                // why not taken; empty when taken
    TraceRefusal Refusal;              // the same as data
    std::optional<std::string> Filter; // the article filter finally in force, when articles were searched
    std::optional<int> Candidates;     // the articles that passed it
    FilterArgs Terms;                  // the values the articles were searched with
    std::string Article;               // the article added; empty when none
    bool Chosen = false;               // a person chose it from the alternatives list
    bool Merged = false;               // its count went into an equal item already present
    int Count = 0;
    std::string CountFrom; // the values the count came from
    TraceCount CountRule;  // the same as data
    float Length = 0;
    std::string LengthFrom;      // the formula and its value; empty when no length is computed
    std::vector<TraceRow> Parts; // the parts of a composite element

    // Records the condition that refused the row, and its text as Reason.
    void Refuse(const TraceRefusal& refusal);
};

// A refusal as the trace has always written it for catalog authors, with the
// catalog's column names: "FFH 140 > FFHMax 130".
std::string RawReason(const TraceRefusal& refusal);

// One complect or part computed for a sash.
struct TraceComplect {
    std::string Slot; // "Complect", "HandlePart", "Hinge", "Lock", "Cylinder", "Drive", "Latch", "Additional"
    std::string ID;
    std::string Name;
    std::vector<TraceRow> Rows;
};

// A rule of the passes after the complects, applied to one item present.
struct TraceAccessory {
    std::string Pass; // "StrikePlate", "ColorAccessory", "Accessory"
    std::string Item; // the article of the item visited
    int ItemCount = 0;
    TraceRow Rule;
};

// The rules of the passes grouped as people read them: each pass in turn,
// under it each item visited, under that the rules applied to the item.
struct TraceItemRules {
    const TraceAccessory* Item = nullptr; // the first rule of the item, which names it
    std::vector<const TraceRow*> Rules;
};
struct TracePassRules {
    std::string Pass;
    std::vector<TraceItemRules> Items;
};
std::vector<TracePassRules> GroupByPass(const std::vector<TraceAccessory>& accessories);

struct SashTrace {
    int Sash = 1; // 1 the left or only sash, 2 the right one
    TraceParameters Parameters;
    std::vector<TraceComplect> Complects;
    std::vector<TraceAccessory> Accessories;
    std::string Error; // the message that ended the computation; empty when it completed
};

struct CompositionTrace {
    std::vector<SashTrace> Sashes; // in the order computed

    // A fresh trace of sash `sash`, replacing an earlier one of the same sash.
    SashTrace& Begin(int sash);
    // The trace of sash `sash`; nullptr when it was not computed.
    const SashTrace* Find(int sash) const;
};

// A number as the trace shows it: whole numbers without decimals, others with
// up to two ("1403.57").
std::string TraceNumber(double value);

} // namespace kvf
