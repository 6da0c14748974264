/*
 * Turns recorded refusals into the catalog-column text the trace shows, formats numbers for it,
 * and keeps one SashTrace per sash in CompositionTrace. It also regroups the flat list of
 * accessory rules into pass, item and rule levels for reading. TraceRow::Refuse stores a refusal
 * both as data and as RawReason's text, so the two always agree. GroupByPass relies on the
 * accessories staying in the order the passes appended them.
 */
#include "engine/composition_trace.h"

#include "base/number_format.h"

#include <algorithm>

namespace kvf {

// Erasing any earlier trace of the same sash before appending means a recomputed sash replaces its
// old record instead of adding a second one. The returned reference is good only until Sashes next
// grows.
SashTrace& CompositionTrace::Begin(int sash) {
    std::erase_if(Sashes, [sash](const SashTrace& s) { return s.Sash == sash; });
    SashTrace& trace = Sashes.emplace_back();
    trace.Sash = sash;
    return trace;
}

const SashTrace* CompositionTrace::Find(int sash) const {
    const auto found =
        std::find_if(Sashes.begin(), Sashes.end(), [sash](const SashTrace& s) { return s.Sash == sash; });
    // A pointer into Sashes, so a later Begin may move or erase the trace it points to.
    return found == Sashes.end() ? nullptr : &*found;
}

namespace {

// "FFH 1400 > FFHMax 1300" or "FFB 35 < FFBMin 40": `what` names the value, `bound` the columns.
std::string rangeReason(const std::string& what, const std::string& bound, const TraceRefusal& r) {
    // With a Max of 0 AboveMax is false, so the refusal is written as below Min: Value 35, Min 40
    // gives "FFB 35 < FFBMin 40".
    if (r.AboveMax())
        return what + " " + TraceNumber(r.Value) + " > " + bound + "Max " + TraceNumber(r.Max);
    return what + " " + TraceNumber(r.Value) + " < " + bound + "Min " + TraceNumber(r.Min);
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
    // Reached only for a value outside the listed enumerators, which gives an empty name.
    return {};
}

} // namespace

void TraceRow::Refuse(const TraceRefusal& refusal) {
    Refusal = refusal;
    Reason = RawReason(refusal);
}

std::string RawReason(const TraceRefusal& r) {
    const std::string place = std::to_string(r.Place);
    const std::string group = std::to_string(r.Group);
    switch (r.Kind) {
    case TraceRefusalKind::None:
        return {};
    case TraceRefusalKind::RebateWidth:
        return rangeReason("FFB", "FFB", r);
    case TraceRefusalKind::RebateHeight:
        return rangeReason("FFH", "FFH", r);
    case TraceRefusalKind::SideLength:
        // The column name takes the row's group: group 2 gives "FFL2Min" or "FFL2Max". The
        // adjacent-sash case below prefixes "FFL2", so group 1 there gives "FFL21Max".
        return "сторона " + place + ": " + rangeReason("длина", "FFL" + group, r);
    case TraceRefusalKind::SideRadius:
        return "сторона " + place + ": " + rangeReason("радиус", "FFR" + group, r);
    case TraceRefusalKind::SideArc:
        return "сторона " + place + ": " + arcKindName(r.Arc) + " не допускается (FFR" + group + "Type " +
               std::to_string(r.Code) + ")";
    case TraceRefusalKind::CornerAngle:
        return "угол " + place + ": " + rangeReason("угол", "FFA", r);
    case TraceRefusalKind::SashType:
        // The sash type is carried as a double in Value, so TraceNumber prints it without
        // decimals.
        return "тип створки " + TraceNumber(r.Value) + " не входит в StulpType " + std::to_string(r.Code);
    case TraceRefusalKind::AdjacentSideLength:
        return "смежная створка, сторона " + place + ": " + rangeReason("длина", "FFL2" + group, r);
    case TraceRefusalKind::AdjacentArticle:
        return "UseIfArt " + r.Text + ": артикула нет на смежной створке";
    case TraceRefusalKind::Property:
        return "PropKey " + std::to_string(r.Code) + ": свойство не выбрано";
    case TraceRefusalKind::StrikePlateGroup:
        return "CommonGrp " + std::to_string(r.Code) + " не подходит к системе " + r.Text;
    case TraceRefusalKind::NoMatchingArticle:
        return "нет подходящего артикула";
    case TraceRefusalKind::NoArticles:
        return "у элемента нет артикулов";
    case TraceRefusalKind::ZeroCount:
        return "количество 0";
    case TraceRefusalKind::VirtualArticle:
        return "виртуальный артикул";
    }
    return {};
}

std::vector<TracePassRules> GroupByPass(const std::vector<TraceAccessory>& accessories) {
    std::vector<TracePassRules> passes;
    const TraceAccessory* previous = nullptr;
    for (const TraceAccessory& a : accessories) {
        // A new pass group starts whenever the pass name differs from the previous rule's. A pass
        // that appears again after another pass therefore gets a second group.
        if (previous == nullptr || previous->Pass != a.Pass)
            passes.push_back({a.Pass, {}});
        std::vector<TraceItemRules>& items = passes.back().Items;
        // When items is not empty an earlier rule of this pass was seen, so previous is not null
        // here. An item group breaks when the article or its count changes, so two visits of one
        // article with different counts stay apart.
        if (items.empty() || previous->Item != a.Item || previous->ItemCount != a.ItemCount)
            items.push_back({&a, {}});
        items.back().Rules.push_back(&a.Rule);
        previous = &a;
    }
    return passes;
}

std::string TraceNumber(double value) {
    // The text is formatted to two decimals, then trailing zeros and a bare point are cut when it
    // has a point: 1403.50 gives "1403.5", 140.00 gives "140".
    std::string text = FormatFixed(value, 2);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

} // namespace kvf
