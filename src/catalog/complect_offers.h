#pragma once
// What each complect list of the fittings dialog offers, as conditions on
// fields of the complect table (FrnComp). The dialog filters the table by
// their text (furn_filters.h), the demo sweep tests its rows with them, so
// the two offer the same parts. G is the system group of the chosen fittings
// system, F its family (G rounded down to a multiple of 100), M the order's
// material; `door` is a product type other than a window. The groups each
// list offers are those of complect_groups.h.

#include "catalog/complect_groups.h"

#include <string>
#include <vector>

namespace kvf {

// The fields of a complect row that the offers test.
struct TComplectFields {
    int Group = 0;
    int SubGroup = 0;
    int CommonGrp = 0;
    int Use = 0;
    int Material = 0;
};

// The field holds one of the values.
struct TFieldCondition {
    const char* Field;
    int TComplectFields::*Member;
    std::vector<int> Values;
};

// Every condition holds.
struct TComplectOffer {
    std::vector<TFieldCondition> Conditions;

    // "Field=a" for one value, "(Field=a or Field=b ...)" for more, joined
    // by " and " in the order of the conditions.
    std::string FilterText() const;
    bool Accepts(const TComplectFields& row) const;
};

// `subGroups`: ComplectSubGroups of the sash shown.
TComplectOffer ComplectOffer(int g, int f, bool door, const TSubGroups& subGroups, int m);
TComplectOffer HandleOffer(int g, int f, bool door, int m);
TComplectOffer HingeOffer(int g, int f, bool door, int m);
// `handleGroup` is the group of the chosen handle (0 for none).
TComplectOffer LockOffer(int g, int f, bool door, int handleGroup, int m);
TComplectOffer CylinderOffer(int g, int f, int m);
TComplectOffer DriveOffer(int g, int f, int m);
TComplectOffer LatchOffer(int g, int f);
// The order's default handle: every handle that takes any lock, of any kind of sash.
TComplectOffer OrderHandleOffer(int g, int f);

} // namespace kvf
