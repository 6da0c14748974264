// kvf config: the database configurations in the per-user registry.
//   kvf config add NAME --catalog DIR --server DIR --reports DIR [--temp DIR] [--database URL] [--default]
//   kvf config list        one name a line: "* NAME" for the default, "  NAME" for the others,
//                          followed by two blanks and the database URL when it names one
//   kvf config show NAME   the configuration's values, "VALUE: text" a line
// kvf settings: the settings object as the program builds it at start-up.
//   kvf settings dump [--config NAME]     (the FTP password masked as "********")
//   kvf settings set SECTION KEY VALUE [--config NAME]
//
// Both settings commands choose the configuration (NAME, else the default one,
// else the first), read the settings file and the registry and make the
// working folders exactly as the program's start-up does. Unlike a run of the
// program they leave no temporary folder behind: the run's temporary folder is
// removed again, "KVFLastTempDir" is neither read for deletion nor written, so
// the folder a desktop run left for its next start stays where it is.

#include "base/error.h"
#include "base/text.h"
#include "cli/args.h"
#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "cli/settings_run.h"
#include "config/database_url.h"
#include "config/new_configuration.h"
#include "config/paths.h"
#include "config/registry.h"
#include "config/setup.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

namespace kvf::cli {

namespace {

std::string requiredOption(const Args& args, const char* name) {
    std::optional<std::string> value = args.Option(name);
    if (!value || value->empty()) {
        throw UsageError{std::string("--") + name + " DIR is required"};
    }
    return *value;
}

int configAdd(const std::vector<std::string>& words, std::ostream& out) {
    const Args args(words, {"default"});
    const std::string& name = args.At(0, "configuration name");
    if (name.empty() || name.find('\\') != std::string::npos) {
        throw UsageError{"a configuration name must not be empty nor contain \"\\\""};
    }
    const std::optional<std::string> temp = args.Option("temp");
    Registry registry(Registry::DefaultFileName());
    AddConfiguration(registry, {name, requiredOption(args, "catalog"), requiredOption(args, "server"),
                                requiredOption(args, "reports"), temp.value_or(std::string()),
                                args.Switch("default"), args.Option("database").value_or(std::string())});
    if (!temp || temp->empty()) {
        out << "KVFTempDir is empty: the temporary folders go into " << DefaultTempBase() << "\n";
    }
    return 0;
}

int configList(const std::vector<std::string>& words, std::ostream& out) {
    const Args args(words, {});
    if (!args.Positional().empty()) {
        throw UsageError{"kvf config list takes no arguments"};
    }
    Registry registry(Registry::DefaultFileName());
    const TkvfConfigurations configurations = ReadConfigurations(registry);
    for (const std::string& name : configurations.Names) {
        registry.OpenKey(ConfigurationsKey + "\\" + name, false);
        const std::string database = registry.ReadString(DatabaseValueName);
        out << (name == configurations.DefaultName ? "* " : "  ") << name
            << (database.empty() ? "" : "  " + database) << "\n";
    }
    return 0;
}

int configShow(const std::vector<std::string>& words, std::ostream& out) {
    const Args args(words, {});
    const std::string& name = args.At(0, "configuration name");
    Registry registry(Registry::DefaultFileName());
    const std::vector<std::string> names = ConfigurationNames(registry);
    const auto stored =
        std::find_if(names.begin(), names.end(), [&](const std::string& n) { return SameText(n, name); });
    if (stored == names.end()) {
        throw KvfError("Конфигурация " + name + " не найдена!");
    }
    registry.OpenKey(ConfigurationsKey + "\\" + *stored, false);
    out << "Name: " << *stored << "\n";
    for (const std::string& value :
         {std::string("KVFCatalogDir"), std::string("KVFServerName"), std::string("KVFReportDir"),
          std::string("KVFTempDir"), DatabaseValueName}) {
        out << value << ": " << registry.ReadString(value) << "\n";
    }
    return 0;
}

// A password is shown only as set or not, never in clear.
bool isSecret(const SettingInfo& info) {
    return SameText(info.Key, "ftpPassword");
}

nlohmann::ordered_json settingsJson(TkvfSetup& setup) {
    nlohmann::ordered_json sections = nlohmann::ordered_json::object();
    for (const SettingInfo& info : SettingsTable()) {
        nlohmann::ordered_json value;
        std::visit([&](auto* member) { value = *member; }, info.Ref(setup));
        if (isSecret(info) && !value.get<std::string>().empty()) {
            value = "********";
        }
        if (std::string_view(info.Section) == "PriceGroupNames") {
            sections[info.Section].push_back(value);
        } else {
            sections[info.Section][info.Key] = value;
        }
    }
    return sections;
}

int settingsDump(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Args args(words, {});
    if (!args.Positional().empty()) {
        throw UsageError{"kvf settings dump takes no arguments"};
    }
    SettingsRun run(err);
    if (!run.Start(args)) {
        return 1;
    }
    const TkvfPaths& paths = run.paths;
    nlohmann::ordered_json json;
    json["Loaded"] = run.setup->Loaded;
    json["Paths"] = {
        {"ConfigName", paths.ConfigName},     {"CatalogDir", paths.CatalogDir},
        {"SettingsFile", paths.SettingsFile}, {"ServerDir", paths.ServerDir},
        {"OrdersDir", paths.OrdersDir},       {"SelectionDir", paths.SelectionDir},
        {"RecycledDir", paths.RecycledDir},   {"ArchiveDir", paths.ArchiveDir},
        {"RegistryDir", paths.RegistryDir},   {"ExportDir", paths.ExportDir},
        {"ReportDir", paths.ReportDir},       {"Database", paths.Database},
        {"TempDir", paths.TempDir},           {"LastTempDir", run.lastTempDir},
    };
    json["Settings"] = settingsJson(*run.setup);
    out << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
    return run.prompter.errors == 0 ? 0 : 1;
}

int settingsSet(const std::vector<std::string>& words, std::ostream& err) {
    const Args args(words, {});
    if (args.Positional().size() != 3) {
        throw UsageError{"kvf settings set wants SECTION KEY VALUE"};
    }
    const std::string& section = args.At(0, "SECTION");
    const std::string& key = args.At(1, "KEY");
    const SettingInfo* info = FindSetting(section, key);
    if (info == nullptr) {
        throw UsageError{"no setting " + section + "/" + key};
    }
    if (!info->Written) {
        err << "kvf settings: " << info->Section << "/" << info->Key
            << " is not written back by the program; edit the settings file instead\n";
        return 1;
    }
    SettingsRun run(err);
    if (!run.Start(args)) {
        return 1;
    }
    const std::string& value = args.At(2, "VALUE");
    if (const std::string refused = NonAnsiMessage(value); !refused.empty()) {
        throw KvfError(refused);
    }
    AssignSetting(*run.setup, *info, value);
    // What reading the settings reported about other keys is shown, but only
    // a failure to store this value fails the command.
    const int errorsBefore = run.prompter.errors;
    run.setup->Store(run.registry, run.prompter);
    return run.prompter.errors == errorsBefore ? 0 : 1;
}

} // namespace

int RunConfig(const std::vector<std::string>& words, std::ostream& out, std::ostream&) {
    if (words.empty()) {
        throw UsageError{"add, list or show?"};
    }
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (words[0] == "add") {
        return configAdd(rest, out);
    }
    if (words[0] == "list") {
        return configList(rest, out);
    }
    if (words[0] == "show") {
        return configShow(rest, out);
    }
    throw UsageError{"unknown sub-command \"" + words[0] + "\""};
}

int RunSettings(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (words.empty()) {
        throw UsageError{"dump or set?"};
    }
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (words[0] == "dump") {
        return settingsDump(rest, out, err);
    }
    if (words[0] == "set") {
        return settingsSet(rest, err);
    }
    throw UsageError{"unknown sub-command \"" + words[0] + "\""};
}

} // namespace kvf::cli
