/*
 * Draws a construction sketch fitted into a rectangle. The top-level Draw builds the size grid
 * first, so that its rows reduce the space left for the construction, then derives one scale for
 * the whole picture, moves the canvas origin and draws each sash followed by the grid. Each sash
 * is drawn as its sides. When it has a fitting complect, the opening lines of its opening sides
 * and the sliding symbol its complect's image code selects are added. Pen and origin changes are
 * made under CanvasStateGuard objects scoped to the drawing calls.
 */
#include "drawing/sketch.h"

#include "base/rounding.h"
#include "geometry/constructions.h"
#include "geometry/drawing_helpers.h"
#include "geometry/measures.h"
#include "model/construction.h"
#include "model/flugel.h"
#include "model/furn_comp.h"
#include "model/line.h"

#include <algorithm>

namespace kvf {

namespace {

void setPenWidth(Canvas& canvas, int width) {
    CanvasPen pen = canvas.GetPen();
    pen.Width = width;
    canvas.SetPen(pen);
}

} // namespace

void Draw(Canvas& canvas, const TkvfConstruction& construction, int left, int top, int right, int bottom,
          long double zoom, TSizeOptions options) {
    TkvfSizeGrid grid(canvas);
    grid.Build(construction, options);

    // 20 pixels of margin are kept, matched by the +10 added to each offset below.
    const long double availW = static_cast<long double>(right - left) - grid.VertRowsWidth() - 20;
    const long double availH = static_cast<long double>(bottom - top) - grid.HorzRowsHeight() - 20;
    std::int32_t width = 0, height = 0;
    construction.GetSize(width, height);
    if (width <= 0 || height <= 0 || availW <= 0 || availH <= 0) {
        return;
    }
    const long double W = width, H = height;
    // The tighter dimension sets the scale. A 2000×1000 construction in 400×300 available pixels
    // has 2 ≥ 1.33, so s = 2000/400 = 5; that gives 400×200 pixels, centred with offsets 10 and
    // 60.
    long double s = W / H >= availW / availH ? W / availW : H / availH;
    // A non-zero zoom multiplies s, so a zoom above 1 divides the sizes by more and draws the
    // construction smaller.
    if (zoom != 0) {
        s *= zoom;
    }
    const std::int32_t Ws = DivRound(W, s);
    const std::int32_t Hs = DivRound(H, s);
    const std::int32_t offX = (static_cast<std::int32_t>(availW) - Ws) / 2 + 10;
    const std::int32_t offY = (static_cast<std::int32_t>(availH) - Hs) / 2 + 10;

    CanvasStateGuard restore(canvas);
    const TPoint origin = canvas.GetOrigin();
    canvas.SetOrigin(AddPoints(origin, {left + offX, top + offY}));
    setPenWidth(canvas, 3);
    // Sashes are drawn with k = 10·s while the grid below gets s itself.
    Draw(canvas, construction.LeftFlugel, 10 * s);
    if (construction.ConstrType != TConstrType::Single) {
        Draw(canvas, construction.RightFlugel, 10 * s);
    }
    grid.Draw(s);
}

void Draw(Canvas& canvas, const TkvfFlugel& flugel, long double k) {
    for (const auto& line : flugel.Lines) {
        DrawSide(canvas, *line, k);
    }
    if (!flugel.FurnComp) {
        return;
    }
    // A rotation side index is accepted only below both the point and the line counts, which keeps
    // the Lines lookup in range.
    const auto sides = static_cast<std::int32_t>(std::min(flugel.Points.size(), flugel.Lines.size()));
    for (const auto& line : flugel.Lines) {
        if (line->Opening && line->RotSideIndex >= 0 && line->RotSideIndex < sides) {
            DrawOpeningLines(canvas, *line, *flugel.Lines[static_cast<std::size_t>(line->RotSideIndex)], k);
        }
    }
    DrawSlidingSymbol(canvas, flugel, flugel.FurnComp->ComplectImage, k);
}

void DrawSide(Canvas& canvas, const TkvfLine& line, long double k) {
    if (!line.StartPoint || !line.EndPoint) {
        return;
    }
    const TPoint p1 = ScalePoint(line.StartPoint->GetPoint(), k);
    const TPoint p2 = ScalePoint(line.EndPoint->GetPoint(), k);
    DrawLineOrArc(canvas, p1, p2, DivRound1(line.Radius1, k), ScaleFloatPoint(line.Center, k));
}

void DrawOpeningLines(Canvas& canvas, const TkvfLine& opening, const TkvfLine& rotationSide, long double k) {
    if (!opening.StartPoint || !opening.EndPoint || !rotationSide.StartPoint || !rotationSide.EndPoint) {
        return;
    }
    const TPoint start = rotationSide.StartPoint->GetPoint();
    const TPoint end = rotationSide.EndPoint->GetPoint();
    TPoint apex;
    // On an arc the apex is the start point turned about the centre by half of CornerAngle(end,
    // centre, start); a straight side uses its midpoint instead.
    if (rotationSide.Radius1 != 0) {
        const long double sweep = CornerAngle(end, rotationSide.Center, start);
        apex = FloatToPoint(RotateFloatPoint(start, rotationSide.Center, -sweep / 2));
    } else {
        apex = MidPoint(end, start);
    }
    // The thin pen applies only to these two lines; the guard restores the canvas state when the
    // function returns.
    CanvasStateGuard restore(canvas);
    setPenWidth(canvas, 1);
    canvas.MoveTo(ScalePoint(opening.StartPoint->GetPoint(), k));
    canvas.LineTo(ScalePoint(apex, k));
    canvas.LineTo(ScalePoint(opening.EndPoint->GetPoint(), k));
}

void DrawSlidingSymbol(Canvas& canvas, const TkvfFlugel& flugel, int imageCode, long double k) {
    // Codes outside 1 to 5 draw nothing at all.
    if (imageCode < 1 || imageCode > 5) {
        return;
    }
    TPoint min, max;
    flugel.GetExtent(min, max);
    // Extent coordinates are multiplied by 10 and rounded so that they are scaled by k like the
    // other points the symbol is built from.
    min = {RoundAway(min.X * 10.0L), RoundAway(min.Y * 10.0L)};
    max = {RoundAway(max.X * 10.0L), RoundAway(max.Y * 10.0L)};
    const TPoint C{min.X + (max.X - min.X) / 2, min.Y + (max.Y - min.Y) / 2};
    const std::int32_t a = 650;
    // q = 162 is the half-width of an arrowhead, and g = RoundAway(650 / 1.5) = 433 is its length
    // along the 1300 long horizontal line.
    const std::int32_t q = a / 4;
    const std::int32_t g = RoundAway(a / 1.5L);
    const auto at = [k](std::int32_t x, std::int32_t y) { return ScalePoint({x, y}, k); };
    const TPoint Lp = at(C.X - a, C.Y), Rp = at(C.X + a, C.Y);
    const TPoint lWing1 = at(C.X - a + g, C.Y - q), lWing2 = at(C.X - a + g, C.Y + q);
    const TPoint rWing1 = at(C.X + a - g, C.Y - q), rWing2 = at(C.X + a - g, C.Y + q);
    // The bars run from each end of the line a units along +Y.
    const TPoint lBar = at(C.X - a, C.Y + a), rBar = at(C.X + a, C.Y + a);
    const auto arrowAtLeft = [&] {
        DrawLine(canvas, Lp, lWing1);
        DrawLine(canvas, Lp, lWing2);
    };
    const auto arrowAtRight = [&] {
        DrawLine(canvas, Rp, rWing1);
        DrawLine(canvas, Rp, rWing2);
    };
    DrawLine(canvas, Lp, Rp);
    // Codes 1 and 2 put one arrowhead on the left or on the right, and 3 puts both; 4 and 5 add a
    // bar at the end opposite the single arrowhead.
    switch (imageCode) {
    case 1:
        arrowAtLeft();
        break;
    case 2:
        arrowAtRight();
        break;
    case 3:
        arrowAtLeft();
        arrowAtRight();
        break;
    case 4:
        DrawLine(canvas, rBar, Rp);
        arrowAtLeft();
        break;
    case 5:
        DrawLine(canvas, lBar, Lp);
        arrowAtRight();
        break;
    }
}

} // namespace kvf
