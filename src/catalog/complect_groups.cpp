/*
 * Maps numeric fittings groups to the part they supply and the sash kind they suit, using the
 * GroupRules table. From that table it builds the lists of groups that may be offered for a part
 * on a door or a window. Two handle groups bring lock groups of their own, which narrows the locks
 * offered beside them. For paired sashes, the ConstrType picks each sash's complect sub-groups,
 * and SubGroupLayout maps a sub-group back to its pair type and sash.
 */
#include "catalog/complect_groups.h"

#include <algorithm>

namespace kvf {

namespace {

struct GroupRule {
    int Group;
    TFurnPart Part;
    TSashKind Kind;
};

// In ascending groups; the table at the top of the header.
constexpr GroupRule GroupRules[] = {
    {10, TFurnPart::Complect, TSashKind::Window}, {11, TFurnPart::Complect, TSashKind::Door},
    {12, TFurnPart::Complect, TSashKind::Either}, {20, TFurnPart::Hinge, TSashKind::Window},
    {21, TFurnPart::Hinge, TSashKind::Door},      {22, TFurnPart::Hinge, TSashKind::Either},
    {30, TFurnPart::Handle, TSashKind::Window},   {31, TFurnPart::Handle, TSashKind::Door},
    {32, TFurnPart::Handle, TSashKind::Either},   {33, TFurnPart::Handle, TSashKind::Door},
    {34, TFurnPart::Handle, TSashKind::Door},     {40, TFurnPart::Lock, TSashKind::Window},
    {41, TFurnPart::Lock, TSashKind::Door},       {42, TFurnPart::Lock, TSashKind::Either},
    {43, TFurnPart::Lock, TSashKind::Door},       {44, TFurnPart::Lock, TSashKind::Door},
    {45, TFurnPart::Cylinder, TSashKind::Door},   {46, TFurnPart::Latch, TSashKind::Door},
    {50, TFurnPart::Drive, TSashKind::Door},
};

// Handles that come with a lock group of their own.
struct HandleLock {
    int HandleGroup;
    int LockGroup;
};
constexpr HandleLock HandleLocks[] = {{33, 43}, {34, 44}};

// The search is linear. An unknown group gives nullptr, which the callers below turn into no part
// or into TSashKind::Either.
const GroupRule* ruleOf(int group) {
    for (const GroupRule& rule : GroupRules)
        if (rule.Group == group)
            return &rule;
    return nullptr;
}

// Only rows of exactly this kind match, so asking for Window leaves out the Either rows.
std::vector<int> groupsOf(TFurnPart part, TSashKind kind) {
    std::vector<int> groups;
    for (const GroupRule& rule : GroupRules)
        if (rule.Part == part && rule.Kind == kind)
            groups.push_back(rule.Group);
    return groups;
}

// The sub-groups of a pair's complects by the pair's ConstrType.
struct PairSubGroups {
    TConstrType ConstrType;
    int Main;             // on the main sash
    TSubGroups Secondary; // on the other sash
};
constexpr PairSubGroups PairRules[] = {
    {TConstrType::PairLeftMain, 11, {22, 23, 24}},
    {TConstrType::PairRightMain, 21, {12, 13, 14}},
};

} // namespace

std::optional<TFurnPart> PartOfGroup(int group) {
    const GroupRule* rule = ruleOf(group);
    return rule ? std::optional<TFurnPart>(rule->Part) : std::nullopt;
}

bool IsMainComplectGroup(int group) {
    return PartOfGroup(group) == TFurnPart::Complect;
}

// Unknown groups count as Either, so GroupFitsSash accepts them for doors and windows alike.
TSashKind SashKindOfGroup(int group) {
    const GroupRule* rule = ruleOf(group);
    return rule ? rule->Kind : TSashKind::Either;
}

bool GroupFitsSash(int group, bool door) {
    const TSashKind kind = SashKindOfGroup(group);
    return kind == TSashKind::Either || kind == (door ? TSashKind::Door : TSashKind::Window);
}

std::vector<int> GroupsOfPart(TFurnPart part) {
    std::vector<int> groups;
    for (const GroupRule& rule : GroupRules)
        if (rule.Part == part)
            groups.push_back(rule.Group);
    return groups;
}

// Cylinders, drives and latches are offered in full, whatever door is. Other parts list their
// sash-specific groups first and the Either groups after, so Handle for a door gives 31, 33, 34,
// 32.
std::vector<int> OfferedGroups(TFurnPart part, bool door) {
    if (part == TFurnPart::Cylinder || part == TFurnPart::Drive || part == TFurnPart::Latch)
        return GroupsOfPart(part);
    std::vector<int> groups = groupsOf(part, door ? TSashKind::Door : TSashKind::Window);
    const std::vector<int> either = groupsOf(part, TSashKind::Either);
    groups.insert(groups.end(), either.begin(), either.end());
    return groups;
}

bool HandleHasOwnLock(int handleGroup) {
    return std::any_of(std::begin(HandleLocks), std::end(HandleLocks),
                       [&](const HandleLock& pair) { return pair.HandleGroup == handleGroup; });
}

std::vector<int> OfferedLockGroups(bool door, int handleGroup) {
    const auto handleOf = [](int lockGroup) {
        for (const HandleLock& pair : HandleLocks)
            if (pair.LockGroup == lockGroup)
                return pair.HandleGroup;
        return 0;
    };
    // A handle without its own lock gets the usual lock groups. Otherwise the door lock groups are
    // used whatever door says, and lock groups bound to a different handle are dropped: handle 33
    // gets 41, 43 and 42, but not 44.
    if (!HandleHasOwnLock(handleGroup))
        return OfferedGroups(TFurnPart::Lock, door);
    std::vector<int> groups;
    for (int group : OfferedGroups(TFurnPart::Lock, true))
        if (handleOf(group) == 0 || handleOf(group) == handleGroup)
            groups.push_back(group);
    return groups;
}

// The sash that MainSash names gets the Main sub-group three times, and any other sash gets the
// Secondary triple. A ConstrType with no rule gives zeros.
TSubGroups ComplectSubGroups(std::uint8_t constrType, int sash) {
    for (const PairSubGroups& pair : PairRules) {
        if (constrType != pair.ConstrType)
            continue;
        if (sash == MainSash(pair.ConstrType))
            return {pair.Main, pair.Main, pair.Main};
        return pair.Secondary;
    }
    return {0, 0, 0};
}

// A Main sub-group maps to the main sash with true, and a Secondary one maps to whichever of
// sashes 1 and 2 is not main, with false. Thus 13 gives PairRightMain on its non-main sash, and an
// unknown sub-group gives a default layout.
TSubGroupLayout SubGroupLayout(int subGroup) {
    for (const PairSubGroups& pair : PairRules) {
        const int main = MainSash(pair.ConstrType);
        if (subGroup == pair.Main)
            return {pair.ConstrType, main, true};
        if (std::find(pair.Secondary.begin(), pair.Secondary.end(), subGroup) != pair.Secondary.end())
            return {pair.ConstrType, main == 1 ? 2 : 1, false};
    }
    return {};
}

} // namespace kvf
