/*
 * Splits the command line into start switches and files to open. An argument that names a file is
 * never tested for a switch. Each switch is a case-insensitive substring match against the
 * remaining arguments.
 */
#include "ui/windows/start_switches.h"

#include "base/text.h"

#include <filesystem>
#include <system_error>

namespace kvf {

namespace {

bool endsWith(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    // The comparison is strict, so the bare text ".kfo370" does not count by its suffix alone,
    // though it still counts if such a file exists.
    return text.size() > tail.size() && SameText(text.substr(text.size() - tail.size()), tail);
}

bool isFileArgument(const std::string& argument) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable path return false instead of throwing.
    return endsWith(argument, ".kfo370") || endsWith(argument, ".kfs370") ||
           std::filesystem::is_regular_file(argument, error);
}

bool hasSwitch(const std::vector<std::string>& args, std::initializer_list<const char*> forms) {
    for (size_t i = 1; i < args.size(); ++i) {
        if (isFileArgument(args[i])) {
            continue;
        }
        std::string parameter = AnsiUpperCase(args[i]);
        for (const char* form : forms) {
            if (parameter.find(AnsiUpperCase(form)) != std::string::npos) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

TStartSwitches ReadStartSwitches(const std::vector<std::string>& args) {
    TStartSwitches switches;
    switches.DeveloperMode = hasSwitch(args, {"/developer", "--developer"});
    // This test is inverted: presentation stays on unless a no-presentation switch appears.
    switches.PresentationEnabled = !hasSwitch(args, {"/nopresentation", "--nopresentation"});
    return switches;
}

std::vector<std::string> ReadStartFiles(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (size_t i = 1; i < args.size(); ++i) {
        if (isFileArgument(args[i])) {
            std::error_code error;
            const std::filesystem::path path = std::filesystem::absolute(args[i], error);
            // If absolute() fails, the argument is kept as given. Otherwise it is normalised, so
            // "./x/../b.kfs370" run from /home/u becomes "/home/u/b.kfs370".
            files.push_back(error ? args[i] : path.lexically_normal().string());
        }
    }
    return files;
}

} // namespace kvf
