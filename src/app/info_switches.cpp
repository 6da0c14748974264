/*
 * Picks out the desktop program's switches that answer and end. It looks only at the words after
 * args[0]. --version prints the version, and --help or -h prints the usage; both return exit
 * status 0, with --version winning when both are given. Otherwise nothing is returned, and
 * --start-check is tested on its own.
 */
#include "info_switches.h"

#include "base/version.h"

#include <algorithm>

namespace kvf {

namespace {

// The match is exact and skips the program name; a list holding only the program name, or nothing
// at all, has no switches.
bool hasArg(const std::vector<std::string>& args, const char* name) {
    return args.size() > 1 && std::find(args.begin() + 1, args.end(), name) != args.end();
}

} // namespace

std::optional<int> AnswerInfoSwitch(const std::vector<std::string>& args, std::ostream& out) {
    if (hasArg(args, "--version")) {
        out << ExeFileVersion() << "\n";
        return 0;
    }
    if (hasArg(args, "--help") || hasArg(args, "-h")) {
        out << "usage: korvena [--developer] [--nopresentation]\n"
               "       korvena --version\n"
               "       korvena --start-check   start on the default configuration up to the main window,\n"
               "                               print its caption and end\n";
        return 0;
    }
    return std::nullopt;
}

bool HasStartCheckSwitch(const std::vector<std::string>& args) {
    return hasArg(args, "--start-check");
}

} // namespace kvf
