/*
 * Tests demo installation and new-configuration creation inside a temporary home. A source folder
 * in the installed layout is copied into a demo folder, with its order and selection files placed
 * under server/Orders and server/Selection. A configuration that points at those folders is then
 * written into a file-backed registry. Installing again must keep the user's edits and an existing
 * default while still taking a newer catalog. The source is looked up in the KORVENA_DEMO_DIR
 * environment variable first, then in share/korvena/demo beside the program's bin folder.
 */
#include "config/demo_installation.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "config/new_configuration.h"
#include "config/paths.h"
#include "config/registry.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kvf {
namespace {

namespace fs = std::filesystem;
using test::TempHome;

// A small demo source in the installed layout: catalog/, reports/, orders/, selections/.
void writeSource(const std::string& folder) {
    // The source has lower-case folder names; the installed copy renames orders and selections
    // under server/.
    for (const char* sub : {"catalog", "reports", "orders", "selections"}) {
        fs::create_directories(folder + "/" + sub);
    }
    WriteFileAtomic(folder + "/catalog/catalog.sqlite", "catalog v1");
    WriteFileAtomic(folder + "/catalog/KVFurniture.ini", "[Firm]\r\nName=Demo\r\n");
    WriteFileAtomic(folder + "/catalog/logo.png", "logo");
    WriteFileAtomic(folder + "/reports/reports.sqlite", "reports");
    WriteFileAtomic(folder + "/reports/invoice.kfr", "template");
    WriteFileAtomic(folder + "/orders/flat.kfo370", "order");
    // This file sits in orders/ but is not an order, so it shows that only order files reach
    // server/Orders.
    WriteFileAtomic(folder + "/orders/README.md", "not an order");
    WriteFileAtomic(folder + "/selections/mixed.kfs370", "selection");
}

TEST(FirstStartDemoInstallationTest, MakesTheFoldersAndRegistersTheDefaultConfigurationOnce) {
    TempHome home;
    writeSource(home.Path("source"));
    Registry registry(home.RegistryFile());
    // InstallDemo copies the files and registers the configuration in one call; the folders it
    // returns are compared with the registry values further down.
    const DemoFolders folders =
        InstallDemo(registry, DemoSource::InFolder(home.Path("source")), home.Path("demo"));

    struct Expected {
        const char* file;
        const char* bytes;
    };
    // Each file is compared byte for byte, so line endings in the settings file must survive the
    // copy unchanged.
    for (const Expected& e :
         {Expected{"catalog/catalog.sqlite", "catalog v1"},
          Expected{"catalog/KVFurniture.ini", "[Firm]\r\nName=Demo\r\n"},
          Expected{"catalog/logo.png", "logo"}, Expected{"reports/invoice.kfr", "template"},
          Expected{"server/Orders/flat.kfo370", "order"},
          Expected{"server/Selection/mixed.kfs370", "selection"}}) {
        SCOPED_TRACE(e.file);
        EXPECT_EQ(e.bytes, ReadFileBytes(home.Path("demo/") + e.file));
    }
    EXPECT_FALSE(fs::exists(home.Path("demo/server/Orders/README.md")));
    // Registry and temp exist in the installed tree even though the source has neither, so the
    // install creates them.
    EXPECT_TRUE(fs::is_directory(home.Path("demo/server/Registry")));
    EXPECT_TRUE(fs::is_directory(home.Path("demo/temp")));

    const TkvfConfigurations configurations = ReadConfigurations(registry);
    // One install gives exactly one configuration, and that configuration is also the default.
    EXPECT_EQ(std::vector<std::string>{DemoConfigName}, configurations.Names);
    EXPECT_EQ(DemoConfigName, configurations.DefaultName);
    ASSERT_TRUE(registry.OpenKey(ConfigurationsKey + "\\" + DemoConfigName, false));
    // The catalog folder stored in the registry must equal the one InstallDemo returned, not just
    // some path to the same place.
    EXPECT_EQ(folders.CatalogDir, registry.ReadString("KVFCatalogDir"));
    EXPECT_EQ(home.Path("demo/server"), registry.ReadString("KVFServerName"));
    EXPECT_EQ(home.Path("demo/reports"), registry.ReadString("KVFReportDir"));
    EXPECT_EQ(home.Path("demo/temp"), registry.ReadString("KVFTempDir"));

    // Another default chosen by the user stays when the demo is installed again.
    AddConfiguration(registry, {"Сеть", home.Root(), home.Root(), home.Root(), {}, true, {}});
    // Installing a second time on the same registry must neither add a second demo entry nor take
    // over the default, so the list holds two names.
    InstallDemo(registry, DemoSource::InFolder(home.Path("source")), home.Path("demo"));
    EXPECT_EQ("Сеть", ReadConfigurations(registry).DefaultName);
    EXPECT_EQ(2u, ReadConfigurations(registry).Names.size());
}

TEST(FirstStartDemoInstallationTest, AgainKeepsTheUsersFilesAndTakesANewerCatalog) {
    TempHome home;
    writeSource(home.Path("source"));
    const DemoSource source = DemoSource::InFolder(home.Path("source"));
    CreateDemoInstallation(source, home.Path("demo"));
    WriteFileAtomic(home.Path("demo/server/Orders/flat.kfo370"), "the user's order");
    WriteFileAtomic(home.Path("demo/catalog/KVFurniture.ini"), "[Firm]\r\nName=Mine\r\n");
    // The installed catalog is dated an hour back so the source copy rewritten just below is newer
    // by timestamp, even on a coarse file clock.
    const auto past = fs::last_write_time(home.Path("demo/catalog/catalog.sqlite")) - std::chrono::hours(1);
    fs::last_write_time(home.Path("demo/catalog/catalog.sqlite"), past);
    WriteFileAtomic(home.Path("source/catalog/catalog.sqlite"), "catalog v2");

    // The order and the settings file were edited by the user and must stay; only the catalog, now
    // older than the source, is replaced.
    CreateDemoInstallation(source, home.Path("demo"));
    EXPECT_EQ("the user's order", ReadFileBytes(home.Path("demo/server/Orders/flat.kfo370")));
    EXPECT_EQ("[Firm]\r\nName=Mine\r\n", ReadFileBytes(home.Path("demo/catalog/KVFurniture.ini")));
    EXPECT_EQ("catalog v2", ReadFileBytes(home.Path("demo/catalog/catalog.sqlite")));
    // No temporary file from an atomic write may be left anywhere in the demo tree after the
    // second install.
    for (const auto& entry : fs::recursive_directory_iterator(home.Path("demo"))) {
        EXPECT_FALSE(IsTemporaryFileName(entry.path().filename().string())) << entry.path();
    }
}

TEST(FirstStartDemoInstallationTest, SourceIsLookedUpOverrideFirstThenNextToTheProgram) {
    TempHome home;
    writeSource(home.Path("override"));
    // The same layout sits under prefix/share/korvena/demo, which is found by going from
    // prefix/bin.
    writeSource(home.Path("prefix/share/korvena/demo"));
    fs::create_directories(home.Path("prefix/bin"));
    struct Case {
        const char* name;
        const char* overrideFolder;
        std::string expectedCatalog;
    };
    for (const Case& c : {Case{"override", "override", home.Path("override/catalog")},
                          Case{"installed", nullptr, home.Path("prefix/share/korvena/demo/catalog")}}) {
        SCOPED_TRACE(c.name);
        // The override case sets the variable; the installed case clears it so the lookup falls
        // through to the share folder.
        if (c.overrideFolder != nullptr) {
            setenv("KORVENA_DEMO_DIR", home.Path(c.overrideFolder).c_str(), 1);
        } else {
            unsetenv("KORVENA_DEMO_DIR");
        }
        const std::optional<DemoSource> source = FindDemoSource(home.Path("prefix/bin"));
        ASSERT_TRUE(source.has_value());
        EXPECT_EQ(c.expectedCatalog, source->CatalogDir);
    }
    // The variable is cleared so it does not leak into later tests in the same process.
    unsetenv("KORVENA_DEMO_DIR");
    // A source folder with none of the layout throws KvfError, and the demo folder must not exist
    // afterwards, so nothing is created before the check fails.
    EXPECT_THROW(CreateDemoInstallation(DemoSource::InFolder(home.Path("nothing")), home.Path("demo")),
                 KvfError);
    EXPECT_FALSE(fs::exists(home.Path("demo")));
}

TEST(FirstStartNewConfigurationTest, MakesTheMissingFoldersAndAnEmptySettingsFile) {
    TempHome home;
    fs::create_directories(home.Path("catalog"));
    Registry registry(home.RegistryFile());
    struct Case {
        const char* name;
        NewConfiguration configuration;
        const char* error; // empty: created
    };
    // The cases share one registry and run in order, so the two failing ones must register
    // nothing, or the name list checked after the loop would be wrong.
    const Case cases[] = {
        {"no catalog folder",
         {"Офис", home.Path("missing"), home.Path("server"), home.Path("reports"), {}, true, {}},
         "Папка каталога"},
        {"a name with a backslash",
         {"Офис\\1", home.Path("catalog"), home.Path("server"), home.Path("reports"), {}, true, {}},
         "Имя конфигурации"},
        {"created",
         {"Офис", home.Path("catalog/"), home.Path("server"), home.Path("reports"), {}, true, {}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty error text marks the case that must succeed.
        if (*c.error != '\0') {
            try {
                CreateConfiguration(registry, c.configuration);
                ADD_FAILURE() << "no error";
            } catch (const KvfError& e) {
                // A find result of 0 means the message begins with the expected prefix; any detail
                // after it is not checked.
                EXPECT_EQ(0u, std::string(e.what()).find(c.error)) << e.what();
            }
            continue;
        }
        EXPECT_EQ("Офис", CreateConfiguration(registry, c.configuration));
    }
    EXPECT_TRUE(fs::is_directory(home.Path("server")));
    EXPECT_TRUE(fs::is_directory(home.Path("reports")));
    // An empty settings file is created in the catalog folder when none is there.
    EXPECT_EQ("", ReadFileBytes(home.Path("catalog/KVFurniture.ini")));
    EXPECT_EQ(std::vector<std::string>{"Офис"}, ReadConfigurations(registry).Names);
    ASSERT_TRUE(registry.OpenKey(ConfigurationsKey + "\\Офис", false));
    EXPECT_EQ(home.Path("catalog"), registry.ReadString("KVFCatalogDir"));

    // A settings file that is there is never touched.
    WriteFileAtomic(home.Path("catalog/KVFurniture.ini"), "[Firm]\r\nName=X\r\n");
    // The name differs from the existing one only in case, and the name list afterwards still
    // holds just that one entry.
    CreateConfiguration(
        registry, {"офис", home.Path("catalog"), home.Path("server"), home.Path("reports"), {}, false, {}});
    EXPECT_EQ("[Firm]\r\nName=X\r\n", ReadFileBytes(home.Path("catalog/KVFurniture.ini")));
    EXPECT_EQ(std::vector<std::string>{"Офис"}, ReadConfigurations(registry).Names);
}

} // namespace
} // namespace kvf
