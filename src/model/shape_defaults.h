#pragma once
// The sizes a shape starts with and the rules that tie a shape's sizes
// together: the position dialog applies them as the user types, `kvf shape`
// to the options left out. Sizes are in millimetres, as in TkvfShapeSizes.

namespace kvf {

// X, Y and R of a shape (a shape index) chosen for an outline of width x height.
struct TShapeStart {
    double X = 0;
    double Y = 0;
    double R = 0;
};

// A pair in two halves (the first in whole millimetres), a trapezium's lower
// side at half the height (in whole millimetres), an arch a half circle; 0 for
// what the shape does not use.
TShapeStart ShapeStartSizes(int shape, double width, double height);

// The second width of a pair: what the first leaves of the whole width.
double PairRest(double width, double first);

// An arch is at most a half circle: its radius is no less than half its width
// (its rise no more, shape_limits.h).
double LimitedArchRadius(double width, double radius);

} // namespace kvf
