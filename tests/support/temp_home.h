#pragma once
// A fresh temporary folder for one test, made the home of the registry file:
// KORVENA_REGISTRY, HOME and XDG_CONFIG_HOME point into it, so no test ever
// touches the real user's settings. At the end the folder is removed with its
// contents and the three variables get their earlier values back.

#include "temp_folder.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvf::test {

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& Root() const { return root_; }
    std::string RegistryFile() const { return root_ + "/registry.reg"; }
    std::string Path(const std::string& name) const { return root_ + "/" + name; }

private:
    TempFolder folder_{"kvf-config"};
    std::string root_ = folder_.Path().string();
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace kvf::test
