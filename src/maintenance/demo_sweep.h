#pragma once
// The demo sweep: computes every complect of a catalog on a grid of sash
// sizes, 100 mm apart, from one step below to one step above the sizes its
// side rules allow. A size the side rules accept (ComplectFitsSash) is
// computed with the complect's default parts; a size they refuse is only
// counted. An optional part (hinge, handle, lock, ...) is computed in the slot
// it fills on the first main complect of its kind (window or door) and family;
// a complect of a group of no part, as an additional complect of such a one.
//
// The sash: a rectangle, an arch (side 2 an arc: a semicircle and a segment of
// a quarter of the width in rise), or a trapezium with its left side lower
// (the corner at the top left obtuse: the top falls half the width); pairs for
// complects of a pair's sub-group, the other sash as wide as the swept one
// within its own complect's range. System: the first one in use of the
// complect's family, with its base colour as fittings and profile colour and
// the family's first strike-plate system; the first rebate set, double-sash
// type and opening type of the parameter list; the smallest backset for a
// window, the largest for a door; profile width and thickness 70 mm. Default
// parts: the first handle and the first hinge the fittings dialog offers a new
// order for the system and the kind of sash; properties: their default values.

#include <functional>
#include <string>

namespace kvf {

class Prompter;
class TDM;

// What the sweep found for one complect.
struct ComplectSweep {
    enum class Outcome {
        Swept,         // the counts below hold
        NoHost,        // an optional part without a main complect to carry it
        NotFourSided,  // skipped: the sweep builds four-sided sashes only
        NoSystem,      // no fittings system in use for the complect's group
        NoPairPartner, // no main complect for the other sash of the pair
    };

    std::string ID;
    std::string Host; // the main complect an optional part is computed on; "" for a main complect
    Outcome Result = Outcome::Swept;
    int SideRules = 0; // of the main complect, for NotFourSided
    int CommonGrp = 0; // of the main complect, for NoSystem
    int Computed = 0;
    int Errors = 0;
    int Refused = 0;         // sizes the side rules refuse
    int AcceptedOutside = 0; // sizes outside the range that the side rules accept all the same
    int Choices = 0;         // computations that met an element with more than one fitting article
    int FirstErrorWidth = 0;
    int FirstErrorHeight = 0;
    std::string FirstError;

    // Nothing failed: no error, no size outside the range accepted, no
    // element with more than one fitting article, and something computed.
    // A complect that is not four-sided is clean.
    bool Clean() const;
};

// Sweeps every complect of the open catalog tables of `dm` in table order and
// hands each result to `done` as it is ready. The engine's messages go to
// `prompter`; its lists of alternatives take their first row and are counted,
// not shown. True when every complect is clean.
bool SweepCatalog(TDM& dm, Prompter& prompter, const std::function<void(const ComplectSweep&)>& done);

} // namespace kvf
