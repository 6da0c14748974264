/*
 * Draws rows of dimension lines. DrawRow walks each chain's neighbouring points and hands each
 * pair to DrawDimension. DrawDimension converts the pair from millimetres to pixels, labels the
 * distance and has DrawDimensionLine draw the line, the extension lines and the arrowheads. The
 * shared Angle member is set by DrawRow before every dimension and turns both the arrowhead
 * geometry and the label, so the other two methods rely on it being set first.
 */
#include "drawing/sizing.h"

#include "base/number_format.h"
#include "base/rounding.h"
#include "geometry/constructions.h"
#include "geometry/drawing_helpers.h"
#include "geometry/measures.h"

#include <cmath>

namespace kvf {

namespace {

// The length of an arrowhead along the dimension line, for a row height.
int ArrowLength(int rowHeight) {
    // With a row height of 18 the arrowhead is RoundAway(10) = 10 pixels long.
    return RoundAway(rowHeight / 1.8L);
}

} // namespace

std::string DimensionLabel(long double value) {
    long double whole;
    // modf splits off the fractional part: 1000.0 leaves 0 and gets no decimals, while 812.5
    // leaves 0.5 and gets one.
    return FormatFixed(value, std::modf(value, &whole) != 0 ? 1 : 0);
}

void TkvfSizing::DrawRow(Canvas& canvas, TPoint origin, bool vertical, int rowHeight, long double scale) {
    for (const TkvfSizePointList& chain : Chains) {
        for (int i = 1; i < chain.Count(); ++i) {
            Angle = vertical ? 90 : 0;
            const TPoint before = chain.Items(i - 1).GetPoint();
            const TPoint current = chain.Items(i).GetPoint();
            // Vertical rows pass the points in chain order and horizontal ones reversed;
            // DrawDimension then puts PB at S1 and PA at S2.
            if (vertical) {
                DrawDimension(canvas, origin, rowHeight, before, current, scale);
            } else {
                DrawDimension(canvas, origin, rowHeight, current, before, scale);
            }
        }
    }
}

void TkvfSizing::DrawDimension(Canvas& canvas, TPoint origin, int rowHeight, TPoint PA, TPoint PB,
                               long double scale) {
    CanvasStateGuard restore(canvas);
    CanvasPen pen = canvas.GetPen();
    pen.Width = 1;
    canvas.SetPen(pen);

    const std::string label = DimensionLabel(PointDistance(PA, PB));
    const TPoint S1 = AddPoints(ScalePoint(PB, scale), origin);
    const TPoint S2 = AddPoints(ScalePoint(PA, scale), origin);
    // This is the free length between the two arrowheads: a 100 pixel dimension in an 18 pixel row
    // leaves 100 − 2·10 = 80 pixels for the label.
    const long double room = PointDistance(S1, S2) - 2 * ArrowLength(rowHeight);
    DrawDimensionLine(canvas, S1, rowHeight, S2, canvas.TextExtent(label).X > room);
    canvas.SetTextAlign(TextAlign::Center | TextAlign::Bottom);
    DrawRotatedText(canvas, MidPoint(S1, S2), label, -1, -1, Angle);
}

void TkvfSizing::DrawDimensionLine(Canvas& canvas, TPoint S1, int h, TPoint S2, bool arrowsOutside) {
    // a is half the arrowhead's width and b its length, negated to put the wings beyond the ends;
    // with h = 18 this gives a = 3 and b = ±10.
    const int a = h / 5;
    const int b = arrowsOutside ? -ArrowLength(h) : ArrowLength(h);
    const auto turned = [this](TPoint end, int dx, int dy) {
        return RotatePoint({end.X + dx, end.Y + dy}, end, Angle);
    };
    const TPoint s1Wing1 = turned(S1, b, -a), s1Wing2 = turned(S1, b, a);
    const TPoint s1Top = turned(S1, 0, -h), s1Bottom = turned(S1, 0, 1);
    const TPoint s2Wing1 = turned(S2, -b, -a), s2Wing2 = turned(S2, -b, a);
    const TPoint s2Top = turned(S2, 0, -h), s2Bottom = turned(S2, 0, 1);

    // With outside arrows the line is extended by b past each end so that it reaches the wing
    // bases.
    if (arrowsOutside)
        DrawLine(canvas, turned(S1, b, 0), turned(S2, -b, 0));
    else
        DrawLine(canvas, S1, S2);
    DrawLine(canvas, s1Top, s1Bottom);
    DrawLine(canvas, s2Top, s2Bottom);
    DrawLine(canvas, S1, s1Wing1);
    DrawLine(canvas, S1, s1Wing2);
    DrawLine(canvas, S2, s2Wing1);
    DrawLine(canvas, S2, s2Wing2);
}

} // namespace kvf
