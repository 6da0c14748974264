/*
 * Finds demo data and lays it out as a working configuration. Candidate source folders are tried
 * in order, and the first holding catalog.sqlite is taken. The target's catalog, server, reports
 * and temp folders are made and the files copied in. The settings, orders and selections are
 * copied only when missing, while the catalog, logo and reports are refreshed when the source is
 * newer. InstallDemo then registers the demo configuration unless that name already exists.
 */
#include "config/demo_installation.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/text.h"
#include "config/new_configuration.h"
#include "config/paths.h"
#include "config/registry.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kvf {

namespace fs = std::filesystem;

DemoSource DemoSource::InFolder(const std::string& folder) {
    return {folder + "/catalog", folder + "/reports", folder + "/orders", folder + "/selections"};
}

namespace {

bool holdsCatalog(const DemoSource& source) {
    return fs::is_regular_file(source.CatalogDir + "/catalog.sqlite");
}

// Copies under a temporary name renamed into place: `always` copies whenever
// the source is newer, otherwise only a missing target is made.
void copyFile(const fs::path& from, const fs::path& to, bool always) {
    std::error_code error;
    if (fs::exists(to, error)) {
        // Equal write times keep the target; only a strictly later source replaces it, and only
        // when `always` is set.
        if (!always || fs::last_write_time(from, error) <= fs::last_write_time(to, error)) {
            return;
        }
    }
    WriteFileAtomic(to.string(), ReadFileBytes(from.string()));
}

// Every regular file of `from` whose name ends with `suffix` (all when empty).
void copyFolder(const std::string& from, const std::string& to, const std::string& suffix, bool always) {
    std::error_code error;
    if (!fs::is_directory(from, error)) {
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        // For example, with suffix ".kfo370", "a.kfo370" is copied, while "kfo370" is skipped by
        // the length test before any substring is taken.
        if (!entry.is_regular_file() || IsTemporaryFileName(name) ||
            (!suffix.empty() &&
             (name.size() < suffix.size() || !SameText(name.substr(name.size() - suffix.size()), suffix)))) {
            continue;
        }
        copyFile(entry.path(), fs::path(to) / name, always);
    }
}

void makeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // The error from create_directories is ignored and the outcome is judged by whether the folder
    // exists afterwards, so an existing folder passes.
    if (!fs::is_directory(folder)) {
        throw KvfError("Не удалось создать папку " + folder + "!");
    }
}

} // namespace

std::optional<DemoSource> FindDemoSource(const std::string& exeFolder) {
    std::vector<DemoSource> candidates;
    // The environment folder is tried first, then ../share/korvena/demo from the executable's
    // folder, then the build-time folders.
    if (const char* folder = std::getenv("KORVENA_DEMO_DIR"); folder != nullptr && *folder != '\0') {
        candidates.push_back(DemoSource::InFolder(folder));
    }
    if (!exeFolder.empty()) {
        candidates.push_back(DemoSource::InFolder(
            (fs::path(exeFolder) / ".." / "share" / "korvena" / "demo").lexically_normal()));
    }
#if defined(KVF_BUILD_DEMO_DIR) && defined(KVF_SOURCE_DEMO_DIR)
    // Here catalog and reports come from the build tree, but orders and selections come from the
    // source tree.
    candidates.push_back({KVF_BUILD_DEMO_DIR "/catalog", KVF_BUILD_DEMO_DIR "/reports",
                          KVF_SOURCE_DEMO_DIR "/orders", KVF_SOURCE_DEMO_DIR "/selections"});
#endif
    for (const DemoSource& source : candidates) {
        if (holdsCatalog(source)) {
            return source;
        }
    }
    return std::nullopt;
}

std::string DefaultDemoFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        return std::string(data) + "/korvena/demo";
    }
    const char* home = std::getenv("HOME");
    // With HOME unset, the result is "/.local/share/korvena/demo" at the root.
    return std::string(home != nullptr ? home : "") + "/.local/share/korvena/demo";
}

DemoFolders CreateDemoInstallation(const DemoSource& source, const std::string& target) {
    if (!holdsCatalog(source)) {
        throw KvfError("Демонстрационный каталог не найден в папке " + source.CatalogDir + "!");
    }
    const std::string root = AbsoluteFolder(target);
    const DemoFolders folders{root + "/catalog", root + "/server", root + "/reports", root + "/temp"};
    for (const std::string& folder :
         {folders.CatalogDir, folders.ServerDir + "/Orders", folders.ServerDir + "/Selection",
          folders.ServerDir + "/Registry", folders.ReportDir, folders.TempDir}) {
        makeFolder(folder);
    }
    // A settings file already in the target is kept; only a missing one is copied.
    copyFile(fs::path(source.CatalogDir) / SettingsFileName, fs::path(folders.CatalogDir) / SettingsFileName,
             false);
    copyFile(fs::path(source.CatalogDir) / "catalog.sqlite", fs::path(folders.CatalogDir) / "catalog.sqlite",
             true);
    if (fs::exists(fs::path(source.CatalogDir) / "logo.png")) {
        copyFile(fs::path(source.CatalogDir) / "logo.png", fs::path(folders.CatalogDir) / "logo.png", true);
    }
    copyFolder(source.ReportDir, folders.ReportDir, "", true);
    copyFolder(source.OrdersDir, folders.ServerDir + "/Orders", ".kfo370", false);
    copyFolder(source.SelectionDir, folders.ServerDir + "/Selection", ".kfs370", false);
    return folders;
}

DemoFolders InstallDemo(Registry& registry, const DemoSource& source, const std::string& target) {
    const DemoFolders folders = CreateDemoInstallation(source, target);
    // The name check and the add run under one registry lock, taken only after the files are in
    // place.
    const Registry::Lock lock(registry);
    for (const std::string& name : ConfigurationNames(registry)) {
        if (SameText(name, DemoConfigName)) {
            // An existing demo configuration is left untouched, although its files were just
            // refreshed.
            return folders;
        }
    }
    AddConfiguration(registry, {DemoConfigName, folders.CatalogDir, folders.ServerDir, folders.ReportDir,
                                folders.TempDir, true, {}});
    return folders;
}

} // namespace kvf
