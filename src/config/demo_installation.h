#pragma once
// The demo installation: a catalog with the settings file of a demo firm, a
// server folder with demo orders and selections and a report folder, made in
// a folder of the user's own and registered as the default configuration.

#include <optional>
#include <string>

namespace kvf {

class Registry;

inline const std::string DemoConfigName = "Демо";

// Where the demo data is read from. An installed or overridden demo folder
// holds catalog/, reports/, orders/ and selections/.
struct DemoSource {
    std::string CatalogDir;   // catalog.sqlite, KVFurniture.ini, logo.png
    std::string ReportDir;    // the report list and its templates
    std::string OrdersDir;    // *.kfo370
    std::string SelectionDir; // *.kfs370

    static DemoSource InFolder(const std::string& folder);
};

// The first of: $KORVENA_DEMO_DIR, `<exeFolder>/../share/korvena/demo`, the
// build tree the program was built in; nothing when none holds a catalog.
std::optional<DemoSource> FindDemoSource(const std::string& exeFolder);

// $XDG_DATA_HOME/korvena/demo, else $HOME/.local/share/korvena/demo.
std::string DefaultDemoFolder();

// The folders of a demo installation made in `target`.
struct DemoFolders {
    std::string CatalogDir; // target/catalog
    std::string ServerDir;  // target/server
    std::string ReportDir;  // target/reports
    std::string TempDir;    // target/temp
};

// Makes the installation in `target`: the folders, the settings file, the
// orders and selections when missing (the user's changes stay); the catalog
// database, the logo and the report folder's files whenever the source's
// copy is newer, so the installation follows a new build. Every file is
// copied under a temporary name and renamed into place, so a second program
// doing the same at the same moment never sees half a file. KvfError naming
// the file or folder that failed.
DemoFolders CreateDemoInstallation(const DemoSource& source, const std::string& target);

// CreateDemoInstallation, then the configuration DemoConfigName over it, made
// the default one when the registry has none of that name yet.
DemoFolders InstallDemo(Registry& registry, const DemoSource& source, const std::string& target);

} // namespace kvf
