// A position's shape and sizes read back from the outline SetShape built.

#include "model/construction_shape.h"

#include "model/construction.h"

#include <gtest/gtest.h>

namespace kvf {
namespace {

// Each case builds a fresh position's outline with SetShape and expects ShapeSizesOf to return the
// shape number and B, H, X and Y exactly, while R1 only has to come back within 0.01, since the
// decimal arch gives it as the float 624.3f.
TEST(EditSizeShapeOfPosition, EveryShapeReadsBackAsItWasBuilt) {
    struct Case {
        const char* name;
        TkvfShapeSizes sizes;
    };
    const Case cases[] = {
        {"rectangle", {700, 1400, 0, 0, 0, 0, 0}},
        {"pair, right sash main", {1300, 1400, 1, 700, 600, 0, 0}},
        {"pair, left sash main", {1300, 1500, 2, 800, 500, 0, 0}},
        {"trapezium, left side lower", {1000, 1400, 3, 700, 0, 0, 0}},
        {"trapezium, right side lower", {1000, 1400, 4, 300, 0, 0, 0}},
        {"triangle, apex right", {1000, 800, 5, 0, 0, 0, 0}},
        {"triangle, apex left", {1000, 800, 6, 0, 0, 0, 0}},
        {"arch, a half circle", {1000, 1400, 7, 500, 0, 500, 500}},
        {"arch with a decimal rise", {1000, 1400, 7, 250.5, 0, 624.3f, 624.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TkvfConstruction position(nullptr);
        // ConstrType is set from ShapeConstrType of the case's shape number before the outline is
        // built, so the position's type agrees with the shape it is given.
        position.ConstrType = ShapeConstrType(c.sizes.Shape);
        position.SetShape(c.sizes, 0);
        const TkvfShapeSizes read = ShapeSizesOf(position);
        EXPECT_EQ(c.sizes.Shape, read.Shape);
        EXPECT_EQ(c.sizes.B, read.B);
        EXPECT_EQ(c.sizes.H, read.H);
        EXPECT_EQ(c.sizes.X, read.X);
        EXPECT_EQ(c.sizes.Y, read.Y);
        EXPECT_NEAR(c.sizes.R1, read.R1, 0.01);
    }
}

// An outline no shape of the dialog builds reads as the rectangle around it.
TEST(EditSizeShapeOfPosition, AnOutlineOfNoShapeReadsAsItsRectangle) {
    TkvfConstruction position(nullptr);
    position.SetShape({1000, 1400, 0, 0, 0, 0, 0}, 0);
    // Moving the second corner's X to 200 gives an outline that no case above builds, so the read
    // must fall back to shape 0 with the 1000 by 1400 of the original rectangle.
    position.LeftFlugel.Points[1]->X = 200;
    const TkvfShapeSizes read = ShapeSizesOf(position);
    EXPECT_EQ(0, read.Shape);
    EXPECT_EQ(1000, read.B);
    EXPECT_EQ(1400, read.H);
}

} // namespace
} // namespace kvf
