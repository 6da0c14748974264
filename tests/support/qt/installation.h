#pragma once
// A throw-away installation for the window tests: its own registry file (made
// the program's through KORVENA_REGISTRY while it lives), the folders of a
// configuration (catalog, server with its registry folder, reports, temporary
// and program folders), the settings file, and a catalog database: a few rows
// of its own or a copy of the demo catalog.

#include "config/registry.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <optional>
#include <string>

namespace kvf {
class TkvfSetup;
}

namespace kvf::test {

class Installation {
public:
    Installation();
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    const std::string& Root() const { return root_; }
    std::string Catalog() const { return root_ + "/catalog"; }
    std::string Server() const { return root_ + "/server"; }
    std::string Reports() const { return root_ + "/reports"; }
    std::string Exe() const { return root_ + "/exe"; }
    std::string RegistryFile() const { return root_ + "/registry.reg"; }

    // Registers the configuration `name` over these folders (and makes it the default one when asked).
    void AddConfiguration(const std::string& name = "Демо", bool isDefault = true);
    void WriteIni(const std::string& text = "[Firm]\r\nName=Demo\r\n");
    // The catalog database with two currencies (1 руб, 2 EUR at 95.5), two price groups and article A1.
    void FillCatalog();
    // A copy of the built demo catalog in `folder` (the installation's catalog folder unless given).
    void CopyDemoCatalog(const std::string& folder = {});

    Registry OpenRegistry() const { return Registry(RegistryFile()); }

private:
    QTemporaryDir dir_;
    std::string root_;
    std::optional<QByteArray> savedRegistry_;
};

// The settings' defaults the demo catalog's system 1205 is set up for: profile system K9, material 1,
// rebate 101, backset 215, double-sash rebate 302, opening 401, profile 70 x 70 mm.
void SetDemoDefaults(TkvfSetup& setup);

} // namespace kvf::test
