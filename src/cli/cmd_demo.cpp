// kvf demo sweep [--catalog DIR]
// Computes every complect of a catalog on a grid of sash sizes (the demo
// sweep, maintenance/demo_sweep.h). One line per complect:
//   ID: N sizes computed, E errors [(first at W x H: message)];
//       R refused by the side rules, A accepted outside the range[; C with a choice of articles]
// Exit status 0 when nothing failed: no error, no size outside the range
// accepted, no element with more than one fitting article.

#include "catalog/tdm.h"
#include "cli/args.h"
#include "cli/catalog_folder.h"
#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "maintenance/demo_sweep.h"

#include <ostream>

namespace kvf::cli {

namespace {

std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        if (c == '\r')
            continue;
        line += c == '\n' ? ' ' : c;
    }
    return line;
}

void PrintSweep(const ComplectSweep& sweep, std::ostream& out) {
    out << sweep.ID;
    switch (sweep.Result) {
    case ComplectSweep::Outcome::NoHost:
        out << ": no main complect to carry it\n";
        return;
    case ComplectSweep::Outcome::NotFourSided:
        out << ": skipped, the sweep builds four-sided sashes only (" << sweep.SideRules << " side rules)\n";
        return;
    case ComplectSweep::Outcome::NoSystem:
        out << ": no fittings system in use for group " << sweep.CommonGrp << "\n";
        return;
    case ComplectSweep::Outcome::NoPairPartner:
        out << ": no main complect for the other sash of the pair\n";
        return;
    case ComplectSweep::Outcome::Swept:
        break;
    }
    if (!sweep.Host.empty())
        out << " (on " << sweep.Host << ")";
    out << ": " << sweep.Computed << " sizes computed, " << sweep.Errors
        << (sweep.Errors == 1 ? " error" : " errors");
    if (sweep.Errors > 0)
        out << " (first at " << sweep.FirstErrorWidth << " x " << sweep.FirstErrorHeight << ": "
            << OneLine(sweep.FirstError) << ")";
    out << "; " << sweep.Refused << " refused by the side rules, " << sweep.AcceptedOutside
        << " accepted outside the range";
    if (sweep.Choices > 0)
        out << "; " << sweep.Choices << " with a choice of articles";
    out << "\n";
}

} // namespace

int RunDemo(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (!words.empty() && words[0] == "install") {
        return RunDemoInstall(std::vector<std::string>(words.begin() + 1, words.end()), out, err);
    }
    const Args args(words, {});
    const std::string& sub = args.At(0, "sweep");
    if (sub != "sweep" || args.Positional().size() != 1)
        throw UsageError{"sweep or install?"};
    CliPrompter prompter(err, false);
    TDM dm;
    if (!OpenCatalogFolder(args.Option("catalog"), dm, prompter, err))
        return 1;
    return SweepCatalog(dm, prompter, [&](const ComplectSweep& sweep) { PrintSweep(sweep, out); }) ? 0 : 1;
}

} // namespace kvf::cli
