// Speed of printing: the offer of a 200-position order (the positions of the
// demo office order repeated) built into pages and written as a PDF, with the
// demo catalog. The target is well under 5 s.

#include "catalog/tdm.h"
#include "config/paths.h"
#include "config/setup.h"
#include "model/construction.h"
#include "model/order.h"
#include "qt/report_output.h"
#include "reports/report_data.h"
#include "reports/report_printing.h"

#include "../quiet_prompter.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>

namespace kvf {
namespace {

// The order is padded with repeated positions until it holds this many, so the page count comes
// from a large offer and not from the demo order alone.
constexpr int kPositions = 200;

void BM_OfferOf200PositionsToPdf(benchmark::State& state) {
    // With errors ending the run, any error box raised while the catalog opens, the order loads or
    // the offer prints throws with its text, rather than giving a quietly wrong timing.
    QuietPrompter prompter(true);
    TDM dm;
    dm.DB_Catalog.Open(KVF_DEMO_CATALOG_DIR);
    if (!dm.OpenCatalogTables(prompter))
        throw std::runtime_error("the demo catalog does not open");
    TkvfOrder order;
    bool converted = false;
    if (!order.LoadFromFile(std::string(KVF_DEMO_DIR) + "/orders/office.kfo370", converted, prompter))
        throw std::runtime_error("the demo order does not load");
    const int stored = order.Count();
    // Each new position copies a stored one, chosen by the current count modulo `stored`, so the
    // demo positions are cycled through, and takes the count as its number.
    while (order.Count() < kPositions) {
        TkvfConstruction& copy = order.AddPosition();
        copy.CopyFrom(order.Position(order.Count() % stored));
        copy.No = std::to_string(order.Count());
    }
    TkvfSetup setup;
    TkvfPaths paths;
    paths.CatalogDir = KVF_DEMO_CATALOG_DIR;
    TDM_Report data(dm, setup, paths, prompter);
    // The same file in the temporary folder is overwritten on every iteration and removed after
    // the run.
    const std::string pdf = (std::filesystem::temp_directory_path() / "kvf_bench_offer.pdf").string();
    size_t pages = 0;
    ReportMeasure measure;
    // Each timed iteration both builds the pages from the template and writes the PDF.
    for (auto _ : state) {
        const TPreparedReport prepared =
            PrepareTemplate(data, &order, std::string(KVF_DEMO_DIR) + "/reports/offer.kfr", measure.canvas());
        SaveReportPdf(prepared, pdf);
        pages = prepared.Pages.size();
    }
    // The page count of the last iteration is reported beside the timing.
    state.counters["pages"] = static_cast<double>(pages);
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_OfferOf200PositionsToPdf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvf

int main(int argc, char** argv) {
    // Offscreen is used unless the caller chose a platform; the QGuiApplication has to exist
    // before the report canvas and PDF writer are used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
