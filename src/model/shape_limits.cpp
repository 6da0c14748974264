/*
 * Checks a position's sizes against its shape's limits and builds the message shown beside each
 * refused field. ShapeFaults tests width and height for every shape, then switches on the shape
 * code for the X and Y rules of pairs, trapeziums and arches. The helpers in the unnamed namespace
 * only build texts, and an empty text means no fault; CountFault checks the count on its own.
 */
#include "model/shape_limits.h"

#include "base/number_format.h"

namespace kvf {

namespace {

// Millimetres as the messages show them: whole ones without a decimal.
std::string millimetres(double value) {
    // A whole value gets no decimals and any other gets one, so 1200 is shown without a fraction
    // and 612.5 with one.
    return FormatFixed(value, value == static_cast<double>(static_cast<long long>(value)) ? 0 : 1) + " мм";
}

std::string aboveZero(const char* name) {
    return std::string("Размер ") + name + " должен быть больше 0 мм.";
}

std::string aboveZeroBelow(const char* name, const char* limitName, double limit) {
    return std::string("Размер ") + name + " должен быть больше 0 мм и меньше размера " + limitName + " (" +
           millimetres(limit) + ").";
}

// The X of a trapezium or an arch: a height within the sash's height.
std::string heightXFault(const TkvfShapeSizes& sizes) {
    // The bound against H is applied only when H is positive; with H at 0 or below, X is refused
    // only for being 0 or below, and H's own fault reports the rest.
    if (sizes.X <= 0 || (sizes.H > 0 && sizes.X >= sizes.H)) {
        return aboveZeroBelow("X", "H", sizes.H);
    }
    // An empty string is the no-fault answer, which add skips.
    return {};
}

} // namespace

std::vector<TShapeFault> ShapeFaults(const TkvfShapeSizes& sizes) {
    std::vector<TShapeFault> faults;
    // add drops empty messages, so helper results can be passed in without a test first.
    auto add = [&faults](TShapeField field, std::string message) {
        if (!message.empty()) {
            faults.push_back({field, std::move(message)});
        }
    };
    if (sizes.B <= 0) {
        add(TShapeField::Width, aboveZero("B"));
    }
    if (sizes.H <= 0) {
        add(TShapeField::Height, aboveZero("H"));
    }
    switch (static_cast<TShapeCode>(sizes.Shape)) {
    case TShapeCode::PairRightMain:
    case TShapeCode::PairLeftMain:
        // As with X against H, the bound against B is checked only when B is positive.
        if (sizes.X <= 0 || (sizes.B > 0 && sizes.X >= sizes.B)) {
            add(TShapeField::X, aboveZeroBelow("X", "B", sizes.B));
        }
        if (sizes.Y <= 0) {
            add(TShapeField::Y, aboveZero("Y"));
        } else if (sizes.B > 0 && sizes.X > 0 && sizes.X + sizes.Y != sizes.B) {
            add(TShapeField::Y,
                "Размеры X и Y вместе должны составлять размер B (" + millimetres(sizes.B) + ").");
        }
        break;
    case TShapeCode::TrapeziumLeftLow:
    case TShapeCode::TrapeziumRightLow:
        add(TShapeField::X, heightXFault(sizes));
        break;
    case TShapeCode::Arch:
        // The half-width rule is tested only after the height rule passed, so X gets one message
        // at most: with B 1000 a rise of 501 is refused even when H is 2000.
        if (std::string fault = heightXFault(sizes); !fault.empty()) {
            add(TShapeField::X, std::move(fault));
        } else if (sizes.B > 0 && sizes.X > sizes.B / 2) {
            add(TShapeField::X,
                "Подъём арки X не может быть больше половины размера B (" + millimetres(sizes.B / 2) + ").");
        }
        break;
    // Other shape codes have no X or Y limits.
    default:
        break;
    }
    return faults;
}

std::string CountFault(long long count) {
    return count < 1 ? "Количество должно быть не меньше 1." : std::string();
}

} // namespace kvf
