// Eight `kvf` programs change the per-user registry file or the settings file
// at the same moment, twenty rounds: every change is there afterwards, once.

#include "config/ini_file.h"
#include "config/paths.h"
#include "config/registry.h"
#include "kvf_at_once.h"
#include "registry_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kvf::cli {
namespace {

constexpr int kRounds = 20;
constexpr int kWriters = 8;

class SeatsConfigTest : public ::testing::Test {
protected:
    std::vector<KvfRun> runAtOnce(const std::vector<std::vector<std::string>>& commands) {
        std::vector<KvfRun> runs = RunKvfAtOnce(commands, inst.home.Root());
        for (const KvfRun& r : runs)
            EXPECT_EQ(0, r.status) << r.err;
        return runs;
    }

    RegistryInstall inst;
};

TEST_F(SeatsConfigTest, ConfigurationsAddedAtOnceAreAllKept) {
    std::vector<std::string> added{"Демо"};
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::vector<std::string>> commands;
        for (int writer = 0; writer < kWriters; ++writer) {
            const std::string name = "Место " + std::to_string(round) + "-" + std::to_string(writer);
            added.push_back(name);
            commands.push_back({"config", "add", name, "--catalog", inst.home.Path("cat"), "--server",
                                inst.home.Path("srv"), "--reports", inst.home.Path("rep")});
        }
        runAtOnce(commands);
        Registry registry(Registry::DefaultFileName());
        std::vector<std::string> names = ConfigurationNames(registry);
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = added;
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(expected, names);
    }
}

TEST_F(SeatsConfigTest, SettingsSetAtOnceKeepEveryValue) {
    // Six values of the settings file, which has none of them at first, and
    // two of the registry file.
    const struct {
        const char* section;
        const char* key;
    } settings[kWriters] = {{"Firm", "Name"},
                            {"Firm", "Address"},
                            {"Firm", "Phone1"},
                            {"Firm", "Phone2"},
                            {"Firm", "Fax"},
                            {"Firm", "EMail"},
                            {"Registry", "TechnologDesignFormW"},
                            {"Registry", "TechnologDesignFormH"}};
    const auto value = [](int round, int writer) { return std::to_string(1000 + round * 10 + writer); };
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::vector<std::string>> commands;
        for (int writer = 0; writer < kWriters; ++writer)
            commands.push_back(
                {"settings", "set", settings[writer].section, settings[writer].key, value(round, writer)});
        runAtOnce(commands);
        const IniFile ini(inst.home.Path("cat/KVFurniture.ini"));
        Registry registry(Registry::DefaultFileName());
        ASSERT_TRUE(registry.OpenKey(SettingsKey, false));
        for (int writer = 0; writer < kWriters; ++writer) {
            const auto& s = settings[writer];
            SCOPED_TRACE(s.key);
            const std::string stored = std::string_view(s.section) == "Registry"
                                           ? std::to_string(registry.ReadInteger(s.key))
                                           : ini.ReadString(s.section, s.key, "(none)");
            ASSERT_EQ(value(round, writer), stored);
        }
    }
    EXPECT_EQ("1", IniFile(inst.home.Path("cat/KVFurniture.ini")).ReadString("Money", "CurCurrency", ""));
}

} // namespace
} // namespace kvf::cli
