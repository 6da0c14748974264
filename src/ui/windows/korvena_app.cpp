/*
 * Runs one start of the desktop program. Start reads the switches, opens the registry, deletes the
 * temporary folder a former run left, lets the user pick or create a configuration, loads its
 * settings, and then builds the splash, the data module, the context and the main window. A second
 * start with files on the command line can instead hand them to a running program through
 * TInstanceLink. The running program listens only once its main window exists, and it opens
 * whatever it receives. Run drives the message loop. Finish tears the objects down in a fixed
 * order and stores the settings; it does its work once even though both Run and the destructor
 * call it.
 */
#include "ui/windows/korvena_app.h"

#include "base/error.h"
#include "base/prompter.h"
#include "catalog/database.h"
#include "catalog/record_clipboard.h"
#include "catalog/tdm.h"
#include "config/demo_installation.h"
#include "config/new_configuration.h"
#include "config/registry.h"
#include "config/run_leftovers.h"
#include "config/setup.h"
#include "registry/order_registry.h"
#include "ui/dialogs/config_list_dlg.h"
#include "ui/windows/app_context.h"
#include "ui/windows/child_factory.h"
#include "ui/windows/instance_link.h"
#include "ui/windows/main_form.h"
#include "ui/windows/recovery_offer.h"
#include "ui/windows/splash_form.h"
#include "ui/windows/wait_note.h"

#include <QApplication>
#include <QLabel>

#include <chrono>
#include <filesystem>

namespace kvf {

// Without a given factory the app makes one and owns it through ownChildren_, so children_ is
// never null after construction. The two dialog callbacks set here are defaults that can be
// replaced before Start.
TKorvenaApp::TKorvenaApp(Prompter& prompter, std::vector<std::string> args, std::string exeFolder,
                         TChildFactory* children)
    : prompter_(prompter), args_(std::move(args)), exeFolder_(std::move(exeFolder)), children_(children) {
    if (children_ == nullptr) {
        ownChildren_ = std::make_unique<TKorvenaChildFactory>();
        children_ = ownChildren_.get();
    }
    // The files are read here rather than in Start so that HandOverToRunningProgram can use them
    // without Start having run.
    startFiles_ = ReadStartFiles(args_);
    // The dialog's choice is returned whatever way the dialog closed, so a cancel must come
    // through Choice() itself.
    ChooseFirstStart = [](const std::string& demoFolder) {
        TFirstStartDlg dialog(demoFolder);
        dialog.exec();
        return dialog.Choice();
    };
    // An empty name means the dialog was rejected; chooseConfiguration then ends the start.
    ChooseConfigurationName = [](const std::vector<std::string>& names, const std::string& initial) {
        TConfigListDlg dialog(names, initial);
        return dialog.exec() == QDialog::Accepted ? dialog.SelectedName() : std::string();
    };
}

// Finish sets finished_, so after Run has finished this call does nothing.
TKorvenaApp::~TKorvenaApp() {
    Finish();
}

// Returns true only when paths_ opens a configuration. A registry that cannot be read is reported
// here and ends the start.
bool TKorvenaApp::chooseConfiguration() {
    TkvfConfigurations configurations;
    try {
        configurations = ReadConfigurations(*registry_);
    } catch (const std::exception& e) {
        prompter_.Error(std::string("Ошибка чтения системного реестра!\r\n(") + e.what() + ")");
        return false;
    }
    // With no configuration registered, the first-start flow runs, and the name it produces is
    // opened directly without the list dialog.
    if (configurations.Names.empty()) {
        const std::string created = createFirstConfiguration();
        if (created.empty()) {
            // Cancelled: the paths report that there is no configuration.
            return paths_.ChooseConfiguration(*registry_, prompter_, DefaultTempBase(), random_);
        }
        return paths_.OpenConfiguration(created, *registry_, prompter_, DefaultTempBase(), random_);
    }
    // The registry's preset configuration is passed as the preselected entry of the list.
    const std::string name = ChooseConfigurationName(configurations.Names, configurations.Preset());
    if (name.empty()) {
        return false;
    }
    return paths_.OpenConfiguration(name, *registry_, prompter_, DefaultTempBase(), random_);
}

// Returns the name of the configuration it made, or an empty string when the user cancels.
std::string TKorvenaApp::createFirstConfiguration() {
    const std::string demoFolder = DefaultDemoFolder();
    // A choice that fails is offered again with its message shown, until one works or the user cancels.
    for (;;) {
        const TFirstStartChoice choice = ChooseFirstStart(demoFolder);
        try {
            switch (choice.What) {
            case TFirstStartChoice::Kind::Cancel:
                return {};
            case TFirstStartChoice::Kind::Demo: {
                // The demo data is looked for beside the executable; when it is absent, the error
                // sends the loop back to the dialog.
                const std::optional<DemoSource> source = FindDemoSource(exeFolder_);
                if (!source) {
                    throw KvfError("Демонстрационные данные не найдены!");
                }
                // After installing, a registry database is opened in the demo server folder, and
                // the orders already in its Orders folder are registered into it. The fixed
                // DemoConfigName is then returned for opening.
                const DemoFolders folders = InstallDemo(*registry_, *source, demoFolder);
                Database db{"PZDB_Registry", DatabaseKind::Registry};
                OpenRegistryDatabase(db, folders.ServerDir + "/Registry");
                RegisterOrdersOfEmptyRegistry(db, folders.ServerDir + "/Orders", prompter_);
                return DemoConfigName;
            }
            case TFirstStartChoice::Kind::New:
                // The name that CreateConfiguration returns is the one chooseConfiguration then
                // opens.
                return CreateConfiguration(*registry_, {choice.Name,
                                                        choice.CatalogDir,
                                                        choice.ServerDir,
                                                        choice.ReportDir,
                                                        {},
                                                        true,
                                                        choice.Database});
            }
        } catch (const std::exception& e) {
            // The message is shown and the loop offers the first-start dialog again with the same
            // demo folder.
            prompter_.Error(e.what());
        }
    }
}

QStringList TKorvenaApp::startFileList() const {
    QStringList files;
    for (const std::string& file : startFiles_) {
        files << QString::fromStdString(file);
    }
    return files;
}

// Works without Start because it opens its own registry at the default file. The server name comes
// from the preset configuration, while the listening side uses the configuration it actually
// opened. So files reach a running program only when that program opened the preset.
bool TKorvenaApp::HandOverToRunningProgram() {
    // With no files there is nothing to hand over, and this start goes on normally.
    if (startFiles_.empty()) {
        return false;
    }
    try {
        Registry registry(Registry::DefaultFileName());
        const std::string config = ReadConfigurations(registry).Preset();
        // With no preset configuration there is no server name to try.
        if (config.empty()) {
            return false;
        }
        return TInstanceLink::HandOver(TInstanceLink::ServerName(registry.FileName(), config),
                                       startFileList());
    } catch (const std::exception&) {
        // An unreadable registry is reported by the start that follows.
        return false;
    }
}

void TKorvenaApp::listenForOtherStarts() {
    // Made only after the main window exists, so received files always have a window to open in.
    link_ = std::make_unique<TInstanceLink>();
    QObject::connect(link_.get(), &TInstanceLink::FilesReceived, [this](const QStringList& files) {
        if (mainForm_ == nullptr) {
            return;
        }
        // Brought to the front as it was, maximised or not.
        mainForm_->setWindowState(mainForm_->windowState() & ~Qt::WindowMinimized);
        mainForm_->raise();
        mainForm_->activateWindow();
        mainForm_->OpenFileList(files);
    });
    // When another program already listens on this name, this run still goes on, but without
    // receiving hand-overs.
    link_->Listen(TInstanceLink::ServerName(registry_->FileName(), paths_.ConfigName));
}

bool TKorvenaApp::Start() {
    try {
        switches_ = ReadStartSwitches(args_);
        // Seeded from the clock so that separate runs draw different sequences; random_ is passed
        // on to paths_ when the configuration is chosen or opened.
        random_.seed(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
        registry_ = std::make_unique<Registry>(Registry::DefaultFileName());
        waitNote_ = std::make_unique<TWaitNote>();
        // The temporary folder recorded by the former run's Finish is deleted before this run
        // opens a configuration.
        paths_.ReadLastTempDir(*registry_, prompter_);
        if (!paths_.LastTempDir.empty()) {
            paths_.DeleteLastTempDir(prompter_);
        }
        if (!chooseConfiguration()) {
            return false;
        }
        // Leftovers of earlier runs are removed once a configuration is open, with the registry
        // file's folder passed in.
        RemoveRunLeftovers(paths_, {std::filesystem::path(registry_->FileName()).parent_path().string()});
        setup_ = std::make_unique<TkvfSetup>(paths_, *registry_, prompter_);
        if (!setup_->Loaded) {
            prompter_.Warning(
                "Не найден файл конфигурации! Переустановите программу или произведите настройку вручную!");
            // Reset so that Finish does not store settings that were never loaded.
            setup_.reset();
            return false;
        }
    } catch (const std::exception& e) {
        prompter_.Error(e.what());
        setup_.reset();
        return false;
    }
    // createWindows shows its own errors and does not throw, so Start returns true even when
    // mainForm_ stays null.
    createWindows();
    if (mainForm_ != nullptr) {
        listenForOtherStarts();
        if (!startFiles_.empty()) {
            mainForm_->OpenFileList(startFileList());
        }
        // The recovery offer is posted after the command-line files have been opened.
        PostRecoveryOffer(*mainForm_);
    }
    return true;
}

void TKorvenaApp::createWindows() {
    std::unique_ptr<TSplashForm> splash;
    // Each call updates the splash and reports the same value and the label's current text to
    // OnSplashProgress. For example, progress(20) keeps the status text from the earlier step.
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
        context_.reset(new TAppContext{prompter_, *registry_, paths_, *setup_, switches_, exeFolder_,
                                       dm_.get(), clipBoard_.get(), children_});
        mainForm_ = std::make_unique<TMainForm>(*context_);
        progress(40);
        mainForm_->Initialise();
        progress(100);
    } catch (const std::exception& e) {
        // The splash goes first, so the error message is not shown with the splash still up.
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

// Teardown order: the link goes first, so no hand-over arrives during teardown. The main window
// goes before the context it refers to, and the data module goes after the window. Settings are
// stored last, from the registry that is still open.
void TKorvenaApp::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    link_.reset();
    mainForm_.reset();
    context_.reset();
    clipBoard_.reset();
    if (dm_ != nullptr) {
        dm_->CloseDatabases();
        dm_.reset();
    }
    if (setup_ != nullptr) {
        try {
            // A failure to store is shown, and the rest of Finish still runs.
            setup_->Store(*registry_, prompter_);
        } catch (const std::exception& e) {
            prompter_.Error(e.what());
        }
        setup_.reset();
    }
    // The temporary folder is recorded only when one was set, so that the next Start can delete
    // it.
    if (registry_ != nullptr && !paths_.TempDir.empty()) {
        paths_.StoreLastTempDir(*registry_, prompter_);
    }
}

} // namespace kvf
