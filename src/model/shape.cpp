/*
 * Maps a shape index to the position ConstrType byte, picking pairs for the two pair shapes.
 */
#include "model/shape.h"

namespace kvf {

std::uint8_t ShapeConstrType(int shape) {
    if (shape == TShapeCode::PairRightMain) {
        return AsByte(TConstrType::PairRightMain);
    }
    if (shape == TShapeCode::PairLeftMain) {
        return AsByte(TConstrType::PairLeftMain);
    }
    return AsByte(TConstrType::Single);
}

} // namespace kvf
