#pragma once
// The outline of a position as the position dialog asks for it: one of eight
// shapes with its sizes.

#include <cstdint>

namespace kvf {

// The shape codes (shape indices) of the position dialog, stored as a byte in
// the shape record. Any other stored code builds the rectangle.
enum class TShapeCode : std::uint8_t {
    Rectangle = 0,
    PairRightMain = 1,     // two rectangles, X and Y wide; ConstrType PairRightMain
    PairLeftMain = 2,      // two rectangles, X and Y wide; ConstrType PairLeftMain
    TrapeziumLeftLow = 3,  // the left side X lower
    TrapeziumRightLow = 4, // the right side X lower
    TriangleApexRight = 5, // the apex at the top right
    TriangleApexLeft = 6,  // the apex at the top left
    Arch = 7,              // rising X above its sides
};
inline constexpr int ShapeCount = 8;

// ConstrType of a position, stored as a byte: a pair of sashes whose left
// (sash 1) or right (sash 2) one is the main sash, or a single sash.
enum class TConstrType : std::uint8_t { PairLeftMain = 0, PairRightMain = 1, Single = 2 };

// The stored byte of a code.
constexpr std::uint8_t AsByte(TShapeCode code) {
    return static_cast<std::uint8_t>(code);
}
constexpr std::uint8_t AsByte(TConstrType type) {
    return static_cast<std::uint8_t>(type);
}

// A stored byte (or a shape index) compared with a code; any byte that is no
// code equals none.
constexpr bool operator==(int stored, TShapeCode code) {
    return stored == static_cast<int>(code);
}
constexpr bool operator==(int stored, TConstrType type) {
    return stored == static_cast<int>(type);
}

// The sash (1 left, 2 right) that is the main one of a pair.
constexpr int MainSash(TConstrType pair) {
    return pair == TConstrType::PairRightMain ? 2 : 1;
}

// Sizes in tenths of a millimetre, as a sash builds its outline from them.
struct TkvfShapeRecord {
    std::int32_t B = 0;
    std::int32_t H = 0;
    std::uint8_t Shape = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    float R1 = 0;
    float R2 = 0;
};

// Sizes in millimetres, as the position dialog fills them. X keeps its decimal
// for the arch rise.
struct TkvfShapeSizes {
    double B = 0;
    double H = 0;
    std::uint8_t Shape = 0;
    double X = 0;
    double Y = 0;
    float R1 = 0;
    float R2 = 0;
};

// ConstrType of the position a shape index builds: PairRightMain and
// PairLeftMain for the two pair shapes, Single for every other index.
std::uint8_t ShapeConstrType(int shape);

} // namespace kvf
