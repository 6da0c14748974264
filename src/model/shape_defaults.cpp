/*
 * Gives the first sizes the dialog proposes for a shape of given width and height, plus the
 * helpers for the second pair width and a minimum arch radius.
 */
#include "model/shape_defaults.h"

#include "geometry/measures.h"
#include "model/shape.h"

#include <algorithm>

namespace kvf {

TShapeStart ShapeStartSizes(int shape, double width, double height) {
    TShapeStart start;
    if (shape == TShapeCode::PairRightMain || shape == TShapeCode::PairLeftMain) {
        // Halving truncates the width to whole millimetres first. For example, width 1235.7 gives
        // X 617 and Y 618.7.
        start.X = static_cast<double>(static_cast<long long>(width) / 2);
        start.Y = PairRest(width, start.X);
    } else if (shape == TShapeCode::TrapeziumLeftLow || shape == TShapeCode::TrapeziumRightLow) {
        start.X = static_cast<double>(static_cast<long long>(height) / 2);
    } else if (shape == TShapeCode::Arch) {
        // The arch starts as a half circle of radius width/2, with its rise derived from that
        // radius.
        start.R = width / 2;
        start.X = static_cast<double>(ArcHeight(width, start.R));
    }
    return start;
}

double PairRest(double width, double first) {
    return width - first;
}

double LimitedArchRadius(double width, double radius) {
    // The radius never falls below half the width. For example, width 1000 with radius 300 gives
    // 500.
    return std::max(radius, width / 2);
}

} // namespace kvf
