/*
 * Runs the application object through whole starts on a temporary installation: with no
 * configuration, with no settings file, with a configuration list, with switches, with the
 * currency dialog over successive runs, with a broken catalog table, and across a shutdown and the
 * next start. ProgramRun wraps one run. It answers the configuration and first-start hooks,
 * records the requests the main form receives, and answers the currency dialog. The start requests
 * arrive after Start returns, so ProgramRun waits for the last one and for any modal dialog to
 * close before checks run. Runs share nothing but the installation's registry and files.
 */
#include "ui/windows/korvena_app.h"

#include "base/atomic_file.h"
#include "base/scripted_prompter.h"
#include "catalog/tdm.h"
#include "config/last_currency_update.h"
#include "config/paths.h"
#include "config/registry.h"
#include "config/setup.h"
#include "support/qt/installation.h"
#include "support/qt/modal_dialogs.h"
#include "ui/dialogs/config_list_dlg.h"
#include "ui/dialogs/currency_dlg.h"
#include "ui/windows/main_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

namespace kvf {
namespace {

using test::Installation;
using test::WhenModalShown;

// The exact warning shown when a configuration is registered but its settings file is missing.
const char* const NoIniWarning =
    "Не найден файл конфигурации! Переустановите программу или произведите настройку вручную!";

// One run of the program on the installation: start, the deferred requests, close.
struct ProgramRun {
    // Builds the application without starting it. The name hook accepts the preselected
    // configuration, and the first-start hook returns a default choice, which gives up the first
    // start.
    explicit ProgramRun(const Installation& installation, std::vector<std::string> args = {"korvena"})
        : app(prompter, std::move(args), installation.Exe()) {
        app.ChooseConfigurationName = [](const std::vector<std::string>& names, const std::string& initial) {
            return initial;
        };
        app.ChooseFirstStart = [](const std::string&) { return TFirstStartChoice{}; };
    }

    // Starts and lets the start requests come in; the currency dialog, if it comes, gets `currencyAnswer`.
    bool Start(bool currencyAnswer = false) {
        // When the start fails, it returns at once, before any handler or connection is made.
        if (!app.Start()) {
            return false;
        }
        // Connected only after Start, since the main form exists only then; the requests arrive
        // later through the event loop.
        QObject::connect(app.MainForm(), &TMainForm::RequestReceived,
                         [this](const QString& name) { requests << name; });
        // The caption is kept so a test can compare it with the menu item's text.
        WhenModalShown([this, currencyAnswer](QWidget* modal) {
            if (auto* dialog = qobject_cast<TCurrencyDlg*>(modal)) {
                currencyCaption = dialog->windowTitle();
                currencyAnswer ? dialog->accept() : dialog->reject();
            }
        });
        // Each wait ends as soon as its condition holds; a failed one returns from its lambda only,
        // and the caller checks the result.
        const auto requested = [this] { return requests.contains("NewsRequest"); };
        // NewsRequest is the last of the start requests, so waiting for it waits for all of them,
        // up to ten seconds.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(requested(), 10000); }();
        // Waits until no modal dialog is up, so later checks do not run while the currency dialog
        // is still open.
        [] { QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000); }();
        // The result is the first wait's condition checked again, since the macro's failure is not
        // seen outside its lambda.
        return requested();
    }

    // Declared before `app`, which is built with a reference to it; members are initialised in
    // declaration order.
    ScriptedPrompter prompter;
    TKorvenaApp app;
    QStringList requests;
    QString currencyCaption;
};

TEST(KorvenaAppTest, WithoutConfigurationsTheProgramEnds) {
    Installation installation;
    ProgramRun run(installation);
    // With nothing registered and the first start given up, the program shows the no-paths error
    // and ends.
    EXPECT_FALSE(run.app.Start());
    EXPECT_EQ(
        std::vector<std::string>(
            {"В системе не установлены пути доступа к базам данных!\r\nИнсталлируйте заново программу!"}),
        run.prompter.Texts(MessageKind::Error));
    EXPECT_EQ(nullptr, run.app.MainForm());
}

TEST(KorvenaAppTest, MissingSettingsFileWarnsAndEnds) {
    Installation installation;
    installation.AddConfiguration();
    ProgramRun run(installation);
    EXPECT_FALSE(run.app.Start());
    EXPECT_EQ(std::vector<std::string>({NoIniWarning}), run.prompter.Texts(MessageKind::Warning));
    // No settings are loaded when the settings file is missing.
    EXPECT_EQ(nullptr, run.app.Setup());
    EXPECT_EQ(nullptr, run.app.MainForm());
    // The temporary folder this run made is still handed to the next start.
    const std::string tempDir = run.app.Paths().TempDir;
    ASSERT_FALSE(tempDir.empty());
    // Finish stores that folder under the configurations key as KVFLastTempDir.
    run.app.Finish();
    Registry registry = installation.OpenRegistry();
    ASSERT_TRUE(registry.OpenKey(ConfigurationsKey, false));
    EXPECT_EQ(tempDir, registry.ReadString("KVFLastTempDir"));
}

TEST(KorvenaAppTest, ConfigurationDialogPreselectsTheDefaultAndCancelEnds) {
    Installation installation;
    // The second argument marks which configuration is the default; here it is "Демо".
    installation.AddConfiguration("Сеть", false);
    installation.AddConfiguration("Демо", true);
    installation.WriteIni();
    installation.FillCatalog();
    struct Case {
        const char* name;
        bool ok;
    };
    // Cancel comes first and OK second, each with a fresh application and prompter on the same
    // installation.
    for (const Case c : {Case{"cancel", false}, Case{"ok", true}}) {
        SCOPED_TRACE(c.name);
        ScriptedPrompter prompter;
        TKorvenaApp app(prompter, {"korvena"}, installation.Exe());
        QStringList entries;
        QString selected, title;
        WhenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<TConfigListDlg*>(modal);
            ASSERT_NE(nullptr, dialog);
            title = dialog->windowTitle();
            for (int i = 0; i < dialog->ConfigCombo()->count(); ++i) {
                entries << dialog->ConfigCombo()->itemText(i);
            }
            selected = dialog->ConfigCombo()->currentText();
            (c.ok ? dialog->OkBut() : dialog->CancelBut())->click();
        });
        EXPECT_EQ(c.ok, app.Start());
        EXPECT_EQ(QString::fromUtf8("Конфигурация"), title);
        // The list keeps the order in which the configurations were registered.
        EXPECT_EQ(QStringList({"Сеть", "Демо"}), entries);
        // The default configuration is preselected, even though it is second in the list.
        EXPECT_EQ(QString::fromUtf8("Демо"), selected);
        for (const auto& record : prompter.records) {
            ADD_FAILURE() << record.text;
        }
        if (c.ok) {
            EXPECT_EQ("Демо", app.Paths().ConfigName);
            ASSERT_NE(nullptr, app.MainForm());
            EXPECT_EQ(QString::fromUtf8("Korvena ФУРНИТУРА: [Демо]"), app.MainForm()->windowTitle());
        }
    }
}

TEST(KorvenaAppTest, StartShowsTheSplashStepsThenRunsTheRequestsInOrder) {
    Installation installation;
    installation.AddConfiguration();
    installation.WriteIni();
    installation.FillCatalog();
    ProgramRun run(installation);
    std::vector<std::pair<int, QString>> steps;
    run.app.OnSplashProgress = [&](int progress, const QString& status) {
        steps.emplace_back(progress, status);
    };
    ASSERT_TRUE(run.Start(false));
    // Progress goes 0, 2, 20, 40, 100; the first step has its own status text.
    const std::vector<std::pair<int, QString>> expected = {{0, QString::fromUtf8("Загрузка...")},
                                                           {2, QString::fromUtf8("Загрузка системы...")},
                                                           {20, QString::fromUtf8("Загрузка системы...")},
                                                           {40, QString::fromUtf8("Загрузка системы...")},
                                                           {100, QString::fromUtf8("Загрузка системы...")}};
    EXPECT_EQ(expected, steps);
    EXPECT_EQ(
        QStringList({"OpenRegistryRequest", "PresentationRequest", "CurrencyRatesRequest", "NewsRequest"}),
        run.requests);
    // The currency dialog's caption is the text of the main form's currency item.
    EXPECT_EQ(run.app.MainForm()->Item("CurrencyItem")->text(), run.currencyCaption);
    EXPECT_TRUE(run.prompter.records.empty());
    EXPECT_TRUE(run.app.MainForm()->isVisible());
}

TEST(KorvenaAppTest, SwitchesInAnyLetterCase) {
    Installation installation;
    installation.AddConfiguration();
    installation.WriteIni();
    installation.FillCatalog();
    // Both switches are written in mixed or upper case and still take effect.
    ProgramRun run(installation, {"korvena", "/NoPresentation", "/DEVELOPER"});
    ASSERT_TRUE(run.Start(false));
    EXPECT_FALSE(run.requests.contains("PresentationRequest"));
    // The developer switch makes these three items visible.
    for (const char* name : {"ReportDesignItem", "CatalogItem", "FTPItem"}) {
        EXPECT_TRUE(run.app.MainForm()->Item(name)->isVisible()) << name;
    }
}

TEST(KorvenaAppTest, CurrencyDialogAtMostOnceADayWhileConfirmed) {
    Installation installation;
    installation.AddConfiguration();
    installation.WriteIni();
    installation.FillCatalog();
    const std::string lcu = installation.Server() + "/Korvena.lcu";
    struct Step {
        const char* name;
        bool answer;
        bool dialogExpected;
        bool fileAfter;
    };
    // A cancelled dialog writes no file, so the dialog comes again on the next start. A confirmed
    // one writes the file, and a later start on the same day shows no dialog.
    const Step steps[] = {
        {"first start, cancelled", false, true, false},
        {"comes again, confirmed", true, true, true},
        {"same day: not again", true, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ProgramRun run(installation);
        ASSERT_TRUE(run.Start(step.answer));
        // The currency request is present only on the runs where the dialog was expected.
        EXPECT_EQ(step.dialogExpected, run.requests.contains("CurrencyRatesRequest"));
        EXPECT_EQ(step.fileAfter, QFile::exists(QString::fromStdString(lcu)));
    }
    // The file records today as the day of the last confirmed update.
    EXPECT_EQ(Today(), ReadLastCurrencyUpdate(lcu, 0));
}

TEST(KorvenaAppTest, ATableThatFailsToOpenIsReportedAndTheProgramStillStarts) {
    Installation installation;
    installation.AddConfiguration();
    installation.WriteIni();
    installation.FillCatalog();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open((installation.Catalog() + "/catalog.sqlite").c_str(), &db));
        // Replaces the Material table with a view on a table that does not exist. The database
        // file still opens, but reading Material fails.
        ASSERT_EQ(SQLITE_OK,
                  sqlite3_exec(db, "DROP TABLE Material; CREATE VIEW Material AS SELECT * FROM Missing;",
                               nullptr, nullptr, nullptr));
        sqlite3_close(db);
    }
    ProgramRun run(installation, {"korvena", "/nopresentation"});
    ASSERT_TRUE(run.Start(false));
    const auto errors = run.prompter.Texts(MessageKind::Error);
    ASSERT_EQ(1u, errors.size());
    // The message starts with the table's name and is followed by the database's own detail.
    EXPECT_EQ(0u, errors[0].find("Ошибка открытия файла [Material]\r\n(")) << errors[0];
    EXPECT_TRUE(run.app.MainForm()->isVisible());
    // The other tables, such as currencies, are still open.
    EXPECT_TRUE(run.app.Dm()->T_Currency.Active());
}

TEST(KorvenaAppTest, ShutDownStoresWindowStateSettingsAndTheTemporaryFolder) {
    Installation installation;
    installation.AddConfiguration();
    installation.WriteIni();
    installation.FillCatalog();
    std::string firstTemp;
    {
        ProgramRun run(installation, {"korvena", "/nopresentation"});
        ASSERT_TRUE(run.Start(true));
        // These settings are changed only in memory and must be written at shutdown.
        run.app.Setup()->AutoReg = false;
        run.app.Setup()->Name = "ООО Окна";
        // A maximized window is stored as state 2.
        run.app.MainForm()->showMaximized();
        EXPECT_TRUE(run.app.MainForm()->close());
        firstTemp = run.app.Paths().TempDir;
        run.app.Finish();
        // After Finish, either the data module is gone or its catalog database is closed.
        EXPECT_FALSE(run.app.Dm() && run.app.Dm()->DB_Catalog.IsOpen());
    }
    Registry registry = installation.OpenRegistry();
    ASSERT_TRUE(registry.OpenKey(SettingsKey, false));
    EXPECT_EQ(0, registry.ReadInteger("AutoReg"));
    EXPECT_EQ(2, registry.ReadInteger("TechnologMainWinState"));
    ASSERT_TRUE(registry.OpenKey(ConfigurationsKey, false));
    EXPECT_EQ(firstTemp, registry.ReadString("KVFLastTempDir"));
    // The folder itself stays until the next start.
    EXPECT_TRUE(QDir(QString::fromStdString(firstTemp)).exists());

    // The next start deletes the last run's folder and reads what was stored.
    ProgramRun second(installation, {"korvena", "/nopresentation"});
    ASSERT_TRUE(second.Start(true));
    // The next start deletes the folder named in KVFLastTempDir.
    EXPECT_FALSE(QDir(QString::fromStdString(firstTemp)).exists());
    EXPECT_EQ("ООО Окна", second.app.Setup()->Name);
    EXPECT_FALSE(second.app.Setup()->AutoReg);
}

// A start removes what killed runs left more than a day ago in the folders
// the program writes; the files of a run still at work stay.
TEST(KorvenaAppTest, StartRemovesStaleTemporaryFilesOfKilledRuns) {
    Installation installation;
    installation.AddConfiguration();
    installation.WriteIni();
    installation.FillCatalog();
    // Writes a file and backdates its modification time by `age`, imitating what a killed run left
    // behind.
    const auto leftover = [](const std::string& path, std::chrono::hours age) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        WriteFileAtomic(path, "x");
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
        return path;
    };
    // Files 30 hours old are past the one-day limit; the 1-hour-old one belongs to a run that may
    // still be at work.
    const std::string stale[] = {
        leftover(installation.Server() + "/Orders/a.kfo370.~12.tmp", std::chrono::hours(30)),
        leftover(installation.Catalog() + "/KVFurniture.ini.~3.tmp", std::chrono::hours(30))};
    const std::string fresh =
        leftover(installation.Server() + "/Orders/b.kfo370.~45.tmp", std::chrono::hours(1));
    ProgramRun run(installation, {"korvena", "/nopresentation"});
    ASSERT_TRUE(run.Start(true));
    // Stale files go from both the orders folder and the catalog folder.
    for (const std::string& path : stale)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    EXPECT_TRUE(std::filesystem::exists(fresh));
}

} // namespace
} // namespace kvf
