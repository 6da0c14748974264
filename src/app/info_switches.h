#pragma once
// The switches of the desktop program that do not start its windows as usual:
// --version and --help answer and end; --start-check starts on the default
// configuration up to the main window, prints its caption and ends, so an installation can be checked
// without a user at the screen.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kvf {

// The exit status when args (args[0] the program) ask for the version or the
// help, which have then been printed to out; nothing otherwise.
std::optional<int> AnswerInfoSwitch(const std::vector<std::string>& args, std::ostream& out);

bool HasStartCheckSwitch(const std::vector<std::string>& args);

} // namespace kvf
