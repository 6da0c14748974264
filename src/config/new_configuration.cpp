/*
 * Makes a database configuration. CreateConfiguration checks the database URL and the catalog
 * folder, makes the server and report folders and, when missing, the settings file, then calls
 * AddConfiguration. AddConfiguration writes the configuration's registry key with absolute folders
 * under the Registry lock, reusing a name that differs only in letter case.
 */
#include "config/new_configuration.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/text.h"
#include "config/database_url.h"
#include "config/paths.h"
#include "config/registry.h"

#include <filesystem>
#include <system_error>

namespace kvf {

namespace fs = std::filesystem;

// "data/./cat/" relative to "/home/u" gives "/home/u/data/cat". lexically_normal keeps a trailing
// separator, hence the loop. The root "/" keeps its single character.
std::string AbsoluteFolder(const std::string& folder) {
    std::string path = fs::absolute(fs::path(folder)).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

std::string AddConfiguration(Registry& registry, const NewConfiguration& configuration) {
    const std::string& name = configuration.Name;
    // "\" separates registry key names, so such a name would make nested keys.
    if (name.empty() || name.find('\\') != std::string::npos) {
        throw KvfError("Имя конфигурации не должно быть пустым и не должно содержать \"\\\"!");
    }
    // The URL is checked before the lock and before any value is written.
    const std::string database = CheckedDatabaseUrl(configuration.Database);
    // Another program adding the same name in another letter case meanwhile gets one key with it.
    const Registry::Lock lock(registry);
    std::string stored = name;
    // With several names differing only in case, the last match is used. For example, "DEMO" is
    // stored under an existing "Demo".
    for (const std::string& existing : ConfigurationNames(registry)) {
        if (SameText(existing, name)) {
            stored = existing;
        }
    }
    registry.OpenKey(ConfigurationsKey + "\\" + stored, true);
    registry.WriteString("KVFCatalogDir", AbsoluteFolder(configuration.CatalogDir));
    registry.WriteString("KVFServerName", AbsoluteFolder(configuration.ServerDir));
    registry.WriteString("KVFReportDir", AbsoluteFolder(configuration.ReportDir));
    // An empty temporary folder stays empty, so opening the configuration falls back to the
    // default temporary base.
    registry.WriteString("KVFTempDir", configuration.TempDir.empty() ? std::string()
                                                                     : AbsoluteFolder(configuration.TempDir));
    // An empty URL removes a value left by an earlier entry of the same name.
    if (database.empty()) {
        registry.DeleteValue(DatabaseValueName);
    } else {
        registry.WriteString(DatabaseValueName, database);
    }
    if (configuration.MakeDefault) {
        // "DefaultConfig" lives on the parent key and holds the name as stored.
        registry.OpenKey(ConfigurationsKey, true);
        registry.WriteString("DefaultConfig", stored);
    }
    return stored;
}

namespace {

// The error code is ignored and is_directory decides. An existing folder passes, while a file at
// that path fails.
void makeFolder(const std::string& folder, const char* what) {
    if (folder.empty()) {
        throw KvfError(std::string("Не указана ") + what + "!");
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder)) {
        throw KvfError(std::string("Не удалось создать ") + what + " " + folder + "!");
    }
}

} // namespace

std::string CreateConfiguration(Registry& registry, const NewConfiguration& configuration) {
    // Refused before any folder is made.
    CheckedDatabaseUrl(configuration.Database);
    // The catalog folder is never created, only checked.
    if (configuration.CatalogDir.empty() || !fs::is_directory(configuration.CatalogDir)) {
        throw KvfError("Папка каталога " + configuration.CatalogDir + " не найдена!");
    }
    makeFolder(configuration.ServerDir, "папка сервера");
    makeFolder(configuration.ReportDir, "папка отчётов");
    // AbsoluteFolder puts the settings file in the same folder the registry will record.
    const std::string settingsFile = AbsoluteFolder(configuration.CatalogDir) + "/" + SettingsFileName;
    // Made only when missing: settings another program wrote a moment ago are never replaced.
    CreateFileAtomic(settingsFile, "");
    return AddConfiguration(registry, configuration);
}

} // namespace kvf
