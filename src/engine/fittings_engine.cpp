/*
 * Computes one sash's fittings composition. ComputeComposition checks that the sash has a
 * construction and opens a per-sash trace when the context carries one. compute then gathers the
 * sash's sizes, rebate, backset, opening and double-sash values into SashValues. It runs
 * ComputeComplect for each filled slot and each additional complect, then three passes over the
 * items present: strike plates, colour accessories and accessories. Each pass looks up the visited
 * item's article in its table and adds what the rows give; it sees the items earlier passes
 * appended but not its own. Finally zero-count items go and the rest are sorted.
 */
#include "engine/fittings_engine.h"

#include "base/error.h"
#include "base/number_format.h"
#include "base/rounding.h"
#include "base/text.h"
#include "catalog/catalog_lookups.h"
#include "catalog/tdm.h"
#include "engine/article_selection.h"
#include "engine/complect_computation.h"
#include "engine/composition_trace.h"
#include "model/construction.h"
#include "model/flugel.h"
#include "model/furn_comp.h"
#include "model/order.h"

#include <algorithm>

namespace kvf {

namespace {

// What a pass needs of one item, read when the pass visits it: an item that
// an earlier visit merged counts into brings the accessories of all its pieces.
struct VisitedItem {
    std::string ID;
    int Count = 0;
    std::string ParentComplect;
    int SideNo = 0;
    std::string Comment;
    // The item's chain of origin; each rule that adds an item extends it with " -> " and the
    // element or article.
    std::string History;
};

// The item at `index`, copied: a visit may append items and so move the list.
// A pass visits the items present when it starts, by index; items it appends
// are not visited.
VisitedItem visit(const TkvfFurnComp& comp, size_t index) {
    // Items holds pointer-like entries. Returning the fields by value means nothing refers into
    // the list while a visit appends to it.
    const TkvfFurnItem& item = *comp.Items[index];
    return {item.ID, item.Count, item.ParentComplect, item.SideNo, item.Comment, item.History};
}

// The filter of the strike-plate and accessory passes for one item, set for the scope's life.
class SideComplectFilter {
public:
    // The filter admits this article's rows whose StulpType, ItemSideNo and ItemComplectID either
    // match the item or are 0 or empty, which act as wildcards.
    SideComplectFilter(Table& table, const VisitedItem& item, int stulpType)
        : scope_(table,
                 "CatalogID = :CatalogID and (StulpType=:StulpType or StulpType=0) and "
                 "(ItemSideNo=:SideNo or ItemSideNo=0) and (ItemComplectID=:Complect or ItemComplectID='')",
                 {{"CatalogID", FilterValue::Text(item.ID)},
                  {"StulpType", FilterValue::Integer(stulpType)},
                  {"SideNo", FilterValue::Integer(item.SideNo)},
                  {"Complect", FilterValue::Text(item.ParentComplect)}}) {}

private:
    FilterScope scope_;
};

// A traced rule of a pass for the item visited; nullptr when nobody asked.
TraceRow* traceRule(const SashValues& values, const char* pass, const VisitedItem& item) {
    if (values.Trace == nullptr)
        return nullptr;
    TraceAccessory& rule = values.Trace->Accessories.emplace_back();
    rule.Pass = pass;
    rule.Item = item.ID;
    rule.ItemCount = item.Count;
    // Row numbers run across all passes of the sash, not per pass: the fifth rule recorded gets
    // Row 5.
    rule.Rule.Row = static_cast<int>(values.Trace->Accessories.size());
    // A pointer into Accessories, so it stays valid only until Accessories grows again.
    return &rule.Rule;
}

// AddItem for a rule of a pass, recorded on its traced row.
void addByRule(const EngineContext& ctx, TkvfFurnComp& comp, TraceRow* row, const ArticleResult& article,
               const VisitedItem& item, int number, const std::string& history) {
    // The size is taken before AddItem so that RecordAddition can tell a new item from a merge
    // into one already present.
    const size_t present = comp.Items.size();
    // The rule's Number is per piece of the visited item: Number 2 on an item of count 3 adds 6.
    const int count = number * item.Count;
    const int added = article.Found ? comp.AddItem(ctx.Lookups, article.Article, item.ParentComplect,
                                                   item.SideNo, count, item.Comment, 0, ctx.Debug, history)
                                    : -1;
    if (row != nullptr) {
        RecordPerPiece(*row, number, item.Count);
        RecordAddition(*row, article, added, present);
    }
}

void strikePlatePass(const EngineContext& ctx, const SashValues& values) {
    TkvfFurnComp& comp = *values.Comp;
    Table& plates = ctx.Data.T_FrnSchl;
    // Indexing is used rather than iterators because AddItem may grow Items during the loop. The
    // bound n is fixed first, so this pass does not visit the plates it adds.
    for (size_t i = 0, n = comp.Items.size(); i < n; ++i) {
        const VisitedItem item = visit(comp, i);
        // Items without any strike-plate row keyed by their article are skipped before a filter is
        // set.
        if (!plates.FindKey({Value(item.ID)}))
            continue;
        SideComplectFilter scope(plates, item, values.StulpType);
        for (plates.First(); !plates.Eof(); plates.Next()) {
            const std::string element = plates.AsString("Item");
            TraceRow* row = traceRule(values, "StrikePlate", item);
            if (row != nullptr)
                row->Element = element;
            const int propKey = static_cast<int>(plates.AsInteger("PropKey"));
            // A property key that the composition's chosen properties do not allow refuses the row
            // before any article is searched.
            if (!ctx.Lookups.PropKeyAllows(propKey, comp.Properties, 0)) {
                if (row != nullptr)
                    row->Refuse(PropertyRefusal(propKey));
                continue;
            }
            Table& elements = ctx.Data.T_FrnItem;
            if (elements.FindKey({Value(element)})) {
                const int group = static_cast<int>(elements.AsInteger("CommonGrp"));
                // An element missing from T_FrnItem, or one with CommonGrp 0, is not checked
                // against the system.
                if (group != 0 && !FittingsEngine::StrikePlateGroupApplies(group, comp.FurnSys)) {
                    if (row != nullptr) {
                        TraceRefusal refusal;
                        refusal.Kind = TraceRefusalKind::StrikePlateGroup;
                        refusal.Code = group;
                        refusal.Text = comp.FurnSys;
                        row->Refuse(refusal);
                    }
                    continue;
                }
            }
            const int number = static_cast<int>(plates.AsInteger("Number"));
            ArticleRequest request;
            request.ElementID = element;
            request.ComplectName = "Подбор ответных планок";
            request.ProfSys = comp.ProfSys;
            request.Required = true;
            request.Direction = values.Direction;
            request.StulpType = values.StulpType;
            request.ProfWidthValue = 0;
            request.Params = values.Params;
            const ArticleResult article = SelectArticle(ctx, request, row);
            addByRule(ctx, comp, row, article, item, number,
                      item.History + " -> Элемент:" + element + " -> Артикул:" + article.Article);
        }
    }
}

void addAccessory(const EngineContext& ctx, TkvfFurnComp& comp, const Table& rows, const VisitedItem& item,
                  TraceRow* row) {
    ArticleResult accessory;
    accessory.Found = true;
    // Accessory rows name their article directly, so the result is marked found without a search
    // and AddItem is always attempted.
    accessory.Article = rows.AsString("AccessoryID");
    addByRule(ctx, comp, row, accessory, item, static_cast<int>(rows.AsInteger("Number")),
              item.History + " -> Артикул:" + accessory.Article);
}

void colourAccessoryPass(const EngineContext& ctx, const SashValues& values) {
    TkvfFurnComp& comp = *values.Comp;
    Table& rows = ctx.Data.T_FrnAbd;
    for (size_t i = 0, n = comp.Items.size(); i < n; ++i) {
        const VisitedItem item = visit(comp, i);
        if (!rows.FindKey({Value(item.ID)}))
            continue;
        FilterArgs args = {{"CatalogID", FilterValue::Text(item.ID)},
                           {"Color", FilterValue::Text(comp.Color)},
                           {"SideNo", FilterValue::Integer(item.SideNo)}};
        // Rows for the composition's colour are tried first. Only when there are none does the
        // filter fall back to rows with an empty Color, so colour-specific rows replace the
        // generic ones rather than adding to them. For example, colour X with rows for both X and
        // '' takes only the X rows.
        FilterScope scope(
            rows, "CatalogID = :CatalogID and Color=:Color and (ItemSideNo=:SideNo or ItemSideNo=0)", args);
        if (rows.IsEmpty())
            rows.SetFilter("CatalogID = :CatalogID and Color='' and (ItemSideNo=:SideNo or ItemSideNo=0)",
                           std::move(args));
        for (rows.First(); !rows.Eof(); rows.Next()) {
            TraceRow* row = traceRule(values, "ColorAccessory", item);
            // Records which of the two filters was in force for this rule.
            if (row != nullptr)
                row->Filter = rows.Filter();
            addAccessory(ctx, comp, rows, item, row);
        }
    }
}

void accessoryPass(const EngineContext& ctx, const SashValues& values) {
    TkvfFurnComp& comp = *values.Comp;
    Table& rows = ctx.Data.T_FrnDop;
    for (size_t i = 0, n = comp.Items.size(); i < n; ++i) {
        const VisitedItem item = visit(comp, i);
        if (!rows.FindKey({Value(item.ID)}))
            continue;
        SideComplectFilter scope(rows, item, values.StulpType);
        for (rows.First(); !rows.Eof(); rows.Next()) {
            TraceRow* row = traceRule(values, "Accessory", item);
            const int propKey = static_cast<int>(rows.AsInteger("PropKey"));
            if (ctx.Lookups.PropKeyAllows(propKey, comp.Properties, 0))
                addAccessory(ctx, comp, rows, item, row);
            else if (row != nullptr) {
                // A refused accessory is still recorded with its article, since accessory rules
                // have no element to name.
                row->Article = rows.AsString("AccessoryID");
                row->Refuse(PropertyRefusal(propKey));
            }
        }
    }
}

// Items of count 0 go; the rest in ascending Windows-1251 byte order of ID.
void tidy(TkvfFurnComp& comp) {
    auto& items = comp.Items;
    items.erase(std::remove_if(items.begin(), items.end(), [](const auto& item) { return item->Count == 0; }),
                items.end());
    // stable_sort keeps items with equal IDs in the order they were added.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return compareAnsi(a->ID, b->ID) < 0; });
}

} // namespace

bool FittingsEngine::StrikePlateGroupApplies(int commonGrp, const std::string& furnSys) {
    // furnSys is read as a number, falling back to commonGrp itself when it is not one, which
    // makes the group apply.
    const long long g = StrToIntDef(furnSys, commonGrp);
    // A group that is not a multiple of 100 must equal the system exactly. A multiple of 100
    // matches any system in its hundred: CommonGrp 200 applies to 215 (215/100*100 = 200), while
    // CommonGrp 215 applies only to 215.
    if (commonGrp % 100 != 0)
        return commonGrp == g;
    return g / 100 * 100 == commonGrp;
}

namespace {

// Records both the construction's raw codes and the values looked up from them, so the trace shows
// each code beside what it gave.
void recordParameters(TraceParameters& t, const SashValues& values, const TkvfConstruction& construction) {
    const TkvfFurnComp& comp = *values.Comp;
    const FittingParams& params = values.Params;
    t.FFB = values.FFB;
    t.FFH = values.FFH;
    t.FurnSys = comp.FurnSys;
    t.ProfSys = comp.ProfSys;
    t.Color = comp.Color;
    t.Falz = construction.Falz;
    t.FalzLuft = params.FalzLuft;
    t.FalzSize = params.FalzSize;
    t.FalzPos = params.FalzPos;
    t.Dorn = values.Sash->Dorn;
    t.DornMass = params.DornMass;
    t.StulpCode = construction.StulpType;
    t.StulpType = values.StulpType;
    t.OpenCode = construction.OpenType;
    t.OpenType = params.OpenType;
    t.ProfWidth = params.ProfWidth;
    t.Thickness = params.Thickness;
    t.Pair = construction.ConstrType != TConstrType::Single;
}

// Indexed by slot number, in the same order as the slots array in compute.
const char* const kSlotNames[] = {"Complect", "HandlePart", "Hinge", "Lock", "Cylinder", "Drive", "Latch"};

// A traced complect of the sash; nullptr when nobody asked.
TraceComplect* traceComplect(const SashValues& values, const char* slot, const std::string& id) {
    if (values.Trace == nullptr)
        return nullptr;
    // ComputeComplect records into this while it runs. The pointer holds only until the next
    // traceComplect call appends to Complects.
    TraceComplect& complect = values.Trace->Complects.emplace_back();
    complect.Slot = slot;
    complect.ID = id;
    return &complect;
}

} // namespace

bool FittingsEngine::ComputeComposition(TkvfFurnComp& comp) {
    TkvfFlugel* sash = comp.Flugel;
    // A sash without a construction is not computed and nothing is traced; the result is false.
    if (sash == nullptr || sash->Construction == nullptr)
        return false;
    TkvfConstruction& construction = *sash->Construction;
    if (ctx_.Trace == nullptr)
        return compute(comp, construction, nullptr);
    // The construction's right sash is traced as 2, any other as 1.
    SashTrace& trace = ctx_.Trace->Begin(sash == &construction.RightFlugel ? 2 : 1);
    try {
        return compute(comp, construction, &trace);
    } catch (const std::exception& e) {
        trace.Error = e.what();
        throw;
    }
}

bool FittingsEngine::compute(TkvfFurnComp& comp, TkvfConstruction& construction, SashTrace* trace) {
    TkvfFlugel* sash = comp.Flugel;
    SashValues values;
    values.Sash = sash;
    values.Comp = &comp;
    values.Trace = trace;
    // Only these two construction types set Adjacent; for every other type it stays nullptr.
    if (construction.ConstrType == TConstrType::PairLeftMain ||
        construction.ConstrType == TConstrType::PairRightMain)
        values.Adjacent = sash->OtherFlugel();

    FittingParams& params = values.Params;
    params.ProfWidth = construction.ProfWidth;
    params.Thickness = construction.Thickness;
    CatalogLookups& lookups = ctx_.Lookups;
    const FalzParams falz = lookups.GetFalzParams(construction.Falz, true);
    params.FalzLuft = falz.FalzLuft;
    params.FalzSize = falz.FalzSize;
    params.FalzPos = falz.FalzPos;
    params.DornMass = lookups.GetDornMass(sash->Dorn, true);
    params.OpenType = lookups.GetOpenType(construction.OpenType, true);
    // A single sash gets double-sash type 6 without a lookup; any other construction reads its
    // type from its StulpType code.
    values.StulpType = construction.ConstrType == TConstrType::Single
                           ? 6
                           : lookups.GetStulpType(construction.StulpType, true);
    std::int32_t width = 0;
    std::int32_t height = 0;
    sash->GetSize(width, height);
    // The size is divided by 10 to give the centimetres FFB and FFH are kept in. For example, 1405
    // gives 140.5 before RoundAway rounds it.
    values.FFB = RoundAway(static_cast<long double>(width) / 10);
    values.FFH = RoundAway(static_cast<long double>(height) / 10);
    values.ProfWidthValue = 100;
    if (construction.Order != nullptr) {
        values.OuterColor = construction.Order->OuterProfColor;
        values.InnerColor = construction.Order->InnerProfColor;
    }
    // Parameters are recorded before the checks below, so the trace of a sash that fails still
    // shows the values it failed with.
    if (trace != nullptr)
        recordParameters(trace->Parameters, values, construction);

    if (!IsUsableDornMass(params.DornMass))
        throw KvfError("Не определена величина 'Дормасс'!");
    if (!IsUsableFalz(falz))
        throw KvfError("В документации не установлены\r\nпараметры фальца " +
                       std::to_string(params.FalzLuft) + "/" + std::to_string(params.FalzSize) + "-" +
                       std::to_string(params.FalzPos) + "!");

    Table& complects = ctx_.Data.T_FrnComp;
    // The main complect must exist. Its Direct is the direction every complect of the sash is
    // computed with, so it can be traced only now.
    if (comp.Complect.empty() || !complects.FindKey({Value(comp.Complect)}))
        throw KvfError("Комплект фурнитуры [" + comp.Complect + "] не найден в документации!");
    values.Direction = static_cast<int>(complects.AsInteger("Direct"));
    if (trace != nullptr)
        trace->Parameters.Direction = values.Direction;

    const std::string* slots[] = {&comp.Complect, &comp.HandlePart, &comp.Hinge, &comp.Lock,
                                  &comp.Cylinder, &comp.Drive,      &comp.Latch};
    // Empty slots are skipped. The slot number also indexes kSlotNames, and only slot 0 may take
    // the user's handle height.
    for (int slot = 0; slot < 7; ++slot)
        if (!slots[slot]->empty())
            ComputeComplect(ctx_, values, *slots[slot], slot, slot == 0 && comp.UserHandleHeightSet,
                            traceComplect(values, kSlotNames[slot], *slots[slot]));
    // The additional complects are copied before the loop, so it does not depend on DopComplects
    // staying unchanged while complects are computed into comp. Each runs as slot 0 without the
    // user handle height.
    const std::vector<std::string> additional = comp.DopComplects;
    for (const std::string& id : additional)
        if (!id.empty())
            ComputeComplect(ctx_, values, id, 0, false, traceComplect(values, "Additional", id));

    // The order matters: strike plates are found for the complects' items, colour accessories then
    // also for those plates, and accessories for all of these.
    strikePlatePass(ctx_, values);
    colourAccessoryPass(ctx_, values);
    accessoryPass(ctx_, values);
    // Tidying comes last, so zero-count items are dropped and the order fixed only after every
    // pass has added to the list.
    tidy(comp);
    return true;
}

} // namespace kvf
