/*
 * Holds a sash's outline as owned points and sides. BuildFromShape or LoadFromStream fills Points
 * and Lines, then LinkLines joins side i from point i to point i+1, with the last side closing
 * back to point 0. UpdateCenters derives each side's centre from that linked outline. getBounds
 * reads the linked outline, counting an arc by the extreme points of its circle, and GetSize and
 * GetExtent scale that box down by 10. Dorn, FurnComp and MatList travel with the outline through
 * SaveToStream and LoadFromStream, which keep the same order of items.
 */
#include "model/flugel.h"

#include "base/error.h"
#include "base/typed_stream.h"
#include "base/version_date.h"
#include "geometry/measures.h"
#include "model/construction.h"
#include "model/record_list.h"
#include "model/record_versions.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace kvf {

namespace {

// x0 + v for the outline's corners; a position too wide for the coordinates is refused.
std::int32_t shifted(std::int32_t x0, std::int32_t v) {
    // The sum is taken in 64 bits, so x0 = 2,000,000,000 with v = 500,000,000 is refused here
    // instead of wrapping to a negative corner.
    const std::int64_t sum = static_cast<std::int64_t>(x0) + v;
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max()) {
        throw KvfError("Размеры позиции слишком велики для построения контура створки!");
    }
    return static_cast<std::int32_t>(sum);
}

// A stored count that no sash can have: negative, or more records than bytes left.
void checkCount(const TSpecStream& stream, std::int32_t count, const char* what) {
    // A count above the bytes still unread is refused before the loading loops allocate a single
    // point or side for it.
    const size_t left = stream.AtEnd() ? 0 : stream.Size() - stream.Position();
    if (count < 0 || static_cast<size_t>(count) > left) {
        throw KvfError(std::string("Запись створки повреждена: ") + what + " " + std::to_string(count) + ".");
    }
}

} // namespace

TkvfFlugel::TkvfFlugel(TkvfConstruction* construction) : Construction(construction) {}

TkvfFlugel::~TkvfFlugel() = default;

void TkvfFlugel::ClearOutline() {
    Lines.clear();
    Points.clear();
}

// The side from corner 1 to corner 2 is the y = 0 side, or the y = X side for the arch. For B =
// 1000, H = 2000, X = 500 and x0 = 0, the left-low trapezium gives the corners (0,2000), (0,1500),
// (1000,0) and (1000,2000).
void TkvfFlugel::BuildFromShape(const TkvfShapeRecord& shape, std::int32_t x0) {
    ClearOutline();
    const std::int32_t left = x0;
    const std::int32_t right = shifted(x0, shape.B);
    const std::int32_t h = shape.H;
    std::vector<TPoint> corners;
    bool arcOnTop = false;
    // Codes not listed build the full B x H rectangle and, like the arch, give side 1 the record's
    // radii.
    switch (static_cast<TShapeCode>(shape.Shape)) {
    case TShapeCode::TrapeziumLeftLow:
        corners = {{left, h}, {left, h - shape.X}, {right, 0}, {right, h}};
        break;
    case TShapeCode::TrapeziumRightLow:
        corners = {{left, h}, {left, 0}, {right, h - shape.X}, {right, h}};
        break;
    case TShapeCode::TriangleApexRight:
        corners = {{left, h}, {right, 0}, {right, h}};
        break;
    case TShapeCode::TriangleApexLeft:
        corners = {{left, h}, {left, 0}, {right, h}};
        break;
    case TShapeCode::Arch:
        corners = {{left, h}, {left, shape.X}, {right, shape.X}, {right, h}};
        arcOnTop = true;
        break;
    default:
        corners = {{left, h}, {left, 0}, {right, 0}, {right, h}};
        arcOnTop = true;
        break;
    }
    // One side is made per corner, so the outline has as many sides as points, which LinkLines
    // requires.
    for (const TPoint& corner : corners) {
        Points.push_back(std::make_unique<TkvfPoint>(this, corner.X, corner.Y));
        Lines.push_back(std::make_unique<TkvfLine>(this));
    }
    // Triangles and trapezia leave every side's radii as constructed.
    if (arcOnTop) {
        Lines[1]->Radius1 = shape.R1;
        Lines[1]->Radius2 = shape.R2;
    }
    // Centres are derived from the linked points and radii, so linking has to come first.
    LinkLines();
    UpdateCenters();
}

void TkvfFlugel::LinkLines() {
    // Fewer sides than points are accepted: the trailing points stay unused, and the last side
    // still closes to point 0.
    if (Lines.size() > Points.size()) {
        throw KvfError("Невозможно связать стороны створки: сторон " + std::to_string(Lines.size()) +
                       ", точек " + std::to_string(Points.size()) + ".");
    }
    for (size_t i = 0; i < Lines.size(); ++i) {
        Lines[i]->StartPoint = Points[i].get();
        Lines[i]->EndPoint = i + 1 < Lines.size() ? Points[i + 1].get() : Points[0].get();
    }
}

void TkvfFlugel::UpdateCenters() {
    for (const auto& line : Lines) {
        line->UpdateCenter();
    }
}

void TkvfFlugel::getBounds(TPoint& least, TPoint& greatest) const {
    if (Points.empty()) {
        least = TPoint();
        greatest = TPoint();
        return;
    }
    // The extreme points move only for a gain of at least 0.01, so a later
    // point within that distance leaves the earlier one in place.
    TFloatPoint leastX = Points[0]->GetPoint();
    TFloatPoint leastY = leastX;
    TFloatPoint greatestX = leastX;
    TFloatPoint greatestY = leastX;
    // Example: with an extreme at X = 5.0, a later point at X = 4.995 gains only 0.005 and is
    // ignored, while one at 4.98 replaces it.
    const auto consider = [&](TFloatPoint p) {
        const long double step = 0.01L;
        if (static_cast<long double>(leastX.X) - p.X >= step) {
            leastX = p;
        }
        if (static_cast<long double>(p.X) - greatestX.X >= step) {
            greatestX = p;
        }
        if (static_cast<long double>(leastY.Y) - p.Y >= step) {
            leastY = p;
        }
        if (static_cast<long double>(p.Y) - greatestY.Y >= step) {
            greatestY = p;
        }
    };
    for (size_t i = 1; i < Points.size(); ++i) {
        consider(Points[i]->GetPoint());
    }
    for (const auto& line : Lines) {
        // A side with Radius1 of 0 counts as straight, and unlinked sides are skipped. For an arc,
        // the four points of its circle on the axes through the centre are candidates, kept only
        // where PointOnArc puts them on that side's arc.
        if (line->Radius1 == 0 || line->StartPoint == nullptr || line->EndPoint == nullptr) {
            continue;
        }
        const long double r = line->Radius1;
        const TFloatPoint c = line->Center;
        const std::array<TFloatPoint, 4> candidates = {
            TFloatPoint(static_cast<float>(c.X - r), c.Y), TFloatPoint(c.X, static_cast<float>(c.Y - r)),
            TFloatPoint(static_cast<float>(c.X + r), c.Y), TFloatPoint(c.X, static_cast<float>(c.Y + r))};
        for (const TFloatPoint& candidate : candidates) {
            if (PointOnArc(line->StartPoint->GetPoint(), line->EndPoint->GetPoint(), c, candidate, r)) {
                consider(candidate);
            }
        }
    }
    // The box takes its X and Y from different extreme points. The low corner goes through
    // FloatToPointDown and the high corner through FloatToPointUp.
    least = FloatToPointDown(TFloatPoint(leastX.X, leastY.Y));
    greatest = FloatToPointUp(TFloatPoint(greatestX.X, greatestY.Y));
}

void TkvfFlugel::GetSize(std::int32_t& width, std::int32_t& height) const {
    TPoint least;
    TPoint greatest;
    getBounds(least, greatest);
    // The span is taken in 64 bits before llabs, so a box wider than the int range does not
    // overflow, and DivRound then divides it by 10.
    width = DivRound(std::llabs(static_cast<long long>(greatest.X) - least.X), 10);
    height = DivRound(std::llabs(static_cast<long long>(greatest.Y) - least.Y), 10);
}

void TkvfFlugel::GetExtent(TPoint& min, TPoint& max) const {
    TPoint least;
    TPoint greatest;
    getBounds(least, greatest);
    // Unlike GetSize, the extent uses plain integer division, which truncates toward zero: -15
    // gives -1 and 15 gives 1.
    min = {least.X / 10, least.Y / 10};
    max = {greatest.X / 10, greatest.Y / 10};
}

TkvfLine* TkvfFlugel::PrevLine(const TkvfLine* line) const {
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (Lines[i].get() == line) {
            // The predecessor of the first side is the last one, matching the closing side made by
            // LinkLines. A side that is not in this sash gives nullptr.
            return i == 0 ? Lines.back().get() : Lines[i - 1].get();
        }
    }
    return nullptr;
}

float TkvfFlugel::SideAngle(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= Lines.size()) {
        throw KvfError("Неверный номер стороны створки: " + std::to_string(i + 1) + ".");
    }
    const TkvfLine& line = *Lines[i];
    // The range check above puts the side in Lines, so PrevLine finds it here. A result of -1
    // marks a corner whose points are not linked.
    const TkvfLine& prev = *PrevLine(&line);
    if (prev.StartPoint == nullptr || line.StartPoint == nullptr || line.EndPoint == nullptr) {
        return -1;
    }
    return static_cast<float>(ArcCornerAngle(prev.StartPoint->GetPoint(), line.StartPoint->GetPoint(),
                                             line.EndPoint->GetPoint(), prev.Radius1, line.Radius1,
                                             prev.Center, line.Center));
}

int TkvfFlugel::HandledSideIndex() const {
    for (size_t i = 0; i < Lines.size(); ++i) {
        // When several sides are marked, only the first handled side counts.
        if (Lines[i]->Handled) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TkvfFlugel::BandedSideIndex() const {
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (Lines[i]->Banded) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::int32_t TkvfFlugel::GetHandleHeight() const {
    const int index = HandledSideIndex();
    // A sash with no handled side reports a height of 0.
    return index < 0 ? 0 : Lines[index]->HandleHeight;
}

TkvfFlugel* TkvfFlugel::OtherFlugel() const {
    if (Construction == nullptr) {
        return nullptr;
    }
    // The sash is told by its address: any sash that is not the construction's LeftFlugel gets
    // LeftFlugel back.
    return this == &Construction->LeftFlugel ? &Construction->RightFlugel : &Construction->LeftFlugel;
}

void TkvfFlugel::SaveToStream(TSpecStream& stream) const {
    SaveRecords(stream, Points);
    SaveRecords(stream, Lines);
    stream.WriteInteger(Dorn);
    // A presence flag precedes the composition, and LoadFromStream reads it back the same way.
    stream.WriteBoolean(FurnComp != nullptr);
    if (FurnComp != nullptr) {
        FurnComp->SaveToStream(stream);
    }
    SaveMatList(stream, MatList);
}

void TkvfFlugel::LoadFromStream(TSpecStream& stream, const std::string& version) {
    // Everything the stream refills is dropped first, so a reused sash keeps no old points, sides,
    // composition or materials.
    ClearOutline();
    FurnComp.reset();
    MatList.clear();
    const std::int32_t pointCount = stream.ReadInteger();
    checkCount(stream, pointCount, "число точек");
    for (std::int32_t i = 0; i < pointCount; ++i) {
        Points.push_back(std::make_unique<TkvfPoint>(this));
        Points.back()->LoadFromStream(stream, version);
    }
    const std::int32_t lineCount = stream.ReadInteger();
    checkCount(stream, lineCount, "число сторон");
    for (std::int32_t i = 0; i < lineCount; ++i) {
        Lines.push_back(std::make_unique<TkvfLine>(this));
        Lines.back()->LoadFromStream(stream, version);
    }
    // Sides are linked as soon as both lists are read; more sides than points raises here.
    LinkLines();
    // Dorn is read only from kVersionSashDorn on.
    if (VersionAtLeast(version, kVersionSashDorn)) {
        Dorn = stream.ReadInteger();
    }
    if (stream.ReadBoolean()) {
        FurnComp = std::make_unique<TkvfFurnComp>(this);
        FurnComp->LoadFromStream(stream, version);
    }
    LoadMatList(stream, MatList);
}

} // namespace kvf
