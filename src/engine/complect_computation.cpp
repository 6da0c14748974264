/*
 * Computes one sash's fitting items from a fitting complect. ComputeComplect walks the complect's
 * rows in FrnSet. Each row must pass the property key, the optional adjacent-article reference and
 * rowApplies's size, side, corner, double-sash and adjacent-sash checks; principleValues,
 * ConditionColor, rowCount and rowLength then derive what the article search and the item need. A
 * found article may place the handle and is added to the complect's items, and every row that
 * passed is then expanded through ExpandComposite into its parts from FrnItoI. Unusable side or
 * corner numbers and other row data raise KvfError through RowMessages; with a trace, each row
 * records why it was refused or how its count and length came about.
 */
#include "engine/complect_computation.h"

#include "base/error.h"
#include "base/number_format.h"
#include "base/rounding.h"
#include "catalog/catalog_lookups.h"
#include "catalog/complect_rows.h"
#include "catalog/tdm.h"
#include "engine/article_selection.h"
#include "engine/composition_trace.h"
#include "engine/element_conditions.h"
#include "engine/scale_count.h"
#include "model/flugel.h"
#include "model/furn_comp.h"

#include <optional>

namespace kvf {

namespace {

// The sash geometry the conditions read, sides and corners numbered from 1.
int sideCount(const TkvfFlugel& sash) {
    return static_cast<int>(sash.Lines.size());
}
int cornerCount(const TkvfFlugel& sash) {
    return static_cast<int>(sash.Points.size());
}
bool validSide(const TkvfFlugel& sash, int n) {
    return n >= 1 && n <= sideCount(sash);
}
double sideLength(const TkvfFlugel& sash, int n) {
    // n is 1-based; callers check it with validSide first.
    return sash.Lines[n - 1]->Length();
}
int sideRadius(const TkvfFlugel& sash, int n) {
    // The radius is divided by 10 and rounded away from zero before any comparison, so 12345
    // becomes 1235.
    return RoundAway(static_cast<long double>(sash.Lines[n - 1]->Radius1) / 10);
}
ArcKind arcKind(const TkvfFlugel& sash, int n) {
    // Semicircle is tested first, so a side that matches several arc tests is reported as
    // Semicircle, then Segment, then Elliptic.
    const TkvfLine& line = *sash.Lines[n - 1];
    if (line.IsSemicircle())
        return ArcKind::Semicircle;
    if (line.IsSegmentArc())
        return ArcKind::Segment;
    if (line.IsEllipticArc())
        return ArcKind::Elliptic;
    return ArcKind::Straight;
}

// The messages of an element row: complect name, element name, then the fault.
class RowMessages {
public:
    // The names are referred to, not copied: the messages are built only when raised.
    RowMessages(const std::string& complectName, const std::string& elementName)
        : complectName_(complectName), elementName_(elementName) {}

    // Being [[noreturn]], the raising methods let callers use a side number right after its check,
    // since an invalid number never gets past them.
    [[noreturn]] void Raise(const std::string& tail) const {
        throw KvfError("В БД наборов фурнитуры в комплекте [" + complectName_ +
                       "]\r\nсодержится элемент фурнитуры [" + elementName_ + "],\r\n" + tail);
    }

    [[noreturn]] void SideLengthNumber(int group) const {
        Raise("для которого определены условия установки, зависящие от\r\nдлины стороны, на которую он "
              "устанавливается.\r\nНомер " +
              std::to_string(group) + "-ой расчетной стороны в условиях определен неверно!");
    }
    [[noreturn]] void RadiusNumber(int group) const {
        Raise("для которого определены условия установки, зависящие от\r\nрадиуса стороны, на которую он "
              "устанавливается.\r\nНомер " +
              std::to_string(group) + "-ой расчетной стороны в условиях определен неверно!");
    }
    [[noreturn]] void PrincipleSideNumber(int group) const {
        Raise("который использует принцип расчета, зависящий от\r\nпараметров стороны, на которую он "
              "устанавливается.\r\nНомер " +
              std::to_string(group) + "-ой расчетной стороны определен неверно!");
    }

private:
    // Both strings must outlive the object; ComputeComplect keeps them alive for the whole loop
    // iteration that uses them.
    const std::string& complectName_;
    const std::string& elementName_;
};

// Records on the traced row, when there is one, the condition `describe`
// gives; false either way.
template <class Describe> bool refuse(TraceRow* row, Describe describe) {
    // The description is built only when a trace row exists. Returning false lets callers write
    // return refuse(...) to reject the row in one step.
    if (row != nullptr)
        row->Refuse(describe());
    return false;
}

// place is the 1-based side or corner number, and group is the condition group, 1 or 2.
TraceRefusal range(TraceRefusalKind kind, double value, double min, double max, int place = 0,
                   int group = 0) {
    TraceRefusal r;
    r.Kind = kind;
    r.Value = value;
    r.Min = min;
    r.Max = max;
    r.Place = place;
    r.Group = group;
    return r;
}

TraceRefusal sashType(int mask, int type) {
    TraceRefusal r;
    r.Kind = TraceRefusalKind::SashType;
    r.Code = mask;
    r.Value = type;
    return r;
}

// Whether the row's size, side, corner, double-sash and adjacent-sash
// conditions hold for the sash; with `why` the first one that fails, with the
// values compared. Raises for side and corner numbers the sash does not have.
bool rowApplies(const TElementRow& r, const SashValues& v, const RowMessages& msg, TraceRow* why) {
    // The checks run in a fixed order and stop at the first failure, so a trace shows only that
    // one failure.
    const TkvfFlugel& sash = *v.Sash;
    if (!WithinRowRange(r.FFBMin, r.FFBMax, v.FFB))
        return refuse(why, [&] { return range(TraceRefusalKind::RebateWidth, v.FFB, r.FFBMin, r.FFBMax); });
    if (!WithinRowRange(r.FFHMin, r.FFHMax, v.FFH))
        return refuse(why, [&] { return range(TraceRefusalKind::RebateHeight, v.FFH, r.FFHMin, r.FFHMax); });

    const int lengthGroups[2][3] = {{r.FFL1No, r.FFL1Min, r.FFL1Max}, {r.FFL2No, r.FFL2Min, r.FFL2Max}};
    for (int g = 0; g < 2; ++g) {
        // Plain variables: clang before 16 (the fuzz build) cannot capture a structured binding.
        const int no = lengthGroups[g][0], min = lengthGroups[g][1], max = lengthGroups[g][2];
        // A length group with both bounds at 0 is off, and its side number is not checked at all.
        if (min == 0 && max == 0)
            continue;
        if (!validSide(sash, no))
            msg.SideLengthNumber(g + 1);
        if (!WithinRowRange(min, max, sideLength(sash, no)))
            return refuse(why, [&] {
                return range(TraceRefusalKind::SideLength, sideLength(sash, no), min, max, no, g + 1);
            });
    }

    const int radiusGroups[2][4] = {{r.FFR1No, r.FFR1Min, r.FFR1Max, r.FFR1Type},
                                    {r.FFR2No, r.FFR2Min, r.FFR2Max, r.FFR2Type}};
    for (int g = 0; g < 2; ++g) {
        const int no = radiusGroups[g][0], min = radiusGroups[g][1], max = radiusGroups[g][2],
                  type = radiusGroups[g][3];
        // Whether a radius group is on is decided by RadiusGroupActive from the bounds and the arc
        // type together, not by zero bounds alone as for lengths.
        if (!RadiusGroupActive(min, max, type))
            continue;
        if (!validSide(sash, no))
            msg.RadiusNumber(g + 1);
        if (!WithinRowRange(min, max, sideRadius(sash, no)))
            return refuse(why, [&] {
                return range(TraceRefusalKind::SideRadius, sideRadius(sash, no), min, max, no, g + 1);
            });
        // The arc kind is compared with the type mask only after the radius range has passed.
        if (!ArcMaskAllows(type, arcKind(sash, no)))
            return refuse(why, [&] {
                TraceRefusal refusal = range(TraceRefusalKind::SideArc, 0, 0, 0, no, g + 1);
                refusal.Code = type;
                refusal.Arc = arcKind(sash, no);
                return refusal;
            });
    }

    if (!(r.FFAMin == 0 && r.FFAMax == 0)) {
        // Corner numbers are 1-based and checked against the point count, while SideAngle takes
        // the 0-based index.
        if (r.FFANo < 1 || r.FFANo > cornerCount(sash))
            msg.Raise(
                "для которого определены условия установки, зависящие от\r\nпараметров угла, на который он "
                "устанавливается.\r\nНомер расчетного угла в условиях определен неверно!");
        if (!WithinRowRange(r.FFAMin, r.FFAMax, sash.SideAngle(r.FFANo - 1)))
            return refuse(why, [&] {
                return range(TraceRefusalKind::CornerAngle, sash.SideAngle(r.FFANo - 1), r.FFAMin, r.FFAMax,
                             r.FFANo);
            });
    }

    if (!StulpMaskAllows(r.StulpType, v.StulpType))
        return refuse(why, [&] { return sashType(r.StulpType, v.StulpType); });

    const int adjacentGroups[2][3] = {{r.FFL21No, r.FFL21Min, r.FFL21Max},
                                      {r.FFL22No, r.FFL22Min, r.FFL22Max}};
    for (int g = 0; g < 2; ++g) {
        const int no = adjacentGroups[g][0], min = adjacentGroups[g][1], max = adjacentGroups[g][2];
        if (min == 0 && max == 0)
            continue;
        const std::string topic =
            "для которого определены условия установки, зависящие от\r\nдлины стороны смежной створки.\r\n";
        // An adjacent-length condition needs the adjacent sash, and a missing one raises instead
        // of refusing the row.
        if (v.Adjacent == nullptr)
            msg.Raise(topic + "Смежная створка не установлена. Установите сначала створку.");
        if (!validSide(*v.Adjacent, no))
            msg.Raise(topic + "Номер стороны смежной створки в условиях определен неверно!");
        if (!WithinRowRange(min, max, sideLength(*v.Adjacent, no)))
            return refuse(why, [&] {
                return range(TraceRefusalKind::AdjacentSideLength, sideLength(*v.Adjacent, no), min, max, no,
                             g + 1);
            });
    }
    return true;
}

// The values the calculation principle refers to.
PrincipleValues principleValues(const TElementRow& r, const SashValues& v, const RowMessages& msg) {
    const TkvfFlugel& sash = *v.Sash;
    PrincipleValues p;
    p.Condition = r.Condition;
    p.FFB = v.FFB;
    p.FFH = v.FFH;
    const int c = r.Condition;
    // Conditions 4, 6, 8 and 10 read side 1, conditions 5, 6, 9 and 10 read side 2, and condition
    // 7 reads a corner. Both length and radius are filled, and principleTerm picks the value its
    // condition uses. Other conditions leave only FFB and FFH set.
    if (c == 4 || c == 6 || c == 8 || c == 10) {
        if (!validSide(sash, r.Side1No))
            msg.PrincipleSideNumber(1);
        p.L1 = sideLength(sash, r.Side1No);
        p.R1 = sideRadius(sash, r.Side1No);
    }
    if (c == 5 || c == 6 || c == 9 || c == 10) {
        if (!validSide(sash, r.Side2No))
            msg.PrincipleSideNumber(2);
        p.L2 = sideLength(sash, r.Side2No);
        p.R2 = sideRadius(sash, r.Side2No);
    }
    if (c == 7) {
        if (r.AngleNo < 1 || r.AngleNo > cornerCount(sash))
            msg.Raise("который использует принцип расчета, зависящий от\r\nугла, на котором он "
                      "устанавливается.\r\nНомер расчетного угла определен неверно!");
        p.A = sash.SideAngle(r.AngleNo - 1);
    }
    return p;
}

// The count by ScaleCondition; with `row` the values it came from are recorded on it.
int rowCount(const TElementRow& r, const SashValues& v, const RowMessages& msg,
             const std::string& complectName, const std::string& itemName, TraceRow* row) {
    const TkvfFlugel& sash = *v.Sash;
    double basis = 0;
    bool side = false;
    const char* basisName = nullptr;
    switch (r.ScaleCondition) {
    case 1:
        basis = v.FFB;
        basisName = "FFB";
        break;
    case 2:
        basis = v.FFH;
        basisName = "FFH";
        break;
    case 3:
    case 4: {
        // ScaleCondition 3 gives group 1 (Side1No), and 4 gives group 2 (Side2No).
        const int group = r.ScaleCondition - 2;
        const int no = group == 1 ? r.Side1No : r.Side2No;
        if (!validSide(sash, no))
            msg.PrincipleSideNumber(group);
        basis = sideLength(sash, no);
        side = true;
        basisName = group == 1 ? "длина стороны Side1No" : "длина стороны Side2No";
        break;
    }
    // Any other ScaleCondition, 0 included, takes the row's Number unchanged.
    default:
        if (row != nullptr) {
            row->CountFrom = "Number " + std::to_string(r.Number);
            row->CountRule = {TraceCountKind::RowNumber, 0, 0, 0, r.Number, 0};
        }
        return r.Number;
    }
    if (row != nullptr) {
        std::string* from = &row->CountFrom;
        const int sideNo = r.ScaleCondition == 3 ? r.Side1No : r.Side2No;
        // The side number is recorded only for the side-length cases and is 0 for FFB and FFH.
        row->CountRule = {TraceCountKind::Scale, r.ScaleCondition, side ? sideNo : 0, basis, r.Number, 0};
        *from = "ScaleCondition " + std::to_string(r.ScaleCondition) + ": " + basisName + " " +
                TraceNumber(basis) + ", ";
        if (!r.ScaleScheme.empty())
            *from += "ScaleScheme '" + r.ScaleScheme + "'";
        else
            *from +=
                "ScaleStart " + std::to_string(r.ScaleStart) + ", ScaleStep " + std::to_string(r.ScaleStep);
        *from += ", ScaleNum " + std::to_string(r.ScaleNum) + ", Number " + std::to_string(r.Number);
    }
    ScaleRule rule{r.ScaleScheme, r.ScaleStep, r.ScaleStart, r.ScaleNum, r.Number};
    // side tells ScaledCount that the basis is a side length; the names are passed for its
    // messages.
    return ScaledCount(rule, basis, side, complectName, itemName);
}

// The computed length, 0 unless the row asks for one; with `from`
// the formula and its value.
float rowLength(const TElementRow& r, const SashValues& v, const RowMessages& msg, std::string* from) {
    // Only UseLen 1 with a non-empty formula gives a length; every other row returns 0.
    if (r.UseLen != 1 || r.LenFormula.empty())
        return 0;
    double len = 0;
    try {
        len = v.Sash->Evaluate(r.LenFormula);
    } catch (const KvfError& e) {
        // An evaluation error is raised again with the formula and the original error text.
        msg.Raise("имеющий формулу длины [" + r.LenFormula + "], которую не удается вычислить!\r\n(" +
                  std::string(e.what()) + ")");
    }
    // A length under MinLen raises, showing the value with one decimal.
    if (r.MinLen > len)
        msg.Raise(
            "имеющий недопустимое расчетное значение длины " + FormatFixed(len, 1) +
            " (Мин. допустимая длина = " + std::to_string(r.MinLen) +
            ")!\r\n(Одна из возможных причин - установлена недопустимая высота ручки при расчете тяги)");
    if (from != nullptr)
        *from = "LenFormula '" + r.LenFormula + "' = " + TraceNumber(len);
    return static_cast<float>(len);
}

// Places the handle the article defines on the row's handle side, or on the
// sash's first handled side.
void placeHandle(const TElementRow& r, const SashValues& v, const EngineContext& ctx,
                 const std::string& complectId, int height) {
    TkvfFlugel& sash = *v.Sash;
    // HandleSideNo is 1-based. 0 or a number beyond the sides falls back to the sash's handled
    // side, and a negative index from that places nothing.
    int index = r.HandleSideNo - 1;
    if (index < 0 || index > sideCount(sash) - 1)
        index = sash.HandledSideIndex();
    if (index < 0)
        return;
    // The direction is looked up by complect and the 1-based side number.
    sash.Lines[index]->SetHandle(height, ctx.Lookups.GetSideHandleDirect(complectId, index + 1));
}

bool isVirtualElement(const EngineContext& ctx, const std::string& element) {
    Table& item = ctx.Data.T_FrnItem;
    // This moves the FrnItem cursor; an unknown element counts as not virtual.
    return item.FindKey({Value(element)}) && item.AsInteger("Virtual") == 1;
}

} // namespace

TraceRefusal PropertyRefusal(int key) {
    TraceRefusal refusal;
    refusal.Kind = TraceRefusalKind::Property;
    refusal.Code = key;
    return refusal;
}

void RecordPerPiece(TraceRow& row, int number, int pieces) {
    // For Number 2 and 3 pieces this records a count of 6 and "Number 2 × 3".
    row.Count = number * pieces;
    row.CountFrom = "Number " + std::to_string(number) + " × " + std::to_string(pieces);
    row.CountRule = {TraceCountKind::PerPiece, 0, 0, 0, number, pieces};
}

void RecordAddition(TraceRow& row, const ArticleResult& article, int added, size_t present) {
    row.Article = article.Article;
    row.Taken = added >= 0;
    // An index below the item count from before the addition points to an entry that already
    // existed, so the row is marked as merged into it.
    row.Merged = added >= 0 && static_cast<size_t>(added) < present;
    if (row.Taken)
        return;
    TraceRefusal refusal;
    // A result that was not found is split by whether the search had candidates. One that was
    // found but not added is a zero count if Count is 0, otherwise a virtual article.
    if (!article.Found)
        refusal.Kind = row.Candidates ? TraceRefusalKind::NoMatchingArticle : TraceRefusalKind::NoArticles;
    else if (row.Count == 0)
        refusal.Kind = TraceRefusalKind::ZeroCount;
    else
        refusal.Kind = TraceRefusalKind::VirtualArticle;
    row.Refuse(refusal);
}

std::string ConditionColor(int colorCondition, const SashValues& values) {
    switch (colorCondition) {
    case 1:
        return values.OuterColor;
    case 2:
        return values.InnerColor;
    case 3:
        // Condition 3 picks the outer colour only for OpenType 1 and the inner one otherwise; 0
        // and other values take the complect's own colour.
        return values.Params.OpenType == 1 ? values.OuterColor : values.InnerColor;
    default:
        return values.Comp->Color;
    }
}

void ComputeComplect(const EngineContext& ctx, const SashValues& values, const std::string& complectId,
                     int slot, bool userHeight, TraceComplect* trace) {
    Table& comp = ctx.Data.T_FrnComp;
    if (!comp.FindKey({Value(complectId)}))
        throw KvfError("Комплект фурнитуры [" + complectId + "] не найден в документации!");
    const std::string complectName = comp.AsString("Name");
    if (trace != nullptr)
        trace->Name = complectName;
    // OpenType 2 is refused unless the complect's TFlugelAvailable is non-zero.
    if (values.Params.OpenType == 2 && comp.AsInteger("TFlugelAvailable") == 0)
        throw KvfError("Не допускается установка комплекта [" + complectId + "] на T-образную створку!");

    TkvfFurnComp& furn = *values.Comp;
    Table& set = ctx.Data.T_FrnSet;
    FilterScope scope(set, "ID = :ID", {{"ID", FilterValue::Text(complectId)}});
    const TElementRowReader reader(set);
    reader.RequireFields();
    for (set.First(); !set.Eof(); set.Next()) {
        const TElementRow r = reader.ReadCurrent();
        const std::string itemName = set.AsString("ItemLookup");
        const RowMessages msg(complectName, itemName);
        if (r.Item.empty())
            throw KvfError("В БД наборов фурнитуры в комплекте\r\n[" + complectName +
                           "] содержится пустой элемент!");
        TraceRow* row = nullptr;
        if (trace != nullptr) {
            // Trace rows are numbered from 1 in the order FrnSet yields them, refused rows
            // included.
            row = &trace->Rows.emplace_back();
            row->Row = static_cast<int>(trace->Rows.size());
            row->Element = r.Item;
        }
        // Each check below ends the row with continue and records the refusal when a trace row
        // exists.
        if (!ctx.Lookups.PropKeyAllows(r.PropKey, furn.Properties, slot)) {
            refuse(row, [&] { return PropertyRefusal(r.PropKey); });
            continue;
        }
        if (!r.UseIfArt.empty()) {
            // A UseIfArt row needs the adjacent sash's complect; it applies only when that
            // complect holds the named article.
            if (values.Adjacent == nullptr || !values.Adjacent->FurnComp)
                msg.Raise(
                    "для которого определена ссылка на артикул смежной штульповой створки.\r\nКомплект для "
                    "смежной створки еще не определен. Установите сначала комплект на соседнюю створку!");
            if (values.Adjacent->FurnComp->IndexOfID(r.UseIfArt) < 0) {
                refuse(row, [&] {
                    TraceRefusal refusal;
                    refusal.Kind = TraceRefusalKind::AdjacentArticle;
                    refusal.Text = r.UseIfArt;
                    return refusal;
                });
                continue;
            }
        }
        if (!rowApplies(r, values, msg, row))
            continue;

        // Side and corner numbers for the principle are checked only after the row has passed its
        // conditions.
        const PrincipleValues principle = principleValues(r, values, msg);
        const std::string color = ConditionColor(r.ColorCondition, values);
        // Count and length are worked out for virtual elements too; the count also multiplies the
        // composite expansion below.
        const int count = rowCount(r, values, msg, complectName, itemName, row);
        const float length = rowLength(r, values, msg, row != nullptr ? &row->LengthFrom : nullptr);
        if (row != nullptr) {
            row->Count = count;
            row->Length = length;
        }

        // A virtual element gets no article of its own, but it still counts as taken and is
        // expanded below.
        if (isVirtualElement(ctx, r.Item)) {
            if (row != nullptr)
                row->Taken = true;
        } else {
            ArticleRequest request;
            request.ElementID = r.Item;
            request.ComplectName = complectName;
            request.ProfSys = furn.ProfSys;
            request.AlertText = r.AlertIfNoArt;
            request.Required = r.Required == 1;
            request.Direction = values.Direction;
            request.StulpType = values.StulpType;
            request.DefineHandleHeight = r.DefineHandleHeight == 1;
            request.ProfWidthValue = values.ProfWidthValue;
            request.Color = color;
            request.Weight = 0;
            request.Params = values.Params;
            request.Principle = principle;
            const ArticleResult article = SelectArticle(ctx, request, row);
            int added = -1;
            // The item count taken before AddItem lets RecordAddition tell a merge from a new
            // entry.
            const size_t present = furn.Items.size();
            if (article.Found) {
                // The article's height moves the handle only when the user did not set one, and
                // the handle is placed before the item is added.
                if (!userHeight && article.HandleHeight != 0)
                    placeHandle(r, values, ctx, complectId, article.HandleHeight);
                added = furn.AddItem(
                    ctx.Lookups, article.Article, complectId, r.ItemSideNo, count, r.Note, length, ctx.Debug,
                    "Комплект:" + complectId + " -> Элемент:" + r.Item + " -> Артикул:" + article.Article);
            }
            if (row != nullptr)
                RecordAddition(*row, article, added, present);
        }
        // This runs for every row that passed its checks, whether or not an article was found,
        // with the row's count as the multiplier.
        ExpandComposite(ctx, values, r.Item, complectId, count, furn.ProfSys, slot, r.ItemSideNo,
                        row != nullptr ? &row->Parts : nullptr);
    }
}

void ExpandComposite(const EngineContext& ctx, const SashValues& values, const std::string& elementId,
                     const std::string& complectId, int count, const std::string& profSys, int slot,
                     int sideNo, std::vector<TraceRow>* trace) {
    // Most elements are not composite: a plain search answers that without a filter.
    Table& parts = ctx.Data.T_FrnItoI;
    if (!parts.Locate("ID", {Value(elementId)}))
        return;
    Table& item = ctx.Data.T_FrnItem;
    // A composite that has parts must also exist in FrnItem, since its name is used in the
    // messages.
    if (!item.FindKey({Value(elementId)}))
        throw KvfError("Элемент фурнитуры [" + elementId + "] не найден в документации!");
    const std::string compositeName = item.AsString("Name");

    FilterScope scope(parts, "ID = :ID", {{"ID", FilterValue::Text(elementId)}});

    TkvfFurnComp& furn = *values.Comp;
    for (parts.First(); !parts.Eof(); parts.Next()) {
        const std::string part = parts.AsString("Item");
        if (part.empty())
            throw KvfError("В составе составного элемента [" + compositeName +
                           "] содержится пустой элемент!");
        const int ownSide = static_cast<int>(parts.AsInteger("ItemSideNo"));
        // A part's own ItemSideNo wins; 0 inherits the composite row's side.
        const int side = ownSide != 0 ? ownSide : sideNo;
        TraceRow* row = nullptr;
        if (trace != nullptr) {
            row = &trace->emplace_back();
            row->Row = static_cast<int>(trace->size());
            row->Element = part;
        }
        // Parts are checked only by property key and double-sash mask, not by the size and side
        // conditions of complect rows.
        const int propKey = static_cast<int>(parts.AsInteger("PropKey"));
        if (!ctx.Lookups.PropKeyAllows(propKey, furn.Properties, slot)) {
            refuse(row, [&] { return PropertyRefusal(propKey); });
            continue;
        }
        const int stulpMask = static_cast<int>(parts.AsInteger("StulpType"));
        if (!StulpMaskAllows(stulpMask, values.StulpType)) {
            refuse(row, [&] { return sashType(stulpMask, values.StulpType); });
            continue;
        }

        // DefineHandleHeight stays false and the principle stays at Condition 0, so parts never
        // move the handle and search without a principle term.
        ArticleRequest request;
        request.ElementID = part;
        request.ComplectName = compositeName;
        request.ProfSys = profSys;
        request.AlertText = parts.AsString("AlertIfNoArt");
        request.Required = parts.AsInteger("Required") == 1;
        request.Direction = values.Direction;
        request.StulpType = values.StulpType;
        request.ProfWidthValue = values.ProfWidthValue;
        request.Color = ConditionColor(static_cast<int>(parts.AsInteger("ColorCondition")), values);
        request.Params = values.Params;
        const int number = static_cast<int>(parts.AsInteger("Number"));
        const std::string note = parts.AsString("Note");
        const ArticleResult article = SelectArticle(ctx, request, row);
        int added = -1;
        const size_t present = furn.Items.size();
        // Each part is added count × Number times, with no length; for example, 2 composite pieces
        // with Number 3 give 6.
        if (article.Found)
            added = furn.AddItem(ctx.Lookups, article.Article, complectId, side, count * number, note, 0,
                                 ctx.Debug,
                                 "Комплект:" + complectId + " -> Элемент:" + elementId +
                                     " -> Элемент:" + part + " -> Артикул:" + article.Article);
        if (row != nullptr) {
            row->Count = count * number;
            RecordPerPiece(*row, number, count);
            RecordAddition(*row, article, added, present);
        }
    }
}

} // namespace kvf
