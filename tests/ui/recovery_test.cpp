// Recovery copies driven like a user: an order or a selection changed, its
// copy written by the autosave, the program torn down without closing (as a
// crash leaves it) and started again: the offer lists the document, opens it
// changed under its real file name, deletes the copy or keeps it for the next
// start. A normal close, a closed window and a save leave no copy.

#include "base/atomic_file.h"
#include "base/open_mark.h"
#include "base/scripted_prompter.h"
#include "config/paths.h"
#include "config/recovery_folder.h"
#include "config/registry.h"
#include "config/setup.h"
#include "model/construction.h"
#include "model/order.h"
#include "model/order_selection.h"
#include "support/qt/installation.h"
#include "support/qt/modal_dialogs.h"
#include "support/test_orders.h"
#include "ui/dialogs/options_dlg.h"
#include "ui/dialogs/recovery_dlg.h"
#include "ui/windows/app_context.h"
#include "ui/windows/autosave.h"
#include "ui/windows/child_factory.h"
#include "ui/windows/korvena_app.h"
#include "ui/windows/main_form.h"
#include "ui/windows/order_form.h"
#include "ui/windows/order_list_form.h"
#include "ui/windows/order_selection_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace kvf::test {
namespace {

namespace fs = std::filesystem;

// The offer at a start, as the user sees it.
struct Offer {
    bool shown = false;
    std::vector<QStringList> rows; // time, document, file, the choices offered
};

// One run of the program on the installation. Start lets the start-up
// requests run; the recovery dialog, when it comes, is read and answered with
// `choices` (one per row).
struct ProgramRun {
    explicit ProgramRun(const Installation& installation) : app(prompter, {"korvena"}, installation.Exe()) {
        app.ChooseConfigurationName = [](const std::vector<std::string>&, const std::string& initial) {
            return initial;
        };
    }

    Offer Start(std::vector<RecoveryChoice> choices = {}) {
        Offer offer;
        EXPECT_TRUE(app.Start());
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<TRecoveryDlg*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible() || offer.shown) {
                return;
            }
            offer.shown = true;
            for (int row = 0; row < dialog->Table()->rowCount(); ++row) {
                QStringList cells;
                for (int column :
                     {TRecoveryDlg::TimeColumn, TRecoveryDlg::DocumentColumn, TRecoveryDlg::FileColumn})
                    cells << dialog->Table()->item(row, column)->text();
                QComboBox* combo = dialog->ChoiceCombo(row);
                for (int i = 0; i < combo->count(); ++i)
                    cells << combo->itemText(i);
                offer.rows.push_back(cells);
                if (static_cast<size_t>(row) < choices.size())
                    dialog->SetChoice(row, choices[static_cast<size_t>(row)]);
            }
            dialog->OkBut()->click();
        });
        poll.start(5);
        // The offer is the last request the start posts; a dialog it shows is answered inside the wait.
        QTest::qWait(100);
        return offer;
    }

    TMainForm& Main() { return *app.MainForm(); }
    TAutoSave& AutoSave() { return Main().AutoSave(); }

    TOrderForm& OpenOrder(const std::string& file) {
        Main().OpenFileList({QString::fromStdString(file)});
        return dynamic_cast<TOrderForm&>(*Main().ActiveChild());
    }

    ScriptedPrompter prompter;
    TKorvenaApp app;
};

class Recovery : public ::testing::Test {
protected:
    Recovery() {
        install.AddConfiguration();
        install.WriteIni();
        install.FillCatalog();
        Registry registry = install.OpenRegistry();
        registry.OpenKey(SettingsKey, true);
        // No registry window and no currency dialog at start-up: the offer is the only dialog.
        registry.WriteBool("AutoOpenReg", false);
        registry.WriteBool("AutoLoadCurrency", false);
        WriteTestOrder(orderFile, "15", "Иванов", 2);
    }

    // The copies a start would offer now.
    std::vector<std::string> offeredTitles() const {
        RecoveredCopies found(recovery);
        std::vector<std::string> titles;
        for (const RecoveredCopy& copy : found.Copies())
            titles.push_back(copy.Info.Title);
        return titles;
    }

    // A run that changes the order, has its copy written and is torn down unclosed.
    void crashWithChangedOrder() {
        ProgramRun run(install);
        EXPECT_FALSE(run.Start().shown);
        run.OpenOrder(orderFile).ToggleAllIncluded();
        run.AutoSave().SaveChanged();
    }

    Installation install;
    const std::string recovery = install.Root() + "/recovery";
    const std::string orderFile = install.Server() + "/Orders/15.kfo370";
};

TEST_F(Recovery, ChangedOrderIsOfferedAfterACrashAndOpensChangedUnderItsFile) {
    {
        ProgramRun first(install);
        EXPECT_FALSE(first.Start().shown);
        first.Main().Context().Setup.AutoSaveMinutes = 1;
        first.AutoSave().ApplyInterval();
        EXPECT_EQ(60 * 1000, first.AutoSave().Timer()->interval());
        TOrderForm& form = first.OpenOrder(orderFile);
        // Unchanged: no copy.
        first.AutoSave().SaveChanged();
        EXPECT_FALSE(fs::exists(recovery));
        form.ToggleAllIncluded();
        first.AutoSave().Timer()->start(10);
        QTRY_VERIFY(!first.AutoSave().Run().RunFolder().empty());
        // The program that wrote them is running: nothing to offer, even to itself.
        EXPECT_TRUE(offeredTitles().empty());
        // The program object goes without the main window being closed, as in a crash.
    }
    ProgramRun second(install);
    const Offer offer = second.Start({RecoveryChoice::Open});
    ASSERT_TRUE(offer.shown);
    ASSERT_EQ(1u, offer.rows.size());
    const QStringList& row = offer.rows[0];
    EXPECT_TRUE(row[0].startsWith(QDate::currentDate().toString("dd.MM.yyyy"))) << row[0].toStdString();
    EXPECT_EQ(QString::fromUtf8("Заказ № 15, Иванов"), row[1]);
    EXPECT_EQ(QString::fromStdString(orderFile), row[2]);
    EXPECT_EQ(QStringList({QString::fromUtf8("Открыть"), QString::fromUtf8("Удалить копию"),
                           QString::fromUtf8("Оставить на потом")}),
              row.mid(3));

    auto* form = dynamic_cast<TOrderForm*>(second.Main().ActiveChild());
    ASSERT_NE(nullptr, form);
    EXPECT_TRUE(form->Unsaved());
    EXPECT_FALSE(form->IsNew());
    EXPECT_EQ(orderFile, form->FileName());
    EXPECT_EQ(QString::fromStdString(orderFile), form->windowTitle());
    ASSERT_EQ(2, form->Order().Count());
    EXPECT_FALSE(form->Order().Position(0).Included);
    EXPECT_TRUE(second.Main().Item("SaveItem")->isEnabled());
    // The file itself is untouched until the user saves.
    TkvfOrder onDisk;
    bool converted = false;
    ASSERT_TRUE(onDisk.LoadFromFile(orderFile, converted, second.prompter));
    EXPECT_TRUE(onDisk.Position(0).Included);
    // The copy now belongs to this run, so a second crash would not lose the change.
    EXPECT_TRUE(fs::exists(second.AutoSave().Run().RunFolder() + "/1.kfo370"));
    // The crashed run's folder went with its copy.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(recovery), fs::directory_iterator()));

    // Saved through the normal save: into its own file, and the copy goes. Nobody knows
    // which image of the file the copy started from, so the first save over it asks.
    second.prompter.twoButtonAnswers = {0};
    EXPECT_FALSE(second.Main().SaveChild(*form));
    EXPECT_TRUE(form->Unsaved());
    ASSERT_TRUE(onDisk.LoadFromFile(orderFile, converted, second.prompter));
    EXPECT_TRUE(onDisk.Position(0).Included);
    second.prompter.twoButtonAnswers = {1};
    ASSERT_TRUE(second.Main().SaveChild(*form));
    EXPECT_TRUE(second.prompter.twoButtonAnswers.empty());
    ASSERT_TRUE(onDisk.LoadFromFile(orderFile, converted, second.prompter));
    EXPECT_FALSE(onDisk.Position(0).Included);
    EXPECT_FALSE(form->Unsaved());
    EXPECT_FALSE(fs::exists(second.AutoSave().Run().RunFolder() + "/1.kfo370"));
    EXPECT_FALSE(fs::exists(second.AutoSave().Run().RunFolder() + "/1.info"));
}

// Another program has the order open by now: the copy opens read-only, or stays when the user cancels.
TEST_F(Recovery, ACopyOfAnOrderOpenElsewhereOpensReadOnlyOrStays) {
    crashWithChangedOrder();
    const OpenMark::Attempt elsewhere = OpenMark::Take(orderFile);
    ASSERT_EQ(OpenMark::Outcome::Taken, elsewhere.Result);
    {
        ProgramRun run(install);
        run.prompter.twoButtonAnswers = {0};
        ASSERT_TRUE(run.Start({RecoveryChoice::Open}).shown);
        EXPECT_EQ(nullptr, run.Main().ActiveChild());
        EXPECT_TRUE(run.prompter.twoButtonAnswers.empty());
    }
    EXPECT_EQ(1u, offeredTitles().size());
    ProgramRun run(install);
    run.prompter.twoButtonAnswers = {1};
    ASSERT_TRUE(run.Start({RecoveryChoice::Open}).shown);
    auto* form = dynamic_cast<TOrderForm*>(run.Main().ActiveChild());
    ASSERT_NE(nullptr, form);
    EXPECT_TRUE(form->Unsaved());
    EXPECT_EQ(QString::fromStdString(orderFile + " [только чтение]"), form->windowTitle());
}

TEST_F(Recovery, KeptCopiesAreOfferedAgainDiscardedOnesAreGone) {
    crashWithChangedOrder();
    {
        ProgramRun run(install);
        EXPECT_TRUE(run.Start({RecoveryChoice::Keep}).shown);
        EXPECT_EQ(nullptr, run.Main().ActiveChild());
        run.Main().close();
    }
    {
        ProgramRun run(install);
        const Offer offer = run.Start({RecoveryChoice::Discard});
        ASSERT_TRUE(offer.shown);
        EXPECT_EQ(1u, offer.rows.size());
        EXPECT_EQ(nullptr, run.Main().ActiveChild());
    }
    EXPECT_TRUE(fs::is_empty(recovery));
    ProgramRun last(install);
    EXPECT_FALSE(last.Start().shown);
}

TEST_F(Recovery, CancelKeepsEveryCopy) {
    crashWithChangedOrder();
    {
        ProgramRun run(install);
        ASSERT_TRUE(run.app.Start());
        WhenModalShown([](QWidget* modal) { static_cast<TRecoveryDlg*>(modal)->CancelBut()->click(); });
        QTest::qWait(100);
        EXPECT_EQ(nullptr, run.Main().ActiveChild());
    }
    EXPECT_EQ(std::vector<std::string>{"Заказ № 15, Иванов"}, offeredTitles());
}

TEST_F(Recovery, ANormalCloseAClosedWindowAndASaveLeaveNoCopy) {
    const std::string otherFile = install.Server() + "/Orders/16.kfo370";
    WriteTestOrder(otherFile, "16", "Петров", 1);
    {
        ProgramRun run(install);
        EXPECT_FALSE(run.Start().shown);
        TOrderForm& first = run.OpenOrder(orderFile);
        first.ToggleAllIncluded();
        TOrderForm& second = run.OpenOrder(otherFile);
        second.ToggleAllIncluded();
        run.AutoSave().SaveChanged();
        const std::string copies = run.AutoSave().Run().RunFolder();
        EXPECT_TRUE(fs::exists(copies + "/1.kfo370"));
        EXPECT_TRUE(fs::exists(copies + "/2.kfo370"));

        // The first window closed without saving.
        run.prompter.yesNoCancelAnswers = {YesNoCancelAnswer::No};
        ASSERT_TRUE(first.parentWidget()->close());
        QTRY_VERIFY(!fs::exists(copies + "/1.kfo370"));
        EXPECT_TRUE(fs::exists(copies + "/2.kfo370"));

        // The program closed normally, with a window still changed.
        run.prompter.yesNoCancelAnswers = {YesNoCancelAnswer::No};
        EXPECT_TRUE(run.Main().close());
        EXPECT_FALSE(fs::exists(copies));
    }
    EXPECT_TRUE(fs::is_empty(recovery));
    ProgramRun next(install);
    EXPECT_FALSE(next.Start().shown);
}

TEST_F(Recovery, ANeverSavedSelectionOpensAsNewAndChanged) {
    {
        ProgramRun run(install);
        EXPECT_FALSE(run.Start().shown);
        TChildWindow* child = run.Main().Context().Children->CreateSelectionWindow(run.Main(), {}, nullptr);
        run.Main().AddChild(child);
        auto& form = dynamic_cast<TOrderSelectionForm&>(*child);
        form.Selection().SelNo = "7";
        form.Selection().SelName = "Дача";
        form.AddOrderFile(orderFile);
        ASSERT_TRUE(form.Modified());
        run.AutoSave().SaveChanged();
    }
    ProgramRun run(install);
    const Offer offer = run.Start({RecoveryChoice::Open});
    ASSERT_TRUE(offer.shown);
    ASSERT_EQ(1u, offer.rows.size());
    EXPECT_EQ(QString::fromUtf8("Выборка № 7, Дача"), offer.rows[0][1]);
    EXPECT_EQ(QString::fromUtf8("(не сохранялся)"), offer.rows[0][2]);
    auto* form = dynamic_cast<TOrderSelectionForm*>(run.Main().ActiveChild());
    ASSERT_NE(nullptr, form);
    EXPECT_TRUE(form->IsNew());
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ("NewSel.kfs370", form->FileName());
    EXPECT_EQ(QString("NewSel.kfs370"), form->windowTitle());
    EXPECT_EQ("7", form->Selection().SelNo);
    EXPECT_EQ(2, form->Selection().Count());
    EXPECT_EQ(2, form->List()->topLevelItemCount());
}

TEST_F(Recovery, ACopyThatCannotBeOpenedStaysForTheNextStart) {
    crashWithChangedOrder();
    {
        RecoveredCopies found(recovery);
        ASSERT_EQ(1u, found.Copies().size());
        WriteFileAtomic(found.Copies()[0].ImageFile, "not an order");
    }
    {
        ProgramRun run(install);
        EXPECT_TRUE(run.Start({RecoveryChoice::Open}).shown);
        EXPECT_EQ(nullptr, run.Main().ActiveChild());
        // The load's own message says why.
        const std::vector<std::string> errors = run.prompter.Texts(MessageKind::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(errors.back().starts_with("Ошибка загрузки заказа!")) << errors.back();
    }
    EXPECT_EQ(1u, offeredTitles().size());
}

TEST_F(Recovery, DamagedCopiesCanOnlyBeDeletedOrKept) {
    RecoveredCopy whole;
    whole.Info = {RecoveryKind::Order, "/srv/Orders/1.kfo370", "Заказ № 1", 1765650000, 1, "h"};
    whole.ImageFile = "/r/run-a/1.kfo370";
    RecoveredCopy damaged;
    damaged.ImageFile = "/r/run-a/2.kfs370";
    damaged.Problem = "нет описания копии";
    TRecoveryDlg dialog({whole, damaged});
    ASSERT_EQ(2, dialog.Table()->rowCount());
    EXPECT_EQ(QString::fromUtf8("Копия повреждена: нет описания копии"),
              dialog.Table()->item(1, TRecoveryDlg::DocumentColumn)->text());
    EXPECT_EQ(QString("/r/run-a/2.kfs370"), dialog.Table()->item(1, TRecoveryDlg::FileColumn)->text());
    EXPECT_EQ(QString::fromUtf8("Копию записала программа 1 на компьютере h"),
              dialog.Table()->item(0, TRecoveryDlg::DocumentColumn)->toolTip());
    EXPECT_EQ(RecoveryChoice::Open, dialog.Choice(0));
    EXPECT_EQ(RecoveryChoice::Keep, dialog.Choice(1));
    dialog.SetChoice(1, RecoveryChoice::Open);
    EXPECT_EQ(RecoveryChoice::Keep, dialog.Choice(1));
    EXPECT_EQ(2, dialog.ChoiceCombo(1)->count());
    dialog.SetChoice(1, RecoveryChoice::Discard);
    EXPECT_EQ(RecoveryChoice::Discard, dialog.Choice(1));
}

TEST_F(Recovery, TheIntervalIsASettingOfTheOptionsDialog) {
    struct Case {
        const char* name;
        bool check;
        int minutes;
        int stored;
    };
    ProgramRun run(install);
    EXPECT_FALSE(run.Start().shown);
    TkvfSetup& setup = run.Main().Context().Setup;
    // The default of a registry without the value.
    EXPECT_EQ(3, setup.AutoSaveMinutes);
    EXPECT_TRUE(run.AutoSave().Timer()->isActive());
    EXPECT_EQ(3 * 60 * 1000, run.AutoSave().Timer()->interval());
    for (const Case c : {Case{"off", false, 5, 0}, Case{"seven minutes", true, 7, 7}}) {
        SCOPED_TRACE(c.name);
        WhenModalShown([c](QWidget* modal) {
            auto* dialog = qobject_cast<TOptionsDlg*>(modal);
            ASSERT_NE(nullptr, dialog);
            dialog->AutoSaveCheck->setChecked(c.check);
            dialog->AutoSaveMinutesSpin->setValue(c.minutes);
            EXPECT_EQ(c.check, dialog->AutoSaveMinutesSpin->isEnabled());
            dialog->accept();
        });
        run.Main().Item("OptionsItem")->trigger();
        EXPECT_EQ(c.stored, setup.AutoSaveMinutes);
        EXPECT_EQ(c.stored > 0, run.AutoSave().Timer()->isActive());
        if (c.stored > 0) {
            EXPECT_EQ(c.stored * 60 * 1000, run.AutoSave().Timer()->interval());
        }
    }
    // Off: the dialog shows the default minutes, greyed.
    setup.AutoSaveMinutes = 0;
    {
        TOptionsDlg dialog(setup);
        EXPECT_FALSE(dialog.AutoSaveCheck->isChecked());
        EXPECT_FALSE(dialog.AutoSaveMinutesSpin->isEnabled());
        EXPECT_EQ(3, dialog.AutoSaveMinutesSpin->value());
    }
    setup.AutoSaveMinutes = 7;
    run.Main().close();
    run.app.Finish();
    Registry registry = install.OpenRegistry();
    ASSERT_TRUE(registry.OpenKey(SettingsKey, false));
    EXPECT_EQ(7, registry.ReadInteger("AutoSaveMinutes"));
}

} // namespace
} // namespace kvf::test
