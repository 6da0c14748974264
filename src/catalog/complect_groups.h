#pragma once
// What the groups of the complect table mean (FrnComp.Group and
// FrnComp.SubGroup): which groups hold main complects and which optional
// parts, the part of a sash's choice a group fills, whether it is made for a
// window sash, a door sash or either, and the sub-groups of the complects of
// each sash of a pair. The fittings dialog offers its lists by these rules;
// the catalog check and the demo sweep read the same ones.
//
//   group   part       made for     group   part       made for
//   10      complect   window       40      lock       window
//   11      complect   door         41      lock       door
//   12      complect   either       42      lock       either
//   20      hinge      window       43      lock       door, with a handle of 33
//   21      hinge      door         44      lock       door, with a handle of 34
//   22      hinge      either       45      cylinder   door
//   30      handle     window       46      latch      door
//   31      handle     door         50      drive      door (the door closer)
//   32      handle     either
//   33, 34  handle     door
//
// Any other group (60 transom mechanisms, 70 others) is no part of a sash's
// choice: such complects are added as additional complects.

#include "model/shape.h"

#include <array>
#include <optional>
#include <vector>

namespace kvf {

// The parts of a sash's fittings choice, numbered as its property selections
// ("part=value" lines) number them.
enum class TFurnPart { Complect = 0, Handle = 1, Hinge = 2, Lock = 3, Cylinder = 4, Drive = 5, Latch = 6 };
inline constexpr TFurnPart FurnParts[] = {TFurnPart::Complect, TFurnPart::Handle,   TFurnPart::Hinge,
                                          TFurnPart::Lock,     TFurnPart::Cylinder, TFurnPart::Drive,
                                          TFurnPart::Latch};

enum class TSashKind { Window, Door, Either };

// The part a group's complects fill; none for a group of no part.
std::optional<TFurnPart> PartOfGroup(int group);
bool IsMainComplectGroup(int group);
// The kind of sash a group's complects are made for; a group of no part fits either.
TSashKind SashKindOfGroup(int group);
bool GroupFitsSash(int group, bool door);

// Every group of a part, ascending.
std::vector<int> GroupsOfPart(TFurnPart part);
// The groups the fittings dialog offers for a part on a window (door) sash:
// the groups made for that kind, then those made for either. Cylinders,
// drives and latches are offered on either kind of sash.
std::vector<int> OfferedGroups(TFurnPart part, bool door);
// Whether a handle of the group comes with a lock of its own (33 and 34).
bool HandleHasOwnLock(int handleGroup);
// The lock groups offered beside a handle of group `handleGroup` (0 for
// none). A handle of group 33 or 34 is a door handle that takes the door
// locks, but of the two locks made for such handles only its own.
std::vector<int> OfferedLockGroups(bool door, int handleGroup);

// Sub-groups of the complects of a pair's sashes: 11 the main left sash,
// 22 to 24 the right sash beside it; 21 the main right sash, 12 to 14 the
// left sash beside it. A single sash takes sub-group 0.
using TSubGroups = std::array<int, 3>;
// The sub-groups offered for sash `sash` (1 left, 2 right) of a position of
// ConstrType `constrType` (a stored byte); 0, 0, 0 for a single sash.
TSubGroups ComplectSubGroups(std::uint8_t constrType, int sash);

// The position a complect of a sub-group is made for: its ConstrType, the
// sash (1 left, 2 right) and whether that sash is the main one. Any sub-group
// that is none of a pair's is a single sash's.
struct TSubGroupLayout {
    TConstrType ConstrType = TConstrType::Single;
    int Sash = 1;
    bool Main = true;
};
TSubGroupLayout SubGroupLayout(int subGroup);

} // namespace kvf
