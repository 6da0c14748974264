/*
 * Sets up a command's run. It reads the last temporary folder name from the registry and opens the
 * configuration named by --config, or else lets the user choose one. It then clears leftovers of
 * earlier runs and builds the settings object from the chosen paths. While the SettingsRun lives,
 * its guard keeps the run's temporary folder and removes it at destruction.
 */
#include "cli/settings_run.h"

#include "cli/args.h"
#include "config/run_leftovers.h"

#include <chrono>
#include <filesystem>
#include <random>

namespace kvf::cli {

namespace fs = std::filesystem;

TempFolderGuard::~TempFolderGuard() {
    std::error_code error;
    if (!paths.TempDir.empty()) {
        // The error_code overload is used so that a failed removal is dropped instead of throwing
        // out of a destructor.
        fs::remove_all(paths.TempDir, error);
    }
}

bool SettingsRun::ChooseConfiguration(const Args& args) {
    if (registry.KeyExists(ConfigurationsKey)) {
        registry.OpenKey(ConfigurationsKey, false);
        lastTempDir = registry.ReadString("KVFLastTempDir");
    }
    // The clock count is mixed with random_device so that two runs started at nearly the same
    // moment are unlikely to share a seed.
    std::mt19937 random(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count() ^ std::random_device()()));
    const std::optional<std::string> name = args.Option("config");
    const bool chosen = name ? paths.OpenConfiguration(*name, registry, prompter, DefaultTempBase(), random)
                             : paths.ChooseConfiguration(registry, prompter, DefaultTempBase(), random);
    if (chosen)
        RemoveRunLeftovers(paths, {fs::path(registry.FileName()).parent_path().string()});
    return chosen;
}

bool SettingsRun::Start(const Args& args) {
    if (!ChooseConfiguration(args)) {
        return false;
    }
    setup.emplace(paths, registry, prompter);
    if (!setup->Loaded) {
        prompter.Warning(
            "Не найден файл конфигурации! Переустановите программу или произведите настройку вручную!");
        return false;
    }
    return true;
}

} // namespace kvf::cli
