// The first start without a configuration, and files given to the program:
// on the command line, by a second start, by a drop on the main window.
#include "base/atomic_file.h"
#include "base/scripted_prompter.h"
#include "catalog/database.h"
#include "catalog/tdm.h"
#include "config/demo_installation.h"
#include "config/paths.h"
#include "config/registry.h"
#include "config/setup.h"
#include "registry/order_registry.h"
#include "support/qt/installation.h"
#include "support/qt/modal_dialogs.h"
#include "ui/dialogs/currency_dlg.h"
#include "ui/dialogs/first_start_dlg.h"
#include "ui/windows/instance_link.h"
#include "ui/windows/korvena_app.h"
#include "ui/windows/main_form.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>

namespace kvf {
namespace {

namespace fs = std::filesystem;
using test::Installation;
using test::WhenModalShown;

// Spins the Qt event loop in slices of at most 20 ms until `condition` holds or `milliseconds`
// pass. It then checks the condition once more, so a result that arrives during the last slice
// still counts. With the default of 3000 ms, a condition that never holds returns false after
// about three seconds. A condition that is always false turns the call into a pause that keeps
// events flowing.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return condition();
}

// The user's data folder inside the installation for one test.
struct DataHome {
    // Points XDG_DATA_HOME at "<root>/data" so the demo folder and other user data are written
    // inside this test's installation. The variable is process-wide, so only one DataHome should
    // be alive at a time.
    explicit DataHome(const Installation& installation) : folder(installation.Root() + "/data") {
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder));
    }
    // Unsets the variable instead of restoring a value it may have had before the test.
    ~DataHome() { qunsetenv("XDG_DATA_HOME"); }
    std::string folder;
};

// Answers the first-start dialog like a user: fills it with `fill`, then OK or Cancel.
void answerFirstStart(const std::function<void(TFirstStartDlg&)>& fill, bool ok, QString* title = nullptr) {
    // The handler fails the test unless the modal widget is the first-start dialog. It copies the
    // title only when the caller passed somewhere to put it. It clicks OK or Cancel only after
    // `fill` has run, so the button acts on the filled fields.
    WhenModalShown([fill, ok, title](QWidget* modal) {
        auto* dialog = qobject_cast<TFirstStartDlg*>(modal);
        // ASSERT_NE returns from the lambda only: for another dialog, neither `fill` nor a button
        // click happens, and the failure is recorded.
        ASSERT_NE(nullptr, dialog);
        if (title != nullptr) {
            *title = dialog->windowTitle();
        }
        fill(*dialog);
        (ok ? dialog->OkBut() : dialog->CancelBut())->click();
    });
}

// Opens the registry database kept in `folder` under a fixed connection name and returns every
// row. It is used to count what the demo installed on its server.
std::vector<RegistryRow> registryRows(const std::string& folder) {
    Database db{"PZDB_Registry", DatabaseKind::Registry};
    OpenRegistryDatabase(db, folder);
    return ReadRegistryRows(db);
}

// Collects the file names of the main form's child windows of one kind, in the order Children()
// yields them. Tests compare whole lists, so that order is part of what they check.
QStringList childFiles(TMainForm& main, ChildKind kind) {
    QStringList files;
    for (TChildWindow* child : main.Children()) {
        if (child->Kind() == kind) {
            files << QString::fromStdString(child->FileName());
        }
    }
    return files;
}

TEST(FirstStartTest, DemoChoiceInstallsTheDemoAndStartsOnIt) {
    Installation installation;
    DataHome data(installation);
    ScriptedPrompter prompter;
    // "/nopresentation" keeps the presentation out of the start. Only the first-start dialog
    // should then appear.
    TKorvenaApp app(prompter, {"korvena", "/nopresentation"}, installation.Exe());
    QString title;
    // The answer is registered before Start because the dialog is shown modally inside Start.
    answerFirstStart([](TFirstStartDlg& dialog) { dialog.DemoRadio()->click(); }, true, &title);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(QString::fromUtf8("Первый запуск"), title);
    // Any prompt recorded means the program showed a message. Each one becomes a failure carrying
    // its text.
    for (const auto& record : prompter.records) {
        ADD_FAILURE() << record.text;
    }
    // The demo is installed under the user data folder that DataHome set, not under the
    // installation root.
    const std::string demo = data.folder + "/korvena/demo";
    EXPECT_EQ(DemoConfigName, app.Paths().ConfigName);
    EXPECT_EQ(demo + "/catalog", app.Paths().CatalogDir);
    EXPECT_EQ(demo + "/server/Orders", app.Paths().OrdersDir);
    ASSERT_NE(nullptr, app.Setup());
    EXPECT_EQ("ООО \"Окна Светлогорья\"", app.Setup()->Name);
    EXPECT_TRUE(app.Dm()->T_Catalog.Active());
    EXPECT_EQ(3u, registryRows(demo + "/server/Registry").size());
    EXPECT_TRUE(fs::exists(demo + "/server/Selection/mixed.kfs370"));
    // The registry now names the demo as the default configuration, which the next start
    // preselects.
    Registry registry = installation.OpenRegistry();
    EXPECT_EQ(DemoConfigName, ReadConfigurations(registry).DefaultName);
    app.Finish();

    // The next start offers the configuration list, not the first-start dialog.
    ScriptedPrompter next;
    TKorvenaApp again(next, {"korvena", "/nopresentation"}, installation.Exe());
    // Replacing the hook with one that fails shows that a registered configuration is enough to
    // skip the first-start dialog.
    again.ChooseFirstStart = [](const std::string&) {
        ADD_FAILURE() << "first start offered again";
        return TFirstStartChoice{};
    };
    // Accepts whatever name the program preselects, so the check below proves the demo became the
    // default.
    again.ChooseConfigurationName = [](const std::vector<std::string>&, const std::string& initial) {
        return initial;
    };
    ASSERT_TRUE(again.Start());
    EXPECT_EQ(DemoConfigName, again.Paths().ConfigName);
}

TEST(FirstStartTest, NewConfigurationOverChosenFoldersStarts) {
    Installation installation;
    installation.FillCatalog(); // a catalog database, no settings file, nothing registered
    DataHome data(installation);
    const std::string server = installation.Root() + "/office/server";
    const std::string reports = installation.Root() + "/office/reports";
    ScriptedPrompter prompter;
    TKorvenaApp app(prompter, {"korvena", "/nopresentation"}, installation.Exe());
    // Starts as true so that the check after Start also fails if the dialog never appeared and the
    // button was never read.
    bool okEnabledWhileEmpty = true;
    answerFirstStart(
        [&](TFirstStartDlg& dialog) {
            dialog.NewRadio()->click();
            // Read right after choosing New and before any field is filled. It shows OK is
            // disabled while the fields are empty.
            okEnabledWhileEmpty = dialog.OkBut()->isEnabled();
            dialog.NameEdit()->setText(QString::fromUtf8("Офис"));
            dialog.CatalogEdit()->setText(QString::fromStdString(installation.Catalog()));
            dialog.ServerEdit()->setText(QString::fromStdString(server));
            dialog.ReportEdit()->setText(QString::fromStdString(reports));
        },
        true);
    ASSERT_TRUE(app.Start());
    // Checked only after Start, because the value is written by the modal handler during Start.
    EXPECT_FALSE(okEnabledWhileEmpty);
    for (const auto& record : prompter.records) {
        ADD_FAILURE() << record.text;
    }
    EXPECT_EQ("Офис", app.Paths().ConfigName);
    EXPECT_EQ(installation.Catalog(), app.Paths().CatalogDir);
    EXPECT_EQ(server + "/Orders", app.Paths().OrdersDir);
    // The reports folder did not exist before; the program creates it for the new configuration.
    EXPECT_TRUE(fs::is_directory(reports));
    // The settings file is written into the chosen catalog folder.
    EXPECT_TRUE(fs::exists(installation.Catalog() + "/KVFurniture.ini"));
    EXPECT_TRUE(app.Dm()->T_Catalog.Active());
    EXPECT_EQ(QString::fromUtf8("Korvena ФУРНИТУРА: [Офис]"), app.MainForm()->windowTitle());
    // Choosing a new configuration installs no demo.
    EXPECT_FALSE(fs::exists(data.folder + "/korvena/demo"));
}

// The database field: its text goes with the choice; a URL holding a
// password is refused before any folder is made and the dialog comes again.
TEST(FirstStartTest, ADatabaseWithAPasswordIsRefusedAndOfferedAgain) {
    Installation installation;
    installation.FillCatalog();
    DataHome data(installation);
    const std::string server = installation.Root() + "/office/server";
    ScriptedPrompter prompter;
    TKorvenaApp app(prompter, {"korvena", "/nopresentation"}, installation.Exe());
    std::string chosen;
    answerFirstStart(
        [&](TFirstStartDlg& dialog) {
            dialog.NewRadio()->click();
            dialog.NameEdit()->setText(QString::fromUtf8("Офис"));
            dialog.CatalogEdit()->setText(QString::fromStdString(installation.Catalog()));
            dialog.ServerEdit()->setText(QString::fromStdString(server));
            dialog.ReportEdit()->setText(QString::fromStdString(installation.Root() + "/office/reports"));
            // The text carries surrounding spaces and a password between the user name and "@".
            dialog.DatabaseEdit()->setText(" postgresql://designer:secret@db/korvena ");
            // Registers the next answer from inside the first one. When the refused dialog comes
            // again, it is cancelled untouched, and Start then returns false.
            answerFirstStart([](TFirstStartDlg&) {}, false);
        },
        true);
    EXPECT_FALSE(app.Start());
    const auto errors = prompter.Texts(MessageKind::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ("Пароль в адресе базы данных не хранится: уберите его из адреса и запишите в файл ~/.pgpass "
              "(host:port:database:user:password).",
              errors[0]);
    // The server folder was never made: the refusal comes before any folder is created.
    EXPECT_FALSE(fs::exists(server));
    Registry registry = installation.OpenRegistry();
    // Nothing is registered after the refusal and the cancel.
    EXPECT_TRUE(ReadConfigurations(registry).Names.empty());

    // A dialog built directly, with no start around it, shows how the database text is kept once
    // the password is gone.
    TFirstStartDlg dialog(data.folder);
    dialog.NewRadio()->click();
    dialog.DatabaseEdit()->setText(" postgresql://designer@db/korvena ");
    // Closes the dialog as accepted without a modal loop. Choice() then reports the URL with its
    // spaces trimmed.
    dialog.done(QDialog::Accepted);
    EXPECT_EQ("postgresql://designer@db/korvena", dialog.Choice().Database);
}

TEST(FirstStartTest, AFailedChoiceIsOfferedAgainAndCancelEndsTheProgram) {
    Installation installation;
    DataHome data(installation);
    ScriptedPrompter prompter;
    // No "/nopresentation" here, because the start never gets as far as a main window.
    TKorvenaApp app(prompter, {"korvena"}, installation.Exe());
    int offered = 0;
    app.ChooseFirstStart = [&](const std::string& demoFolder) {
        // The program offers the demo under the user data folder set by DataHome.
        EXPECT_EQ(data.folder + "/korvena/demo", demoFolder);
        TFirstStartChoice choice;
        // Only the first offer gets a filled choice, whose catalog folder does not exist. The
        // second returns a default-built choice, and the program then ends with the no-paths error
        // below.
        if (++offered == 1) {
            choice = {TFirstStartChoice::Kind::New,     "Офис",
                      installation.Root() + "/missing", installation.Server(),
                      installation.Reports(),           {}};
        }
        return choice;
    };
    EXPECT_FALSE(app.Start());
    EXPECT_EQ(2, offered);
    const auto errors = prompter.Texts(MessageKind::Error);
    // There are exactly two errors, in order: the missing catalog folder from the first offer,
    // then the no-paths message after the empty second choice.
    ASSERT_EQ(2u, errors.size());
    EXPECT_EQ("Папка каталога " + installation.Root() + "/missing не найдена!", errors[0]);
    EXPECT_EQ("В системе не установлены пути доступа к базам данных!\r\nИнсталлируйте заново программу!",
              errors[1]);
    Registry registry = installation.OpenRegistry();
    EXPECT_TRUE(ReadConfigurations(registry).Names.empty());
    // No main form is created when the start ends this way.
    EXPECT_EQ(nullptr, app.MainForm());
}

// An installation on the demo catalog with a demo order and the demo selection beside it.
struct FilesInstallation {
    // Registers one configuration, writes its settings file and copies the demo catalog. It then
    // puts a demo order, the demo selection and a text file that is neither into the installation
    // root.
    FilesInstallation() {
        installation.AddConfiguration();
        installation.WriteIni();
        installation.CopyDemoCatalog();
        order = installation.Root() + "/flat.kfo370";
        selection = installation.Root() + "/mixed.kfs370";
        other = installation.Root() + "/notes.txt";
        fs::copy_file(std::string(KVF_DEMO_ORDERS_DIR) + "/flat.kfo370", order);
        fs::copy_file(KVF_DEMO_SELECTION, selection);
        WriteFileAtomic(other, "text");
    }
    // Builds the application without starting it. The configuration hook accepts the preselected
    // name, and the currency dialog, if shown, is declined.
    std::unique_ptr<TKorvenaApp> Start(ScriptedPrompter& prompter, std::vector<std::string> args) {
        auto app = std::make_unique<TKorvenaApp>(prompter, std::move(args), installation.Exe());
        app->ChooseConfigurationName = [](const std::vector<std::string>&, const std::string& initial) {
            return initial;
        };
        // The currency dialog of a first start of the day is declined.
        WhenModalShown([](QWidget* modal) {
            // Other modal widgets are left alone by this handler.
            if (auto* dialog = qobject_cast<TCurrencyDlg*>(modal)) {
                dialog->reject();
            }
        });
        return app;
    }
    Installation installation;
    std::string order, selection, other;
};

TEST(OpenFilesTest, CommandLineFilesOpenAndOtherFilesAreRefused) {
    FilesInstallation files;
    ScriptedPrompter prompter;
    // The folder name holds a switch's text: a file name turns no switch on.
    const std::string developerFolder = files.installation.Root() + "/developer";
    // A second order in that folder gives the command line a path containing the switch's text.
    fs::create_directories(developerFolder);
    fs::copy_file(files.order, developerFolder + "/house.kfo370");
    // The arguments mix two orders, a selection and a text file, so one start shows each outcome.
    auto app = files.Start(prompter, {"korvena", "/nopresentation", files.order, files.selection, files.other,
                                      developerFolder + "/house.kfo370"});
    ASSERT_TRUE(app->Start());
    // A path on the command line that merely contains the switch text leaves developer mode off.
    EXPECT_FALSE(app->Switches().DeveloperMode);
    TMainForm& main = *app->MainForm();
    // Orders open in the order they were given on the command line.
    EXPECT_EQ(QStringList({QString::fromStdString(files.order),
                           QString::fromStdString(developerFolder + "/house.kfo370")}),
              childFiles(main, ChildKind::Order));
    EXPECT_EQ(QStringList({QString::fromStdString(files.selection)}), childFiles(main, ChildKind::Selection));
    // The text file yields exactly one warning and no error, and the other files still open.
    EXPECT_EQ(std::vector<std::string>({"Файл " + files.other + " не является заказом или выборкой!"}),
              prompter.Texts(MessageKind::Warning));
}

TEST(OpenFilesTest, ASecondStartHandsItsFilesToTheFirstAndEnds) {
    FilesInstallation files;
    ScriptedPrompter prompter;
    auto first = files.Start(prompter, {"korvena", "/nopresentation"});
    ASSERT_TRUE(first->Start());
    // The first program listens on its instance link; a second start can hand over files only
    // while it does.
    ASSERT_TRUE(first->Link()->IsListening());

    ScriptedPrompter secondPrompter;
    // The second program is never started; it only tries to pass its file to the first.
    TKorvenaApp second(secondPrompter, {"korvena", files.order}, files.installation.Exe());
    // Returns true when the running program took the files.
    EXPECT_TRUE(second.HandOverToRunningProgram());
    TMainForm& main = *first->MainForm();
    // Delivery goes through the event loop, so the order window appears only after some waiting.
    ASSERT_TRUE(waitFor([&] { return !childFiles(main, ChildKind::Order).isEmpty(); }));
    EXPECT_EQ(QStringList({QString::fromStdString(files.order)}), childFiles(main, ChildKind::Order));

    // The same file again activates its window instead of opening a second one.
    EXPECT_TRUE(second.HandOverToRunningProgram());
    // A condition that never holds makes this a 300 ms pause, leaving time for a second window
    // that must not appear.
    waitFor([] { return false; }, 300);
    // The repeated handover leaves a single order window.
    EXPECT_EQ(1, childFiles(main, ChildKind::Order).size());

    // A start without files, or one for another configuration, finds no one to hand over to.
    TKorvenaApp plain(secondPrompter, {"korvena"}, files.installation.Exe());
    // A start without files does not try to hand over.
    EXPECT_FALSE(plain.HandOverToRunningProgram());
    // The server name depends on the configuration name, so another configuration's start does not
    // reach this program. "Демо" and "ДЕМО" give the same name, so letter case does not separate
    // configurations.
    EXPECT_NE(TInstanceLink::ServerName(files.installation.RegistryFile(), "Демо"),
              TInstanceLink::ServerName(files.installation.RegistryFile(), "Сеть"));
    EXPECT_EQ(TInstanceLink::ServerName(files.installation.RegistryFile(), "Демо"),
              TInstanceLink::ServerName(files.installation.RegistryFile(), "ДЕМО"));

    // Once the first has ended, the next start with files runs by itself.
    first->Finish();
    // With no program listening, the handover fails and the second start would run by itself.
    EXPECT_FALSE(second.HandOverToRunningProgram());
    // The failed handovers showed no message.
    EXPECT_TRUE(secondPrompter.records.empty());
}

// Runs the built program as a separate process with only the selection as its argument.
TEST(OpenFilesTest, TheProgramStartedWithAFileWhileOneRunsHandsItOverAndEnds) {
    FilesInstallation files;
    ScriptedPrompter prompter;
    auto first = files.Start(prompter, {"korvena", "/nopresentation"});
    ASSERT_TRUE(first->Start());
    QProcess second;
    second.start(KVF_KORVENA, {QString::fromStdString(files.selection)});
    ASSERT_TRUE(second.waitForStarted());
    TMainForm& main = *first->MainForm();
    // Waits up to three seconds for the second process to end; on failure, its error output is
    // printed.
    ASSERT_TRUE(waitFor([&] { return second.state() == QProcess::NotRunning; }))
        << second.readAllStandardError().toStdString();
    // A normal exit with code 0 shows the second process ended on purpose after handing over.
    EXPECT_EQ(QProcess::NormalExit, second.exitStatus());
    EXPECT_EQ(0, second.exitCode());
    // The selection window opens in the first program after the handover arrives through its event
    // loop.
    ASSERT_TRUE(waitFor([&] { return !childFiles(main, ChildKind::Selection).isEmpty(); }));
    EXPECT_EQ(QStringList({QString::fromStdString(files.selection)}), childFiles(main, ChildKind::Selection));
}

TEST(OpenFilesTest, AnOrderFileDroppedOnTheMainWindowOpens) {
    FilesInstallation files;
    ScriptedPrompter prompter;
    auto app = files.Start(prompter, {"korvena", "/nopresentation"});
    ASSERT_TRUE(app->Start());
    TMainForm& main = *app->MainForm();
    struct Case {
        const char* name;
        std::string file;
        bool accepted;
    };
    // The text file comes first: its drag is refused and no drop is sent. The order is then
    // accepted and dropped.
    for (const Case& c : {Case{"a text file", files.other, false}, Case{"an order", files.order, true}}) {
        SCOPED_TRACE(c.name);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(c.file))});
        // Both events are aimed at the centre of the main window.
        const QPoint centre = main.rect().center();
        QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&main, &enter);
        // Whether the main window accepts the drag decides whether the drop is tried.
        EXPECT_EQ(c.accepted, enter.isAccepted());
        if (!c.accepted) {
            continue;
        }
        QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&main, &drop);
        // The order window opens through the event loop, so the check waits for it.
        ASSERT_TRUE(waitFor([&] { return !childFiles(main, ChildKind::Order).isEmpty(); }));
        EXPECT_EQ(QStringList({QString::fromStdString(files.order)}), childFiles(main, ChildKind::Order));
    }
    // Neither the refused drag nor the drop showed a message.
    EXPECT_TRUE(prompter.records.empty());
}

} // namespace
} // namespace kvf
