/*
 * Saves HOME, XDG_CONFIG_HOME and the registry variable, then points all three into a temporary
 * folder of its own. The destructor restores each one, unsetting those that had no value. The
 * folder itself is removed by its TempFolder member.
 */
#include "temp_home.h"

#include <cstdlib>

namespace kvf::test {

// folder_ and root_ are both ready here, since members are built in declaration order before the
// body runs.
TempHome::TempHome() {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "KORVENA_REGISTRY"}) {
        const char* value = std::getenv(name);
        // nullopt records that the variable was unset, so it can be unset again later.
        saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("HOME", root_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ + "/.config").c_str(), 1);
    ::setenv("KORVENA_REGISTRY", RegistryFile().c_str(), 1);
}

TempHome::~TempHome() {
    for (const auto& [name, value] : saved_) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

} // namespace kvf::test
