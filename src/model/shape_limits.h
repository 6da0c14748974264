#pragma once
// The sizes a position may have: the one statement of them, read by the
// position dialog (a message beside each refused field) and by `kvf shape`
// (the same message, and a non-zero exit). Sizes are in millimetres, as in
// TkvfShapeSizes, after the rules of shape_defaults.h have filled them.
//
//   field   shape                    refused when
//   count   any                      below 1
//   B, H    any                      0 or below
//   X       pair (1, 2)              0 or below, or not below B
//   Y       pair (1, 2)              0 or below, or X + Y other than B
//   X       trapezium (3, 4)         0 or below, or not below H
//   X       arch (7)                 0 or below, not below H, or above half of B

#include "model/shape.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvf {

// The fields of the position dialog a limit belongs to.
enum class TShapeField { Count, Width, Height, X, Y };

struct TShapeFault {
    TShapeField Field;
    std::string Message;
};

// The faults of the sizes, at most one a field, in the order of the fields.
std::vector<TShapeFault> ShapeFaults(const TkvfShapeSizes& sizes);
// The count's fault; empty when it is allowed.
std::string CountFault(long long count);

} // namespace kvf
