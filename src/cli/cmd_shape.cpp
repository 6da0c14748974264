// kvf shape / kvf eval: build a position from a shape and its sizes in
// millimetres, as the position dialog passes them, and show it or evaluate a
// catalog formula on its left sash.

#include "base/error.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/model_json.h"
#include "geometry/measures.h"
#include "model/construction.h"
#include "model/shape.h"
#include "model/shape_defaults.h"
#include "model/shape_limits.h"

#include <charconv>
#include <cstdint>
#include <ostream>

namespace kvf::cli {

namespace {

// Reads the shape options. An option left out takes the start value the
// position dialog gives it for the shape; an arch radius below half the width
// is raised to it (a half circle), as the dialog does on OK. Sizes and a count
// the dialog refuses are refused with its messages (shape_limits.h).
void buildFromOptions(const Args& args, TkvfConstruction& construction) {
    const std::optional<long long> shape = args.IntOption("shape");
    const std::optional<double> width = args.NumberOption("width");
    const std::optional<double> height = args.NumberOption("height");
    if (!shape || !width || !height) {
        throw UsageError{"--shape, --width and --height are required"};
    }
    if (*shape < 0 || *shape >= ShapeCount) {
        throw UsageError{"--shape wants a shape index from 0 to 7"};
    }
    std::optional<double> x = args.NumberOption("x");
    std::optional<double> y = args.NumberOption("y");
    std::optional<double> radius = args.NumberOption("radius");
    const long long dorn = args.IntOption("dorn").value_or(0);
    if (dorn < INT32_MIN || dorn > INT32_MAX) {
        throw UsageError{"--dorn is out of range"};
    }

    const TShapeStart start = ShapeStartSizes(static_cast<int>(*shape), *width, *height);
    switch (static_cast<TShapeCode>(*shape)) {
    case TShapeCode::PairRightMain:
    case TShapeCode::PairLeftMain:
        if (!x) {
            x = start.X;
        }
        if (!y) {
            y = PairRest(*width, *x);
        }
        break;
    case TShapeCode::TrapeziumLeftLow:
    case TShapeCode::TrapeziumRightLow:
        if (!x) {
            x = start.X;
        }
        break;
    case TShapeCode::Arch:
        if (!radius) {
            radius = x ? static_cast<double>(ArcRadius(*width, *x)) : start.R;
        }
        // A radius raised to a half circle brings its own rise.
        if (const double limited = LimitedArchRadius(*width, *radius); limited != *radius) {
            radius = limited;
            x.reset();
        }
        if (!x) {
            x = static_cast<double>(ArcHeight(*width, *radius));
        }
        break;
    default:
        break;
    }

    TkvfShapeSizes sizes;
    sizes.B = *width;
    sizes.H = *height;
    sizes.Shape = static_cast<std::uint8_t>(*shape);
    sizes.X = x.value_or(0);
    sizes.Y = y.value_or(0);
    sizes.R1 = static_cast<float>(radius.value_or(0));
    sizes.R2 = sizes.R1;
    std::string faults;
    for (const TShapeFault& fault : ShapeFaults(sizes)) {
        faults += (faults.empty() ? "" : "\r\n") + fault.Message;
    }
    if (const std::optional<long long> count = args.IntOption("count")) {
        if (const std::string fault = CountFault(*count); !fault.empty()) {
            faults += (faults.empty() ? "" : "\r\n") + fault;
        } else if (*count > INT32_MAX) {
            throw UsageError{"--count is out of range"};
        } else {
            construction.Number = static_cast<std::int32_t>(*count);
        }
    }
    if (!faults.empty()) {
        throw KvfError(faults);
    }
    construction.ConstrType = ShapeConstrType(static_cast<int>(*shape));
    construction.SetShape(sizes, static_cast<std::int32_t>(dorn));
}

} // namespace

void BuildShapePosition(const Args& args, TkvfConstruction& construction) {
    buildFromOptions(args, construction);
}

int RunShape(const std::vector<std::string>& words, std::ostream& out, std::ostream&) {
    const Args args(words, {});
    if (!args.Positional().empty()) {
        throw UsageError{"unexpected argument \"" + args.Positional()[0] + "\""};
    }
    TkvfConstruction construction(nullptr);
    buildFromOptions(args, construction);
    out << ConstructionToJson(construction).dump() << "\n";
    return 0;
}

int RunEval(const std::vector<std::string>& words, std::ostream& out, std::ostream&) {
    const Args args(words, {});
    if (args.Positional().size() > 1) {
        throw UsageError{"give the formula as one argument"};
    }
    const std::string& formula = args.At(0, "FORMULA");
    TkvfConstruction construction(nullptr);
    buildFromOptions(args, construction);
    const double value = construction.LeftFlugel.Evaluate(formula);
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    out << std::string(text, result.ptr) << "\n";
    return 0;
}

} // namespace kvf::cli
