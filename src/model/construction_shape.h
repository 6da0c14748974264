#pragma once
// The shape and sizes a position's outline was built from (SetShape), read
// back from its sashes, so the position dialog can open on an existing
// position.

#include "model/shape.h"

namespace kvf {

class TkvfConstruction;

// Sizes in millimetres. A pair is told by its ConstrType; a single sash by
// its corners: three make a triangle, a lowered side a trapezium, a rounded
// top an arch. An outline of no shape of the dialog reads as the rectangle
// around it.
TkvfShapeSizes ShapeSizesOf(const TkvfConstruction& position);

} // namespace kvf
