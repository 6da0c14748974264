/*
 * Builds the fixture for the windows' tests over one installation. It fills or copies the catalog
 * and points the configuration's folders into the installation. It then opens the data module and
 * makes the application context, which ShowMainWindow completes with a child factory.
 */
#include "app_context_test.h"

namespace kvf::test {

// `install` is declared before `registry`, so it already exists when its registry file is read
// here.
AppContextTest::AppContextTest(CatalogRows rows) : registry(install.RegistryFile()) {
    if (rows == CatalogRows::Demo) {
        install.CopyDemoCatalog();
    } else {
        install.FillCatalog();
    }
    paths.ConfigName = "Демо";
    paths.CatalogDir = install.Catalog();
    paths.ServerDir = install.Server();
    paths.OrdersDir = install.Server() + "/Orders";
    paths.RegistryDir = install.Server() + "/Registry";
    paths.ReportDir = install.Reports();
    EXPECT_TRUE(dm.OpenDatabases({paths.CatalogDir, paths.RegistryDir, paths.ReportDir}, prompter));
    EXPECT_TRUE(dm.OpenCatalogTables(prompter));
    context =
        std::make_unique<TAppContext>(TAppContext{prompter, registry, paths, setup, {}, install.Exe(), &dm});
}

AppContextTest::~AppContextTest() {
    // The main form is built over the context that points at `dm`, so it goes before the databases
    // close.
    main.reset();
    dm.CloseDatabases();
}

void AppContextTest::ShowMainWindow(TChildFactory& children) {
    // Set before the form is made, because the form is constructed from the context.
    context->Children = &children;
    main = std::make_unique<TMainForm>(*context);
    main->resize(1000, 700);
    main->show();
}

} // namespace kvf::test
