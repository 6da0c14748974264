// fuzz-deps: kvf_reports
// Loads arbitrary bytes as a report template and, when they load, prepares
// its pages over two small data sources (rows and details, three records
// each) with named values and a user function, measured on a recording
// canvas. Only a clean KvfError may come out.

#include "base/error.h"
#include "geometry/recording_canvas.h"
#include "reports/report.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace kvf;

struct Records {
    int index = 0;
    TReportUserDataSet dataSet;
    Records() {
        dataSet.OnFirst = [this] { index = 0; };
        dataSet.OnNext = [this] { ++index; };
        dataSet.OnPrior = [this] { --index; };
        dataSet.OnCheckEOF = [this] { return index >= 3; };
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Records rows;
    Records details;
    TReport report;
    report.SetDataSet("rows", &rows.dataSet);
    report.SetDataSet("details", &details.dataSet);
    report.OnGetValue = [&](const std::string& name, Variant& value) {
        if (name == "NAME")
            value = Variant::FromText("Петля " + std::to_string(rows.index));
        else if (name == "PRICE")
            value = Variant::FromCurrency(Money::FromRaw(rows.index * 123450));
        else if (name == "GROUP")
            value = Variant::FromInteger(rows.index / 2);
        else if (name == "QTY")
            value = Variant::FromReal(details.index * 0.5);
        else
            return false;
        return true;
    };
    report.OnUserFunction = [](const std::string& name,
                               const std::vector<std::string>& args) -> std::optional<Variant> {
        if (name != "JOIN")
            return std::nullopt;
        std::string joined;
        for (const std::string& arg : args)
            joined += arg;
        return Variant::FromText(joined);
    };
    try {
        report.LoadFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.kfr");
        RecordingCanvas measure;
        report.PrepareReport(measure);
    } catch (const KvfError&) {
    }
    return 0;
}
