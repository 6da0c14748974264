/*
 * Builds each fittings list's offer as a TComplectOffer, a list of field conditions on a complect
 * row, and then either renders it as filter text or tests a row with it. Each part's factory takes
 * its groups from the rules of complect_groups.h (OfferedGroups, OfferedLockGroups, GroupsOfPart)
 * and adds the system-group, Use and material conditions around them. FilterText and Accepts walk
 * the same conditions, so the dialog's filter and the sweep's test cannot drift apart.
 */
#include "catalog/complect_offers.h"

#include <algorithm>

namespace kvf {

namespace {

// Accepts the chosen system group, its family, or 0; e.g. g=1234, f=1200 gives (CommonGrp=1234 or
// CommonGrp=1200 or CommonGrp=0).
TFieldCondition systemGroups(int g, int f) {
    return {"CommonGrp", &TComplectFields::CommonGrp, {g, f, 0}};
}

TFieldCondition groups(std::vector<int> offered) {
    return {"Group", &TComplectFields::Group, std::move(offered)};
}

TFieldCondition subGroups(const TSubGroups& sub) {
    return {"SubGroup", &TComplectFields::SubGroup, {sub.begin(), sub.end()}};
}

TFieldCondition inUse() {
    return {"Use", &TComplectFields::Use, {1}};
}

// Either the order's material or 0 passes.
TFieldCondition materials(int m) {
    return {"Material", &TComplectFields::Material, {m, 0}};
}

// The lists of one part: "<system groups> and <groups> and Use=1 and <materials>".
TComplectOffer partOffer(int g, int f, std::vector<int> offered, int m) {
    return {{systemGroups(g, f), groups(std::move(offered)), inUse(), materials(m)}};
}

std::string conditionText(const TFieldCondition& condition) {
    // One value gives a bare "Use=1"; more values are wrapped, e.g. {7, 0} on Material gives
    // (Material=7 or Material=0).
    const std::string field = condition.Field;
    if (condition.Values.size() == 1)
        return field + "=" + std::to_string(condition.Values.front());
    std::string text;
    for (int value : condition.Values)
        text += (text.empty() ? "(" : " or ") + field + "=" + std::to_string(value);
    return text + ")";
}

} // namespace

std::string TComplectOffer::FilterText() const {
    std::string text;
    for (const TFieldCondition& condition : Conditions)
        text += (text.empty() ? "" : " and ") + conditionText(condition);
    return text;
}

// A row passes when, for each condition, the member reached through the member pointer equals one
// of the listed values. With no conditions at all, every row passes, since all_of holds on an
// empty range.
bool TComplectOffer::Accepts(const TComplectFields& row) const {
    return std::all_of(Conditions.begin(), Conditions.end(), [&](const TFieldCondition& condition) {
        return std::find(condition.Values.begin(), condition.Values.end(), row.*condition.Member) !=
               condition.Values.end();
    });
}

// Only complects are also limited to the shown sash's sub-groups, placed after the groups, so the
// filter text keeps that order.
TComplectOffer ComplectOffer(int g, int f, bool door, const TSubGroups& sub, int m) {
    return {{systemGroups(g, f), groups(OfferedGroups(TFurnPart::Complect, door)), subGroups(sub), inUse(),
             materials(m)}};
}

TComplectOffer HandleOffer(int g, int f, bool door, int m) {
    return partOffer(g, f, OfferedGroups(TFurnPart::Handle, door), m);
}

TComplectOffer HingeOffer(int g, int f, bool door, int m) {
    return partOffer(g, f, OfferedGroups(TFurnPart::Hinge, door), m);
}

TComplectOffer LockOffer(int g, int f, bool door, int handleGroup, int m) {
    return partOffer(g, f, OfferedLockGroups(door, handleGroup), m);
}

TComplectOffer CylinderOffer(int g, int f, int m) {
    return partOffer(g, f, GroupsOfPart(TFurnPart::Cylinder), m);
}

TComplectOffer DriveOffer(int g, int f, int m) {
    return partOffer(g, f, GroupsOfPart(TFurnPart::Drive), m);
}

// Latches carry no material condition, so they are offered whatever the order's material is.
TComplectOffer LatchOffer(int g, int f) {
    return {{systemGroups(g, f), groups(GroupsOfPart(TFurnPart::Latch)), inUse()}};
}

TComplectOffer OrderHandleOffer(int g, int f) {
    // All handle groups are taken, whatever the kind of sash, and then those with a lock of their
    // own (33, 34) are dropped. The system-group condition comes last here, so this filter text
    // orders its conditions differently from the other offers.
    std::vector<int> handles = GroupsOfPart(TFurnPart::Handle);
    std::erase_if(handles, HandleHasOwnLock);
    return {{groups(std::move(handles)), inUse(), systemGroups(g, f)}};
}

} // namespace kvf
