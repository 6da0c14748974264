/*
 * Creates the installation under a QTemporaryDir in the constructor and points KORVENA_REGISTRY at
 * a file inside it, so code under test reads and writes that registry file. The path helpers only
 * join folder names onto the root. AddConfiguration, WriteIni and FillCatalog are separate steps
 * that a test calls as it needs them; FillCatalog writes through a data module opened over the
 * catalog, server Registry and reports folders.
 */
#pragma once
// A throw-away installation for the window tests: its own registry file, a
// configuration "Демо" with catalog, server, report and temporary folders,
// the settings file, and a catalog database with a few rows.

#include "../qt/modal_helper.h"
#include "base/scripted_prompter.h"
#include "catalog/tdm.h"
#include "config/paths.h"
#include "config/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace kvf::test {

class Installation {
public:
    Installation() {
        root_ = dir_.path().toStdString();
        registryFile_ = root_ + "/registry.reg";
        // qputenv sets the variable for the whole process, and nothing here restores it, so a
        // later Installation simply overwrites it.
        qputenv("KORVENA_REGISTRY", QByteArray::fromStdString(registryFile_));
        // Creates every folder the path helpers return, plus temp for the configuration and
        // server/Registry, which FillCatalog opens as a database folder.
        for (const char* folder : {"catalog", "server", "server/Registry", "reports", "temp", "exe"}) {
            QDir().mkpath(QString::fromStdString(root_ + "/" + folder));
        }
    }

    const std::string& Root() const { return root_; }
    std::string Catalog() const { return root_ + "/catalog"; }
    std::string Server() const { return root_ + "/server"; }
    std::string Reports() const { return root_ + "/reports"; }
    std::string Exe() const { return root_ + "/exe"; }
    std::string RegistryFile() const { return registryFile_; }

    // Registers the configuration "Демо" (and makes it the default one when asked).
    void AddConfiguration(const std::string& name = "Демо", bool isDefault = true) {
        Registry registry(registryFile_);
        // Each configuration is a subkey named after it under ConfigurationsKey, joined with a
        // backslash, and holds the four folder values written below.
        registry.OpenKey(ConfigurationsKey + "\\" + name, true);
        registry.WriteString("KVFCatalogDir", Catalog());
        registry.WriteString("KVFServerName", Server());
        registry.WriteString("KVFReportDir", Reports());
        registry.WriteString("KVFTempDir", root_ + "/temp");
        if (isDefault) {
            // DefaultConfig sits on the parent key, so the parent is reopened before writing it; a
            // later call with another name and isDefault true moves the default to that name.
            registry.OpenKey(ConfigurationsKey, true);
            registry.WriteString("DefaultConfig", name);
        }
    }

    void WriteIni(const std::string& text = "[Firm]\r\nName=Demo\r\n") {
        QFile file(QString::fromStdString(Catalog() + "/KVFurniture.ini"));
        // ASSERT_TRUE can only be used in a function returning void, and a failed open ends this
        // helper, not the calling test body.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    // The catalog database with two currencies and two price groups.
    void FillCatalog() {
        ScriptedPrompter quiet;
        TDM dm;
        // A failure in any open stops the helper before any rows are added.
        ASSERT_TRUE(dm.OpenDatabases({Catalog(), Server() + "/Registry", Reports()}, quiet));
        ASSERT_TRUE(OpenDataSet(dm.T_Currency, quiet));
        ASSERT_TRUE(OpenDataSet(dm.T_PriceGrp, quiet));
        ASSERT_TRUE(OpenDataSet(dm.T_Catalog, quiet));
        // Each row is appended, filled field by field and posted; values are spelled as
        // int64_t{...} and std::string(...) so each field gets exactly that Value type.
        auto add = [](Table& table, std::vector<std::pair<const char*, Value>> values) {
            table.Append();
            for (auto& [field, value] : values) {
                table.SetValue(field, value);
            }
            table.Post();
        };
        add(dm.T_Currency,
            {{"ID", int64_t{1}}, {"Name", std::string("руб")}, {"Value", 1.0}, {"Dec", int64_t{2}}});
        add(dm.T_Currency,
            {{"ID", int64_t{2}}, {"Name", std::string("EUR")}, {"Value", 95.5}, {"Dec", int64_t{2}}});
        add(dm.T_PriceGrp, {{"GroupID", int64_t{1}}, {"Name", std::string("Розница")}, {"Reduce_1", 10.0}});
        add(dm.T_PriceGrp, {{"GroupID", int64_t{2}}, {"Name", std::string("Опт")}, {"Reduce_1", -5.0}});
        // The catalog row refers by ID to currency 2 (Value 95.5) and price group 1 (Reduce_1
        // 10.0) added above.
        add(dm.T_Catalog, {{"ID", std::string("A1")},
                           {"Article", std::string("ПЕТЛЯ-1")},
                           {"Name", std::string("Петля верхняя")},
                           {"Currency", int64_t{2}},
                           {"PriceGrp", int64_t{1}},
                           {"Price", 12.5}});
        dm.CloseDatabases();
    }

    // Returns a new Registry over the same file, so tests can read back what AddConfiguration
    // wrote.
    Registry OpenRegistry() const { return Registry(registryFile_); }

private:
    // Deleted with its contents when the Installation is destroyed, taking the registry file and
    // all the folders with it.
    QTemporaryDir dir_;
    std::string root_;
    std::string registryFile_;
};

} // namespace kvf::test
