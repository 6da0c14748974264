#pragma once
// The windows' tests over one installation: the prompter, the registry, the
// configuration "Демо" with its catalog, server (its orders and registry
// folders) and report folders, the settings, the catalog's data module open
// over the installation's catalog, and the application context over them;
// a main window when the test shows one.

#include "base/scripted_prompter.h"
#include "catalog/tdm.h"
#include "config/paths.h"
#include "config/registry.h"
#include "config/setup.h"
#include "installation.h"
#include "ui/windows/app_context.h"
#include "ui/windows/child_factory.h"
#include "ui/windows/main_form.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvf::test {

class AppContextTest : public ::testing::Test {
protected:
    // The installation's catalog: a few rows (Installation::FillCatalog) or a copy of the demo catalog.
    enum class CatalogRows { Small, Demo };

    explicit AppContextTest(CatalogRows rows);
    ~AppContextTest() override;

    // Shows a 1000 x 700 main window whose child windows `children` makes.
    void ShowMainWindow(TChildFactory& children);

    Installation install;
    ScriptedPrompter prompter;
    Registry registry;
    TkvfPaths paths;
    TkvfSetup setup;
    TDM dm;
    std::unique_ptr<TAppContext> context;
    std::unique_ptr<TMainForm> main;
};

} // namespace kvf::test
