/*
 * Checks three pieces of the dimensioning code. A size point list keeps one point per position and
 * keeps the order it is given. A dimension line draws an exact set of strokes, captured by a
 * recording canvas and compared as text. A dimension label prints whole numbers without decimals
 * and fractions with one decimal.
 */
#include "drawing/sizing.h"

#include "geometry/recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kvf {
namespace {

using Records = std::vector<std::string>;

// Add returns the new point's index, or -1 when a point at that position is already there. SameAs
// depends on order, so the reversed list differs. Contains tells an X point from a Y point at the
// same value.
TEST(SizePointList, KeepsOnePointPerPosition) {
    TkvfSizePointList chain;
    EXPECT_EQ(0, chain.Add(TkvfSizePoint::CreateX(700)));
    EXPECT_EQ(1, chain.Add(TkvfSizePoint::CreateX(0)));
    EXPECT_EQ(-1, chain.Add(TkvfSizePoint::CreateX(700)));
    chain.SortX();
    EXPECT_EQ(2, chain.Count());
    EXPECT_EQ(0, chain.First().X);
    EXPECT_EQ(700, chain.Last().X);
    EXPECT_TRUE(chain.SameAs(TkvfSizePointList{TkvfSizePoint::CreateX(0), TkvfSizePoint::CreateX(700)}));
    EXPECT_FALSE(chain.SameAs(TkvfSizePointList{TkvfSizePoint::CreateX(700), TkvfSizePoint::CreateX(0)}));
    EXPECT_TRUE(chain.Contains(TkvfSizePoint::CreateX(0)));
    EXPECT_FALSE(chain.Contains(TkvfSizePoint::CreateY(700)));
}

// The strokes come in a fixed order: the main line, the two extension lines, then two strokes per
// arrowhead. Each arrowhead is 8 long and spreads 3 to each side.
TEST(DimensionLine, ArrowheadsAndExtensionLines) {
    struct Case {
        const char* name;
        double angle;
        TPoint S1, S2;
        Records strokes;
        bool arrowsOutside = false;
    };
    // The extension lines run from the offset of 15 (y 200 down to 185) to 1 past the line. When
    // arrowsOutside is set, the main line grows 8 past each end (92..128) and the arrowheads sit
    // outside the points.
    const Case cases[] = {
        {"horizontal: extension lines up",
         0,
         {100, 200},
         {300, 200},
         {"line 100,200 -> 300,200 pen=#000000/1", "line 100,185 -> 100,201 pen=#000000/1",
          "line 300,185 -> 300,201 pen=#000000/1", "line 100,200 -> 108,197 pen=#000000/1",
          "line 100,200 -> 108,203 pen=#000000/1", "line 300,200 -> 292,197 pen=#000000/1",
          "line 300,200 -> 292,203 pen=#000000/1"}},
        {"vertical: extension lines to the left",
         90,
         {500, 300},
         {500, 100},
         {"line 500,300 -> 500,100 pen=#000000/1", "line 485,300 -> 501,300 pen=#000000/1",
          "line 485,100 -> 501,100 pen=#000000/1", "line 500,300 -> 497,292 pen=#000000/1",
          "line 500,300 -> 503,292 pen=#000000/1", "line 500,100 -> 497,108 pen=#000000/1",
          "line 500,100 -> 503,108 pen=#000000/1"}},
        {"short: the arrowheads outside point inwards",
         0,
         {100, 200},
         {120, 200},
         {"line 92,200 -> 128,200 pen=#000000/1", "line 100,185 -> 100,201 pen=#000000/1",
          "line 120,185 -> 120,201 pen=#000000/1", "line 100,200 -> 92,197 pen=#000000/1",
          "line 100,200 -> 92,203 pen=#000000/1", "line 120,200 -> 128,197 pen=#000000/1",
          "line 120,200 -> 128,203 pen=#000000/1"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingCanvas canvas;
        TkvfSizing row;
        row.Angle = c.angle;
        // The third argument, 15, is the extension-line offset; the 185 and 485 in the expected
        // strokes are 200-15 and 500-15.
        row.DrawDimensionLine(canvas, c.S1, 15, c.S2, c.arrowsOutside);
        EXPECT_EQ(c.strokes, canvas.Records()) << canvas.Dump();
    }
}

TEST(DimensionLabel, DecimalsOnlyForFractions) {
    EXPECT_EQ("1000", DimensionLabel(1000));
    EXPECT_EQ("812.5", DimensionLabel(812.5));
    EXPECT_EQ("0", DimensionLabel(0));
    // The hypotenuse of 1000 by 800 is about 1280.62, which prints with one decimal as 1280.6.
    EXPECT_EQ("1280.6", DimensionLabel(std::sqrt(1000.0L * 1000 + 800 * 800)));
}

} // namespace
} // namespace kvf
