#pragma once
// A position given a new shape and new sizes: each sash keeps its fittings
// choice, and the compositions are computed again for the new outline. The
// order window runs it after the position dialog; a choice that does not
// fit the new outline is reported, for the fittings dialog to settle.

#include "engine/engine_context.h"
#include "model/shape.h"

#include <string>

namespace kvf {

class TkvfConstruction;

struct TResizeOutcome {
    // Every kept choice was computed on the new outline.
    bool ChoiceFits = true;
    // Why it did not: the sash whose complect is made for another kind of
    // sash or missing, or the computation's own message.
    std::string Message;
};

// Builds the outline from `sizes` (the ConstrType of its shape with it; the
// backset of each sash stays) and applies each sash's stored choice again.
// When the choice fits, the position has its new compositions and cost.
// When it does not, the position has the new outline with its compositions
// as they were, to be chosen anew. Raises what SetShape raises.
TResizeOutcome ResizePosition(const EngineContext& ctx, TkvfConstruction& position,
                              const TkvfShapeSizes& sizes);

} // namespace kvf
