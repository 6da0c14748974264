/*
 * Reads a position's outline back into millimetre shape sizes, the reverse of SetShape. A pair
 * yields its pair code, with the sash widths as X and Y, their sum as B and the left sash's height
 * as H. A single sash is matched by its corners against triangle, arch and trapezium layouts, or
 * kept as a rectangle. An outline that matches none of these keeps only its bounding size.
 */
#include "model/construction_shape.h"

#include "model/construction.h"
#include "model/line.h"
#include "model/point.h"

namespace kvf {

namespace {

double mm(long double tenths) {
    // Tenths to millimetres: 12345 gives 1234.5.
    return static_cast<double>(tenths / 10);
}

// The rectangle around a sash.
void boundingSizes(const TkvfFlugel& sash, TkvfShapeSizes& sizes) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    sash.GetSize(width, height);
    sizes.B = width;
    sizes.H = height;
}

// A single sash's corners as BuildFromShape lays them out: the bottom left
// first, the top (y 0) up, the bottom right last.
void readSingle(const TkvfFlugel& sash, TkvfShapeSizes& sizes) {
    boundingSizes(sash, sizes);
    const auto& p = sash.Points;
    const std::size_t n = p.size();
    // An outline that does not start and end on one bottom line, left to right, keeps only the
    // bounding size set above.
    if (n < 3 || p[n - 1]->Y != p[0]->Y || p[n - 1]->X <= p[0]->X) {
        return;
    }
    const std::int32_t h = p[0]->Y;
    const double width = mm(p[n - 1]->X - p[0]->X);
    if (n == 3 && p[1]->Y == 0 && (p[1]->X == p[0]->X || p[1]->X == p[2]->X)) {
        const bool apexRight = p[1]->X == p[2]->X;
        sizes.Shape = AsByte(apexRight ? TShapeCode::TriangleApexRight : TShapeCode::TriangleApexLeft);
    } else if (n != 4 || p[1]->X != p[0]->X || p[2]->X != p[3]->X) {
        return;
    } else if (const TkvfLine& top = *sash.Lines[1]; top.Radius1 != 0 && p[1]->Y == p[2]->Y) {
        sizes.Shape = AsByte(TShapeCode::Arch);
        sizes.X = mm(p[1]->Y);
        sizes.R1 = top.Radius1 / 10.0f;
        sizes.R2 = top.Radius2 / 10.0f;
    } else if (p[1]->Y > 0 && p[2]->Y == 0) {
        sizes.Shape = AsByte(TShapeCode::TrapeziumLeftLow);
        // X is the left side's height: with h 12000 and the left top corner at y 3000, it is 900
        // mm.
        sizes.X = mm(h - p[1]->Y);
    } else if (p[2]->Y > 0 && p[1]->Y == 0) {
        sizes.Shape = AsByte(TShapeCode::TrapeziumRightLow);
        sizes.X = mm(h - p[2]->Y);
    } else if (p[1]->Y != 0 || p[2]->Y != 0) {
        return;
    }
    sizes.B = width;
    sizes.H = mm(h);
}

} // namespace

TkvfShapeSizes ShapeSizesOf(const TkvfConstruction& position) {
    TkvfShapeSizes sizes;
    if (position.ConstrType == TConstrType::Single) {
        readSingle(position.LeftFlugel, sizes);
        return sizes;
    }
    sizes.Shape = AsByte(position.ConstrType == TConstrType::PairRightMain ? TShapeCode::PairRightMain
                                                                           : TShapeCode::PairLeftMain);
    std::int32_t leftWidth = 0;
    std::int32_t rightWidth = 0;
    std::int32_t height = 0;
    std::int32_t rightHeight = 0;
    position.LeftFlugel.GetSize(leftWidth, height);
    position.RightFlugel.GetSize(rightWidth, rightHeight);
    sizes.X = leftWidth;
    sizes.Y = rightWidth;
    sizes.B = leftWidth + rightWidth;
    sizes.H = height;
    return sizes;
}

} // namespace kvf
