// fuzz-deps: kvf_reports
// Parses arbitrary text as a catalog formula and as a report expression and
// evaluates each with a scope of a few names and functions, as catalog
// lengths and report texts are computed. Only a clean KvfError may come out.

#include "base/error.h"
#include "base/expression.h"
#include "base/text.h"
#include "reports/report_expression.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace kvf;

ExpressionScope formulaScope() {
    ExpressionScope scope;
    scope.variable = [](std::string_view name) -> std::optional<double> {
        if (name == "FFB" || name == "FB")
            return 700.0;
        if (name == "FFH")
            return 1400.0;
        if (name == "Z")
            return 0.0;
        return std::nullopt;
    };
    scope.function = [](std::string_view name, const std::vector<double>& args) -> std::optional<double> {
        if (SameText(name, "MAX") && args.size() == 2)
            return std::max(args[0], args[1]);
        if (SameText(name, "FFL") && args.size() == 1)
            return args[0] * 2;
        return std::nullopt;
    };
    return scope;
}

class FuzzReportScope : public ReportScope {
public:
    bool Variable(const std::string& name, Variant& value) override {
        const std::string upper = AnsiUpperCase(name);
        if (upper == "NAME")
            value = Variant::FromText("Петля \"Люкс\"");
        else if (upper == "PRICE")
            value = Variant::FromCurrency(*Money::Parse("12.3456"));
        else if (upper == "COUNT")
            value = Variant::FromInteger(3);
        else if (upper == "DATE")
            value = Variant::FromDate(46000.5);
        else if (upper == "EMPTY")
            value = Variant();
        else
            return false;
        return true;
    }
    // A user function evaluates its arguments, as the report's aggregates do.
    bool Function(const ExpressionNode& call, Variant& value) override {
        if (AnsiUpperCase(call.name) != "SUM")
            return false;
        value = Variant::FromInteger(0);
        for (const auto& operand : call.operands)
            value = Variant::FromText(ReportText(EvaluateReportNode(*operand, *this, call.name)));
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        Expression::Parse(text).Evaluate(formulaScope());
    } catch (const KvfError&) {
    }
    try {
        FuzzReportScope scope;
        ReportText(EvaluateReport(Expression::Parse(text, ExpressionSyntax::Report), scope));
    } catch (const KvfError&) {
    }
    return 0;
}
