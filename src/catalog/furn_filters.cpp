#include "catalog/furn_filters.h"

#include "catalog/catalog_lookups.h"
#include "catalog/complect_groups.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace kvf {

namespace {

template <typename... Args> std::string format(const char* pattern, Args... args) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// The leading "(CommonGrp=G or CommonGrp=F or CommonGrp=0)" of the component lists.
std::string commonGroups(int g, int f) {
    return format("(CommonGrp=%d or CommonGrp=%d or CommonGrp=%d)", g, f, 0);
}

std::string materials(int m) {
    return format("(Material=%d or Material=%d)", m, 0);
}

// "Group=a" for one group, "(Group=a or Group=b ...)" for more.
std::string groupList(const std::vector<int>& groups) {
    if (groups.size() == 1)
        return format("Group=%d", groups.front());
    std::string text = "(";
    for (size_t i = 0; i < groups.size(); ++i)
        text += format(i == 0 ? "Group=%d" : " or Group=%d", groups[i]);
    return text + ")";
}

// "<common groups> and <groups> and Use=1 and <materials>"
std::string componentFilter(int g, int f, const std::string& groups, int m) {
    return commonGroups(g, f) + " and " + groups + format(" and Use=%d and ", 1) + materials(m);
}

} // namespace

std::string SysListFilter() {
    return format("Group=%d and Use=%d", 1, 1);
}

std::string SysProfFilter(const std::string& furnSys) {
    int system = 0;
    try {
        size_t used = 0;
        system = std::stoi(furnSys, &used);
        if (used != furnSys.size())
            return {};
    } catch (const std::exception&) {
        return {};
    }
    return format("FurnSysID='%d'", system / 100 * 100);
}

std::string SysColorFilter(const std::string& furnSys) {
    return "System=" + QuoteFilterText(furnSys);
}

std::string ComplectFilter(int g, int f, bool door, const TSubGroups& sub, int m) {
    return commonGroups(g, f) + " and " + groupList(OfferedGroups(TFurnPart::Complect, door)) +
           format(" and (SubGroup=%d or SubGroup=%d or SubGroup=%d) and Use=%d and ", sub[0], sub[1], sub[2],
                  1) +
           materials(m);
}

std::string HandleFilter(int g, int f, bool door, int m) {
    return componentFilter(g, f, groupList(OfferedGroups(TFurnPart::Handle, door)), m);
}

std::string HingeFilter(int g, int f, bool door, int m) {
    return componentFilter(g, f, groupList(OfferedGroups(TFurnPart::Hinge, door)), m);
}

std::string LockFilter(int g, int f, bool door, int handleGroup, int m) {
    return componentFilter(g, f, groupList(OfferedLockGroups(door, handleGroup)), m);
}

std::string CylinderFilter(int g, int f, int m) {
    return componentFilter(g, f, groupList(GroupsOfPart(TFurnPart::Cylinder)), m);
}

std::string DriveFilter(int g, int f, int m) {
    return componentFilter(g, f, groupList(GroupsOfPart(TFurnPart::Drive)), m);
}

std::string LatchFilter(int g, int f) {
    return commonGroups(g, f) + " and " + groupList(GroupsOfPart(TFurnPart::Latch)) +
           format(" and Use=%d", 1);
}

std::string OrderHandleFilter(int g, int f) {
    std::vector<int> handles = GroupsOfPart(TFurnPart::Handle);
    std::erase_if(handles, HandleHasOwnLock);
    return groupList(handles) + format(" and Use=%d and ", 1) + commonGroups(g, f);
}

} // namespace kvf
