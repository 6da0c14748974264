/*
 * Sets up a throw-away installation under a QTemporaryDir and undoes its change to the environment
 * afterwards. The constructor saves the registry environment variable, points it at the
 * installation's own registry file and makes the configuration folders. The destructor puts the
 * saved value back, or unsets the variable when it had none. AddConfiguration writes a
 * configuration key naming those folders, WriteIni puts the settings file into the catalog folder,
 * and FillCatalog or CopyDemoCatalog gives the catalog folder a database. SetDemoDefaults is a
 * free helper that writes fixed defaults into a TkvfSetup.
 */
#include "installation.h"

#include "base/scripted_prompter.h"
#include "catalog/tdm.h"
#include "config/paths.h"
#include "config/setup.h"
#include "support/catalog_builder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <filesystem>

namespace kvf::test {

// root_ can be built from dir_ here because dir_ is declared before root_ in the class.
Installation::Installation() : root_(dir_.path().toStdString()) {
    // The old value is kept only when the variable is set, so the destructor can tell an unset
    // variable from an empty one and restore either.
    if (qEnvironmentVariableIsSet("KORVENA_REGISTRY")) {
        savedRegistry_ = qgetenv("KORVENA_REGISTRY");
    }
    qputenv("KORVENA_REGISTRY", QByteArray::fromStdString(RegistryFile()));
    // mkpath makes missing parents, so the order of this list does not matter. "temp" is the
    // folder AddConfiguration records, and "exe" backs Exe().
    for (const char* folder : {"catalog", "server", "server/Registry", "reports", "temp", "exe"}) {
        QDir().mkpath(QString::fromStdString(root_ + "/" + folder));
    }
}

Installation::~Installation() {
    if (savedRegistry_) {
        qputenv("KORVENA_REGISTRY", *savedRegistry_);
    } else {
        qunsetenv("KORVENA_REGISTRY");
    }
}

void Installation::AddConfiguration(const std::string& name, bool isDefault) {
    // The registry file is opened afresh on each call. The key path joins ConfigurationsKey and
    // the name with a backslash, so the default name gives ConfigurationsKey\Демо.
    Registry registry(RegistryFile());
    registry.OpenKey(ConfigurationsKey + "\\" + name, true);
    registry.WriteString("KVFCatalogDir", Catalog());
    registry.WriteString("KVFServerName", Server());
    registry.WriteString("KVFReportDir", Reports());
    registry.WriteString("KVFTempDir", root_ + "/temp");
    // DefaultConfig lives on the parent key, so a later call with isDefault replaces the earlier
    // default.
    if (isDefault) {
        registry.OpenKey(ConfigurationsKey, true);
        registry.WriteString("DefaultConfig", name);
    }
}

void Installation::WriteIni(const std::string& text) {
    QFile file(QString::fromStdString(Catalog() + "/KVFurniture.ini"));
    // On failure, ASSERT_TRUE in a void helper returns from WriteIni only; the calling test goes
    // on but is already marked failed.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

void Installation::FillCatalog() {
    ScriptedPrompter quiet;
    TDM dm;
    // These are the same three folders AddConfiguration records, so the fixture and the program
    // open the same files.
    ASSERT_TRUE(dm.OpenDatabases({Catalog(), Server() + "/Registry", Reports()}, quiet));
    ASSERT_TRUE(OpenDataSet(dm.T_Currency, quiet));
    ASSERT_TRUE(OpenDataSet(dm.T_PriceGrp, quiet));
    ASSERT_TRUE(OpenDataSet(dm.T_Catalog, quiet));
    CatalogBuilder::Row(dm.T_Currency, {{"ID", 1}, {"Name", "руб"}, {"Value", 1.0}, {"Dec", 2}});
    CatalogBuilder::Row(dm.T_Currency, {{"ID", 2}, {"Name", "EUR"}, {"Value", 95.5}, {"Dec", 2}});
    CatalogBuilder::Row(dm.T_PriceGrp, {{"GroupID", 1}, {"Name", "Розница"}, {"Reduce_1", 10.0}});
    CatalogBuilder::Row(dm.T_PriceGrp, {{"GroupID", 2}, {"Name", "Опт"}, {"Reduce_1", -5.0}});
    // Article A1 refers to currency 2 and price group 1, which the catalog browser tests expect to
    // see as EUR and Розница.
    CatalogBuilder::Row(dm.T_Catalog, {{"ID", "A1"},
                                       {"Article", "ПЕТЛЯ-1"},
                                       {"Name", "Петля верхняя"},
                                       {"Currency", 2},
                                       {"PriceGrp", 1},
                                       {"Price", 12.5}});
    // The helper's own TDM is closed before returning, so a test can open the same files with a
    // TDM of its own.
    dm.CloseDatabases();
}

void Installation::CopyDemoCatalog(const std::string& folder) {
    // An empty folder means the installation's catalog folder.
    const std::string target = folder.empty() ? Catalog() : folder;
    std::filesystem::create_directories(target);
    // With the default options, copy_file throws filesystem_error when the target file already
    // exists.
    std::filesystem::copy_file(std::string(KVF_DEMO_CATALOG_DIR) + "/catalog.sqlite",
                               target + "/catalog.sqlite");
}

void SetDemoDefaults(TkvfSetup& setup) {
    setup.DefFurnSys = "1205";
    setup.DefProfSys = "K9";
    setup.DefMaterial = 1;
    setup.DefFalzType = 101;
    setup.DefDornType = 215;
    setup.DefStulpFalzType = 302;
    setup.DefFlugelType = 401;
    setup.DefProfWidth = 70;
    setup.DefProfThickness = 70;
}

} // namespace kvf::test
