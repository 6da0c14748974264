// kvf demo install [--source DIR] [--target DIR]
// Makes or refreshes the demo installation, as the program's first start
// does: the folders in DIR (default $XDG_DATA_HOME/korvena/demo) from the demo
// data in --source (a folder of catalog/, reports/, orders/, selections/; by
// default the installed demo data or the build tree's), the configuration
// "Демо" (the default one when it is new), and a new registry listing the
// demo orders. Prints the installation's folder.

#include "base/error.h"
#include "catalog/database.h"
#include "cli/args.h"
#include "cli/cli_prompter.h"
#include "cli/commands.h"
#include "config/demo_installation.h"
#include "config/registry.h"
#include "registry/order_registry.h"

#include <ostream>

namespace kvf::cli {

int RunDemoInstall(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Args args(words, {});
    if (!args.Positional().empty()) {
        throw UsageError{"kvf demo install takes no arguments"};
    }
    const std::optional<std::string> sourceFolder = args.Option("source");
    const std::optional<DemoSource> source =
        sourceFolder ? DemoSource::InFolder(*sourceFolder) : FindDemoSource(ProgramFolder());
    if (!source) {
        throw KvfError("Демонстрационные данные не найдены!");
    }
    const std::string target = args.Option("target").value_or(DefaultDemoFolder());
    Registry registry(Registry::DefaultFileName());
    const DemoFolders folders = InstallDemo(registry, *source, target);
    CliPrompter prompter(err, false);
    Database db{"PZDB_Registry", DatabaseKind::Registry};
    OpenRegistryDatabase(db, folders.ServerDir + "/Registry");
    const RegisterResult result = RegisterOrdersOfEmptyRegistry(db, folders.ServerDir + "/Orders", prompter);
    out << target << "\n";
    return result.Refused == 0 && !result.Aborted ? 0 : 1;
}

} // namespace kvf::cli
