/*
 * Reads the configurations from the subkeys of ConfigurationsKey and lets the user pick one
 * through the Prompter. The chosen configuration fills TkvfPaths with its stored folders and the
 * folders derived from them. Each run gets a temporary folder with a random number as its name,
 * held by a RunFolderLock. StoreLastTempDir records that folder in the registry, so a later start
 * can read it with ReadLastTempDir and remove it with DeleteLastTempDir, but only after its name
 * passes IsRunNumber. Failures are shown through the Prompter and returned as false, not thrown.
 */
#include "config/paths.h"

#include "base/error.h"
#include "base/folders.h"
#include "base/prompter.h"
#include "base/system_error_text.h"
#include "base/text.h"
#include "config/database_url.h"
#include "config/registry.h"
#include "config/run_leftovers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace kvf {

namespace fs = std::filesystem;

namespace {

const char* const lastTempDirValue = "KVFLastTempDir";
// Numbers from 0 to 999999 have at most six digits, which is the length IsRunNumber accepts.
const int runNumberLimit = 1000000;

// An empty folder gives an empty path rather than "/leaf" at the root.
std::string under(const std::string& folder, const char* leaf) {
    return folder.empty() ? std::string() : folder + "/" + leaf;
}

} // namespace

std::string StoredFolder(const std::string& value) {
    std::string folder = Trim(value);
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    return folder;
}

std::vector<std::string> ConfigurationNames(Registry& registry) {
    if (!registry.OpenKey(ConfigurationsKey, false)) {
        return {};
    }
    return registry.GetKeyNames();
}

TkvfConfigurations ReadConfigurations(Registry& registry) {
    TkvfConfigurations list;
    list.Names = ConfigurationNames(registry);
    if (!list.Names.empty()) {
        // DefaultConfig is read from the key ConfigurationNames left open, and only when a
        // configuration exists.
        list.DefaultName = registry.ReadString("DefaultConfig");
    }
    return list;
}

// The comparison is exact: with Names {A,B}, a DefaultName of "B" gives 1 and "b" gives 0. An
// empty list gives -1.
int TkvfConfigurations::PresetIndex() const {
    if (Names.empty()) {
        return -1;
    }
    auto preset = std::find(Names.begin(), Names.end(), DefaultName);
    return preset == Names.end() ? 0 : static_cast<int>(preset - Names.begin());
}

std::string TkvfConfigurations::Preset() const {
    const int index = PresetIndex();
    return index < 0 ? std::string() : Names[static_cast<size_t>(index)];
}

void TkvfPaths::Clear() {
    *this = TkvfPaths();
}

void TkvfPaths::ReadLastTempDir(Registry& registry, Prompter& prompter) {
    // On a registry error the message is shown and LastTempDir stays empty.
    LastTempDir.clear();
    try {
        registry.OpenKey(ConfigurationsKey, true);
        LastTempDir = registry.ReadString(lastTempDirValue);
    } catch (const std::exception& e) {
        prompter.Error(e.what());
    }
}

bool TkvfPaths::DeleteLastTempDir(Prompter& prompter) const {
    std::error_code error;
    // Nothing recorded, or a folder that is already gone, counts as success.
    if (LastTempDir.empty() || !fs::exists(LastTempDir, error)) {
        return true;
    }
    fs::path folder = fs::path(LastTempDir);
    // "/tmp/k/123/" has an empty filename, so the parent "/tmp/k/123" is checked and removed
    // instead.
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    // Only a folder whose name is a run number is removed recursively.
    if (!IsRunNumber(folder.filename().string())) {
        prompter.Error("Папка не похожа на временную папку программы и не удалена\r\n" + LastTempDir);
        return false;
    }
    fs::remove_all(folder, error);
    if (error) {
        prompter.Error(SystemErrorText(error) + "\r\n" + LastTempDir);
        return false;
    }
    return true;
}

bool TkvfPaths::ChooseConfiguration(Registry& registry, Prompter& prompter,
                                    const std::string& defaultTempBase, std::mt19937& random) {
    // Clearing first means a failure leaves no paths from an earlier configuration.
    Clear();
    TkvfConfigurations configurations;
    try {
        configurations = ReadConfigurations(registry);
    } catch (const std::exception& e) {
        prompter.Error(std::string("Ошибка чтения системного реестра!\r\n(") + e.what() + ")");
        return false;
    }
    const std::vector<std::string>& names = configurations.Names;
    if (names.empty()) {
        prompter.Error(
            "В системе не установлены пути доступа к базам данных!\r\nИнсталлируйте заново программу!");
        return false;
    }
    ChoiceList list;
    list.Caption = "Конфигурация";
    list.Message = "Конфигурация";
    list.Columns = {"Конфигурация"};
    for (const std::string& name : names) {
        list.Rows.push_back({name});
    }
    list.Initial = configurations.PresetIndex();
    const int row = prompter.ChooseRow(list);
    // A row outside the list chooses nothing.
    if (row < 0 || row >= static_cast<int>(names.size())) {
        return false;
    }
    return OpenConfiguration(names[static_cast<size_t>(row)], registry, prompter, defaultTempBase, random);
}

bool TkvfPaths::OpenConfiguration(const std::string& name, Registry& registry, Prompter& prompter,
                                  const std::string& defaultTempBase, std::mt19937& random) {
    Clear();
    std::string tempBase;
    try {
        const std::vector<std::string> names = ConfigurationNames(registry);
        auto stored =
            std::find_if(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); });
        // The name is matched without regard to case, and ConfigName takes the registry's
        // spelling.
        if (stored == names.end() || !registry.OpenKey(ConfigurationsKey + "\\" + *stored, false)) {
            prompter.Error("Ошибка открытия конфигурации " + name +
                           "!\r\nУказанная конфигурация не числиться в списке.");
            return false;
        }
        ConfigName = *stored;
        CatalogDir = StoredFolder(registry.ReadString("KVFCatalogDir"));
        ServerDir = StoredFolder(registry.ReadString("KVFServerName"));
        ReportDir = StoredFolder(registry.ReadString("KVFReportDir"));
        tempBase = StoredFolder(registry.ReadString("KVFTempDir"));
        Database = Trim(registry.ReadString(DatabaseValueName));
        SettingsFile = under(CatalogDir, SettingsFileName.c_str());
        OrdersDir = under(ServerDir, "Orders");
        SelectionDir = under(ServerDir, "Selection");
        RecycledDir = under(ServerDir, "Recycled");
        ArchiveDir = under(ServerDir, "Archive");
        RegistryDir = under(ServerDir, "Registry");
        ExportDir = under(ServerDir, "Export");
    } catch (const std::exception& e) {
        std::string message = e.what();
        // A failure partway through leaves no half-filled paths.
        Clear();
        prompter.Error("Ошибка чтения системного реестра!\r\n(" + message + ")");
        return false;
    }
    try {
        // Only the default base is made here, and it is restricted to its owner.
        if (tempBase.empty()) {
            tempBase = defaultTempBase;
            // The user's own folder, which may lie in a folder that all users share.
            std::error_code missing;
            if (!fs::exists(tempBase, missing)) {
                CreateFolders(tempBase);
                fs::permissions(tempBase, fs::perms::owner_all, missing);
            }
        }
        // A number in use belongs to another running copy, whose folder the
        // next start would otherwise delete under it.
        std::uniform_int_distribution<int> number(0, runNumberLimit - 1);
        std::string folder;
        std::error_code error;
        // Draws up to 100 numbers and stops at the first name not on disk. If every draw was
        // taken, the check below throws.
        for (int attempt = 0; attempt < 100 && (folder.empty() || fs::exists(folder, error)); ++attempt) {
            folder = tempBase + "/" + std::to_string(number(random));
        }
        if (fs::exists(folder, error)) {
            throw KvfError("Не удается выбрать новую временную папку в " + tempBase);
        }
        CreateFolders(folder);
        // The lock lives as long as a TkvfPaths copy holds the shared pointer.
        TempDirLock = std::make_shared<RunFolderLock>(folder);
        TempDir = folder;
        LastTempDir = folder;
        return true;
    } catch (const KvfError& e) {
        Clear();
        prompter.Error(e.what());
        return false;
    }
}

void TkvfPaths::StoreLastTempDir(Registry& registry, Prompter& prompter) const {
    try {
        registry.OpenKey(ConfigurationsKey, true);
        // Records this run's folder, which the next start deletes through DeleteLastTempDir.
        registry.WriteString(lastTempDirValue, TempDir);
    } catch (const std::exception& e) {
        prompter.Error(e.what());
    }
}

bool IsRunNumber(const std::string& name) {
    // One to six ASCII digits: "042" passes, while "1234567" and "12a" fail.
    return !name.empty() && name.size() <= 6 &&
           std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string DefaultTempBase() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // Uses XDG_RUNTIME_DIR when it is set and is a folder, and otherwise the system temporary
    // folder. The result looks like "/run/user/1000/korvena-<user>", with the user id standing in
    // when USER is unset.
    const fs::path base = runtime != nullptr && *runtime != '\0' && fs::is_directory(runtime, error)
                              ? fs::path(runtime)
                              : fs::temp_directory_path(error);
    const char* user = std::getenv("USER");
    const std::string name = user != nullptr && *user != '\0' ? user : std::to_string(::getuid());
    return (base / ("korvena-" + name)).string();
}

} // namespace kvf
