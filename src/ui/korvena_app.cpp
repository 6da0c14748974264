/*
 * Runs the application's lifetime. Start reads the command-line switches, opens the registry,
 * deletes the temporary folder a previous run left, has the user pick a configuration and loads
 * its setup. createWindows then builds the data module, the record clipboard, the shared context
 * and the main window behind a splash, Run enters the event loop, and Finish tears everything down
 * and stores the setup and the temporary-folder path. The context holds references to registry_,
 * paths_ and setup_, so it is destroyed before them. Finish does its work only once, whether it is
 * reached from Run or from the destructor.
 */
#include "ui/korvena_app.h"

#include "base/error.h"
#include "base/prompter.h"
#include "catalog/record_clipboard.h"
#include "catalog/tdm.h"
#include "config/registry.h"
#include "config/run_leftovers.h"
#include "config/setup.h"
#include "ui/app_context.h"
#include "ui/child_factory.h"
#include "ui/config_list_dlg.h"
#include "ui/database_wait_note.h"
#include "ui/main_form.h"
#include "ui/splash_form.h"

#include <QApplication>
#include <QLabel>

#include <chrono>
#include <filesystem>

namespace kvf {

TKorvenaApp::TKorvenaApp(Prompter& prompter, std::vector<std::string> args, std::string exeFolder,
                         TChildFactory* children)
    : prompter_(prompter), args_(std::move(args)), exeFolder_(std::move(exeFolder)), children_(children) {
    // With no factory from the caller, the app makes one and owns it; a factory passed in is only
    // pointed to, never deleted here.
    if (children_ == nullptr) {
        ownChildren_ = std::make_unique<TKorvenaChildFactory>();
        children_ = ownChildren_.get();
    }
    // The default chooser shows the configuration list; a cancelled dialog yields an empty name,
    // which chooseConfiguration treats as a refusal to start.
    ChooseConfigurationName = [](const std::vector<std::string>& names, const std::string& initial) {
        TConfigListDlg dialog(names, initial);
        return dialog.exec() == QDialog::Accepted ? dialog.SelectedName() : std::string();
    };
}

TKorvenaApp::~TKorvenaApp() {
    Finish();
}

bool TKorvenaApp::chooseConfiguration() {
    TkvfConfigurations configurations;
    try {
        // A registry that cannot be read stops the start with an error instead of going on without
        // configurations.
        configurations = ReadConfigurations(*registry_);
    } catch (const std::exception& e) {
        prompter_.Error(std::string("Ошибка чтения системного реестра!\r\n(") + e.what() + ")");
        return false;
    }
    if (configurations.Names.empty()) {
        // No configuration at all: the paths report it.
        return paths_.ChooseConfiguration(*registry_, prompter_, DefaultTempBase(), random_);
    }
    // Preset() gives the name the list starts on.
    const std::string name = ChooseConfigurationName(configurations.Names, configurations.Preset());
    if (name.empty()) {
        return false;
    }
    return paths_.OpenConfiguration(name, *registry_, prompter_, DefaultTempBase(), random_);
}

bool TKorvenaApp::Start() {
    try {
        switches_ = ReadStartSwitches(args_);
        // random_ is seeded from the clock and handed to the paths, together with the temporary
        // base folder, when a configuration is opened.
        random_.seed(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
        registry_ = std::make_unique<Registry>(Registry::DefaultFileName());
        waitNote_ = std::make_unique<TDatabaseWaitNote>();
        paths_.ReadLastTempDir(*registry_, prompter_);
        // The folder recorded by the last run's Finish is deleted before a new configuration makes
        // its own.
        if (!paths_.LastTempDir.empty()) {
            paths_.DeleteLastTempDir(prompter_);
        }
        if (!chooseConfiguration()) {
            return false;
        }
        // Leftovers are cleared only after a configuration is open; the folder holding the
        // registry file is passed along with the paths.
        RemoveRunLeftovers(paths_, {std::filesystem::path(registry_->FileName()).parent_path().string()});
        setup_ = std::make_unique<TkvfSetup>(paths_, *registry_, prompter_);
        // setup_ is reset on every failed start so that Finish does not store a setup that never
        // loaded.
        if (!setup_->Loaded) {
            prompter_.Warning(
                "Не найден файл конфигурации! Переустановите программу или произведите настройку вручную!");
            setup_.reset();
            return false;
        }
    } catch (const std::exception& e) {
        prompter_.Error(e.what());
        setup_.reset();
        return false;
    }
    // Outside the try: createWindows catches and reports its own errors.
    createWindows();
    return true;
}

void TKorvenaApp::createWindows() {
    std::unique_ptr<TSplashForm> splash;
    // Called only after splash has been made. OnSplashProgress gets the label's current text, so
    // progress(20) still reports "Загрузка системы...".
    auto progress = [&](int value, const QString& status = {}) {
        if (!status.isEmpty()) {
            splash->SetStatus(status);
        }
        splash->SetProgress(value);
        if (OnSplashProgress) {
            OnSplashProgress(value, splash->LoadLab()->text());
        }
    };
    try {
        splash = std::make_unique<TSplashForm>();
        splash->ShowNow();
        progress(0);
        progress(2, QString::fromUtf8("Загрузка системы..."));
        QApplication::setApplicationName(QString::fromUtf8("Korvena ФУРНИТУРА"));
        dm_ = std::make_unique<TDM>();
        clipBoard_ = std::make_unique<TRecClipBoard>();
        progress(20);
        // The context points at the registry, paths, setup, data module and clipboard; Finish
        // resets it before any of those.
        context_.reset(new TAppContext{prompter_, *registry_, paths_, *setup_, switches_, exeFolder_,
                                       dm_.get(), clipBoard_.get(), children_});
        mainForm_ = std::make_unique<TMainForm>(*context_);
        progress(40);
        mainForm_->Initialise();
        progress(100);
    } catch (const std::exception& e) {
        splash.reset();
        prompter_.Error(e.what());
        // A main window that was made stays usable.
        if (mainForm_ != nullptr && !mainForm_->isVisible()) {
            mainForm_->show();
        }
    }
}

int TKorvenaApp::Run() {
    // The loop ends when the main window has closed (a refusing child keeps it open).
    const int status = mainForm_ != nullptr && mainForm_->isVisible() ? QApplication::exec() : 0;
    Finish();
    return status;
}

void TKorvenaApp::Finish() {
    // Run calls Finish and the destructor calls it again; this guard makes the second call do
    // nothing.
    if (finished_) {
        return;
    }
    finished_ = true;
    // The main form goes first, since it was built on *context_; the context goes next, before the
    // data module and clipboard it points to.
    mainForm_.reset();
    context_.reset();
    clipBoard_.reset();
    if (dm_ != nullptr) {
        // The databases are closed explicitly before the data module is destroyed.
        dm_->CloseDatabases();
        dm_.reset();
    }
    if (setup_ != nullptr) {
        try {
            // A failed store is reported, but teardown continues and setup_ is still released.
            setup_->Store(*registry_, prompter_);
        } catch (const std::exception& e) {
            prompter_.Error(e.what());
        }
        setup_.reset();
    }
    // Only a run that made a temporary folder records it, so that the next Start can delete it.
    if (registry_ != nullptr && !paths_.TempDir.empty()) {
        paths_.StoreLastTempDir(*registry_, prompter_);
    }
}

} // namespace kvf
