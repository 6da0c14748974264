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
    return sash.Lines[n - 1]->Length();
}
int sideRadius(const TkvfFlugel& sash, int n) {
    return RoundAway(static_cast<long double>(sash.Lines[n - 1]->Radius1) / 10);
}
ArcKind arcKind(const TkvfFlugel& sash, int n) {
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
    const std::string& complectName_;
    const std::string& elementName_;
};

// Why a value is outside [min, max] of a row: "FFH 1400 > FFHMax 1300" or
// "FFB 35 < FFBMin 40", with `what` naming the value and `bound` the columns.
std::string rangeReason(const std::string& what, double value, const std::string& bound, double min,
                        double max) {
    if (max > 0 && max < value)
        return what + " " + TraceNumber(value) + " > " + bound + "Max " + TraceNumber(max);
    return what + " " + TraceNumber(value) + " < " + bound + "Min " + TraceNumber(min);
}

std::string arcKindName(ArcKind kind) {
    switch (kind) {
    case ArcKind::Straight:
        return "прямая сторона";
    case ArcKind::Semicircle:
        return "полуокружность";
    case ArcKind::Segment:
        return "дуга";
    case ArcKind::Elliptic:
        return "эллиптическая дуга";
    }
    return {};
}

// Records why a row is refused when a trace asks for it; false either way.
template <class Describe> bool refuse(std::string* why, Describe describe) {
    if (why != nullptr)
        *why = describe();
    return false;
}

// Whether the row's size, side, corner, double-sash and adjacent-sash
// conditions hold for the sash; with `why` the first one that fails, with the
// values compared. Raises for side and corner numbers the sash does not have.
bool rowApplies(const TElementRow& r, const SashValues& v, const RowMessages& msg, std::string* why) {
    const TkvfFlugel& sash = *v.Sash;
    if (!WithinRowRange(r.FFBMin, r.FFBMax, v.FFB))
        return refuse(why, [&] { return rangeReason("FFB", v.FFB, "FFB", r.FFBMin, r.FFBMax); });
    if (!WithinRowRange(r.FFHMin, r.FFHMax, v.FFH))
        return refuse(why, [&] { return rangeReason("FFH", v.FFH, "FFH", r.FFHMin, r.FFHMax); });

    const int lengthGroups[2][3] = {{r.FFL1No, r.FFL1Min, r.FFL1Max}, {r.FFL2No, r.FFL2Min, r.FFL2Max}};
    for (int g = 0; g < 2; ++g) {
        // Plain variables: clang before 16 (the fuzz build) cannot capture a structured binding.
        const int no = lengthGroups[g][0], min = lengthGroups[g][1], max = lengthGroups[g][2];
        if (min == 0 && max == 0)
            continue;
        if (!validSide(sash, no))
            msg.SideLengthNumber(g + 1);
        if (!WithinRowRange(min, max, sideLength(sash, no)))
            return refuse(why, [&] {
                return "сторона " + std::to_string(no) + ": " +
                       rangeReason("длина", sideLength(sash, no), "FFL" + std::to_string(g + 1), min, max);
            });
    }

    const int radiusGroups[2][4] = {{r.FFR1No, r.FFR1Min, r.FFR1Max, r.FFR1Type},
                                    {r.FFR2No, r.FFR2Min, r.FFR2Max, r.FFR2Type}};
    for (int g = 0; g < 2; ++g) {
        const int no = radiusGroups[g][0], min = radiusGroups[g][1], max = radiusGroups[g][2],
                  type = radiusGroups[g][3];
        if (!RadiusGroupActive(min, max, type))
            continue;
        if (!validSide(sash, no))
            msg.RadiusNumber(g + 1);
        if (!WithinRowRange(min, max, sideRadius(sash, no)))
            return refuse(why, [&] {
                return "сторона " + std::to_string(no) + ": " +
                       rangeReason("радиус", sideRadius(sash, no), "FFR" + std::to_string(g + 1), min, max);
            });
        if (!ArcMaskAllows(type, arcKind(sash, no)))
            return refuse(why, [&] {
                return "сторона " + std::to_string(no) + ": " + arcKindName(arcKind(sash, no)) +
                       " не допускается (FFR" + std::to_string(g + 1) + "Type " + std::to_string(type) + ")";
            });
    }

    if (!(r.FFAMin == 0 && r.FFAMax == 0)) {
        if (r.FFANo < 1 || r.FFANo > cornerCount(sash))
            msg.Raise(
                "для которого определены условия установки, зависящие от\r\nпараметров угла, на который он "
                "устанавливается.\r\nНомер расчетного угла в условиях определен неверно!");
        if (!WithinRowRange(r.FFAMin, r.FFAMax, sash.SideAngle(r.FFANo - 1)))
            return refuse(why, [&] {
                return "угол " + std::to_string(r.FFANo) + ": " +
                       rangeReason("угол", sash.SideAngle(r.FFANo - 1), "FFA", r.FFAMin, r.FFAMax);
            });
    }

    if (!StulpMaskAllows(r.StulpType, v.StulpType))
        return refuse(why, [&] {
            return "тип створки " + std::to_string(v.StulpType) + " не входит в StulpType " +
                   std::to_string(r.StulpType);
        });

    const int adjacentGroups[2][3] = {{r.FFL21No, r.FFL21Min, r.FFL21Max},
                                      {r.FFL22No, r.FFL22Min, r.FFL22Max}};
    for (int g = 0; g < 2; ++g) {
        const int no = adjacentGroups[g][0], min = adjacentGroups[g][1], max = adjacentGroups[g][2];
        if (min == 0 && max == 0)
            continue;
        const std::string topic =
            "для которого определены условия установки, зависящие от\r\nдлины стороны смежной створки.\r\n";
        if (v.Adjacent == nullptr)
            msg.Raise(topic + "Смежная створка не установлена. Установите сначала створку.");
        if (!validSide(*v.Adjacent, no))
            msg.Raise(topic + "Номер стороны смежной створки в условиях определен неверно!");
        if (!WithinRowRange(min, max, sideLength(*v.Adjacent, no)))
            return refuse(why, [&] {
                return "смежная створка, сторона " + std::to_string(no) + ": " +
                       rangeReason("длина", sideLength(*v.Adjacent, no), "FFL2" + std::to_string(g + 1), min,
                                   max);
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

// The count by ScaleCondition; with `from` the values it came from.
int rowCount(const TElementRow& r, const SashValues& v, const RowMessages& msg,
             const std::string& complectName, const std::string& itemName, std::string* from) {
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
        const int group = r.ScaleCondition - 2;
        const int no = group == 1 ? r.Side1No : r.Side2No;
        if (!validSide(sash, no))
            msg.PrincipleSideNumber(group);
        basis = sideLength(sash, no);
        side = true;
        basisName = group == 1 ? "длина стороны Side1No" : "длина стороны Side2No";
        break;
    }
    default:
        if (from != nullptr)
            *from = "Number " + std::to_string(r.Number);
        return r.Number;
    }
    if (from != nullptr) {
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
    return ScaledCount(rule, basis, side, complectName, itemName);
}

// The computed length, 0 unless the row asks for one; with `from`
// the formula and its value.
float rowLength(const TElementRow& r, const SashValues& v, const RowMessages& msg, std::string* from) {
    if (r.UseLen != 1 || r.LenFormula.empty())
        return 0;
    double len = 0;
    try {
        len = v.Sash->Evaluate(r.LenFormula);
    } catch (const KvfError& e) {
        msg.Raise("имеющий формулу длины [" + r.LenFormula + "], которую не удается вычислить!\r\n(" +
                  std::string(e.what()) + ")");
    }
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
    int index = r.HandleSideNo - 1;
    if (index < 0 || index > sideCount(sash) - 1)
        index = sash.HandledSideIndex();
    if (index < 0)
        return;
    sash.Lines[index]->SetHandle(height, ctx.Lookups.GetSideHandleDirect(complectId, index + 1));
}

bool isVirtualElement(const EngineContext& ctx, const std::string& element) {
    Table& item = ctx.Data.T_FrnItem;
    return item.FindKey({Value(element)}) && item.AsInteger("Virtual") == 1;
}

} // namespace

void RecordAddition(TraceRow& row, const ArticleResult& article, int added, size_t present) {
    row.Article = article.Article;
    row.Taken = added >= 0;
    row.Merged = added >= 0 && static_cast<size_t>(added) < present;
    if (row.Taken)
        return;
    if (!article.Found)
        row.Reason = row.Candidates ? "нет подходящего артикула" : "у элемента нет артикулов";
    else if (row.Count == 0)
        row.Reason = "количество 0";
    else
        row.Reason = "виртуальный артикул";
}

std::string ConditionColor(int colorCondition, const SashValues& values) {
    switch (colorCondition) {
    case 1:
        return values.OuterColor;
    case 2:
        return values.InnerColor;
    case 3:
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
            row = &trace->Rows.emplace_back();
            row->Row = static_cast<int>(trace->Rows.size());
            row->Element = r.Item;
        }
        std::string* why = row != nullptr ? &row->Reason : nullptr;
        if (!ctx.Lookups.PropKeyAllows(r.PropKey, furn.Properties, slot)) {
            refuse(why, [&] { return "PropKey " + std::to_string(r.PropKey) + ": свойство не выбрано"; });
            continue;
        }
        if (!r.UseIfArt.empty()) {
            if (values.Adjacent == nullptr || !values.Adjacent->FurnComp)
                msg.Raise(
                    "для которого определена ссылка на артикул смежной штульповой створки.\r\nКомплект для "
                    "смежной створки еще не определен. Установите сначала комплект на соседнюю створку!");
            if (values.Adjacent->FurnComp->IndexOfID(r.UseIfArt) < 0) {
                refuse(why, [&] { return "UseIfArt " + r.UseIfArt + ": артикула нет на смежной створке"; });
                continue;
            }
        }
        if (!rowApplies(r, values, msg, why))
            continue;

        const PrincipleValues principle = principleValues(r, values, msg);
        const std::string color = ConditionColor(r.ColorCondition, values);
        const int count =
            rowCount(r, values, msg, complectName, itemName, row != nullptr ? &row->CountFrom : nullptr);
        const float length = rowLength(r, values, msg, row != nullptr ? &row->LengthFrom : nullptr);
        if (row != nullptr) {
            row->Count = count;
            row->Length = length;
        }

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
            const size_t present = furn.Items.size();
            if (article.Found) {
                if (!userHeight && article.HandleHeight != 0)
                    placeHandle(r, values, ctx, complectId, article.HandleHeight);
                added = furn.AddItem(
                    ctx.Lookups, article.Article, complectId, r.ItemSideNo, count, r.Note, length, ctx.Debug,
                    "Комплект:" + complectId + " -> Элемент:" + r.Item + " -> Артикул:" + article.Article);
            }
            if (row != nullptr)
                RecordAddition(*row, article, added, present);
        }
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
        const int side = ownSide != 0 ? ownSide : sideNo;
        TraceRow* row = nullptr;
        if (trace != nullptr) {
            row = &trace->emplace_back();
            row->Row = static_cast<int>(trace->size());
            row->Element = part;
        }
        std::string* why = row != nullptr ? &row->Reason : nullptr;
        const int propKey = static_cast<int>(parts.AsInteger("PropKey"));
        if (!ctx.Lookups.PropKeyAllows(propKey, furn.Properties, slot)) {
            refuse(why, [&] { return "PropKey " + std::to_string(propKey) + ": свойство не выбрано"; });
            continue;
        }
        const int stulpMask = static_cast<int>(parts.AsInteger("StulpType"));
        if (!StulpMaskAllows(stulpMask, values.StulpType)) {
            refuse(why, [&] {
                return "тип створки " + std::to_string(values.StulpType) + " не входит в StulpType " +
                       std::to_string(stulpMask);
            });
            continue;
        }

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
        if (article.Found)
            added = furn.AddItem(ctx.Lookups, article.Article, complectId, side, count * number, note, 0,
                                 ctx.Debug,
                                 "Комплект:" + complectId + " -> Элемент:" + elementId +
                                     " -> Элемент:" + part + " -> Артикул:" + article.Article);
        if (row != nullptr) {
            row->Count = count * number;
            row->CountFrom = "Number " + std::to_string(number) + " × " + std::to_string(count);
            RecordAddition(*row, article, added, present);
        }
    }
}

} // namespace kvf
