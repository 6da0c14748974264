/*
 * Tests QtPrompter's message boxes, choice dialogs, text input and busy cursor, plus the
 * TDBLookup2Dlg row chooser. Each dialog is modal and blocks its caller, so a test arms
 * WhenModalShown with a callback before making the call. The callback inspects the dialog while it
 * is shown and then closes it by clicking, accepting, rejecting or pressing keys. The blocking
 * call then returns, and its result is compared with what the callback did.
 */
#include "qt/qt_prompter.h"

#include "qt/db_lookup2_dlg.h"
#include "support/qt/modal_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace kvf {
namespace {

using test::WhenModalShown;

// Clicks the button of a message box that has the given standard role.
void clickStandard(QWidget* modal, QMessageBox::StandardButton which) {
    // The ASSERT macros only leave this void helper on failure, so a missing box or button skips
    // the click.
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(nullptr, box);
    ASSERT_NE(nullptr, box->button(which));
    box->button(which)->click();
}

// The defaults mean "not seen". BitmapCursor stands for "no override cursor was active".
struct BoxSeen {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::CursorShape cursor = Qt::BitmapCursor;
};

// Records what the box showed, then presses `press`.
void seeAndPress(BoxSeen& seen, QMessageBox::StandardButton press) {
    // This only registers the callback; the box must be opened by the very next prompter call,
    // which blocks until the callback closes it.
    WhenModalShown([&seen, press](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(nullptr, box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttons = box->standardButtons();
        // Captures the override cursor while the box is up, so tests can compare it with the
        // cursor restored afterwards.
        seen.cursor =
            QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::BitmapCursor;
        clickStandard(modal, press);
    });
}

// For each method, the test checks the icon, the buttons offered and the answer returned. Confirm
// and ContinueOrAbort return 1 for Ok and 0 for Cancel or Abort. YesNoCancel returns its enum
// value. The plain message methods return nothing, so their lambdas return 0.
TEST(QtPrompterTest, MessageBoxesShowTheirKindButtonsAndAnswer) {
    struct Case {
        const char* name;
        std::function<int(QtPrompter&)> call;
        QMessageBox::StandardButton press;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        int expected;
    };
    const Case cases[] = {
        {"warning",
         [](QtPrompter& p) {
             p.Warning("Текст");
             return 0;
         },
         QMessageBox::Ok, QMessageBox::Warning, QMessageBox::Ok, 0},
        {"error",
         [](QtPrompter& p) {
             p.Error("Текст");
             return 0;
         },
         QMessageBox::Ok, QMessageBox::Critical, QMessageBox::Ok, 0},
        {"information",
         [](QtPrompter& p) {
             p.Information("Текст");
             return 0;
         },
         QMessageBox::Ok, QMessageBox::Information, QMessageBox::Ok, 0},
        {"confirm ok", [](QtPrompter& p) { return int(p.Confirm("Текст")); }, QMessageBox::Ok,
         QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, 1},
        {"confirm cancel", [](QtPrompter& p) { return int(p.Confirm("Текст")); }, QMessageBox::Cancel,
         QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, 0},
        {"continue", [](QtPrompter& p) { return int(p.ContinueOrAbort("Текст")); }, QMessageBox::Ok,
         QMessageBox::Question, QMessageBox::Ok | QMessageBox::Abort, 1},
        {"abort", [](QtPrompter& p) { return int(p.ContinueOrAbort("Текст")); }, QMessageBox::Abort,
         QMessageBox::Question, QMessageBox::Ok | QMessageBox::Abort, 0},
        {"yes", [](QtPrompter& p) { return int(p.YesNoCancel("Текст")); }, QMessageBox::Yes,
         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         int(YesNoCancelAnswer::Yes)},
        {"no", [](QtPrompter& p) { return int(p.YesNoCancel("Текст")); }, QMessageBox::No,
         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         int(YesNoCancelAnswer::No)},
        {"cancel", [](QtPrompter& p) { return int(p.YesNoCancel("Текст")); }, QMessageBox::Cancel,
         QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         int(YesNoCancelAnswer::Cancel)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPrompter prompter;
        BoxSeen seen;
        seeAndPress(seen, c.press);
        EXPECT_EQ(c.expected, c.call(prompter));
        EXPECT_EQ(QString::fromUtf8("Текст"), seen.text);
        EXPECT_EQ(c.icon, seen.icon);
        EXPECT_EQ(c.buttons, seen.buttons);
    }
}

// The detail is added on its own CRLF line inside square brackets, and the box shows the critical
// icon.
TEST(QtPrompterTest, ErrorDetailAddsTheBracketedLine) {
    QtPrompter prompter;
    BoxSeen seen;
    seeAndPress(seen, QMessageBox::Ok);
    prompter.ErrorDetail("Ошибка записи", "диск полон");
    EXPECT_EQ(QString::fromUtf8("Ошибка записи\r\n[диск полон]"), seen.text);
    EXPECT_EQ(QMessageBox::Critical, seen.icon);
}

// While BusyCursor is alive the wait cursor is overridden. The box shows the arrow over it and
// then puts the wait cursor back. Leaving the scope removes the override entirely.
TEST(QtPrompterTest, BoxShowsTheArrowOverTheBusyCursorAndPutsItBack) {
    QtPrompter prompter;
    {
        BusyCursor busy(prompter);
        BoxSeen seen;
        seeAndPress(seen, QMessageBox::Ok);
        prompter.Information("Готово");
        EXPECT_EQ(Qt::ArrowCursor, seen.cursor);
        ASSERT_NE(nullptr, QApplication::overrideCursor());
        EXPECT_EQ(Qt::WaitCursor, QApplication::overrideCursor()->shape());
    }
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
}

// A second SetBusy replaces the first instead of stacking, so one RestoreCursor removes the
// override. DatabaseWait shows as BusyCursor.
TEST(QtPrompterTest, BusyCursorHasOneSlot) {
    QtPrompter prompter;
    prompter.SetBusy(BusyKind::Hourglass);
    prompter.SetBusy(BusyKind::DatabaseWait);
    ASSERT_NE(nullptr, QApplication::overrideCursor());
    EXPECT_EQ(Qt::BusyCursor, QApplication::overrideCursor()->shape());
    prompter.RestoreCursor();
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    prompter.RestoreCursor(); // an unmatched restore leaves other cursors alone
    EXPECT_EQ(nullptr, QApplication::overrideCursor());
    EXPECT_FALSE(prompter.IsBusy());
}

// The answer is 1 or 2 for the first or second button. Escape, or the extra "Отмена" button of
// TwoButtonOrCancel, gives 0. Every dialog must show the title, the buttons in order and a centred
// message label.
TEST(QtPrompterTest, TwoButtonAnswersOneTwoOrZero) {
    struct Case {
        const char* name;
        bool orCancel; // TwoButtonOrCancel, with its third button "Отмена"
        int press;     // the button 1, 2 or 3, or 0 for Escape
        int expected;
    };
    const Case cases[] = {{"first", false, 1, 1},
                          {"second", false, 2, 2},
                          {"closed", false, 0, 0},
                          {"or cancel: first", true, 1, 1},
                          {"or cancel: second", true, 2, 2},
                          {"or cancel: Отмена", true, 3, 0},
                          {"or cancel: closed", true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPrompter prompter;
        QString title;
        QStringList buttons;
        bool centred = false;
        WhenModalShown([&, press = c.press](QWidget* modal) {
            title = modal->windowTitle();
            auto pushes = modal->findChildren<QPushButton*>();
            for (auto* b : pushes) {
                buttons << b->text();
            }
            for (auto* label : modal->findChildren<QLabel*>()) {
                centred = centred || (label->text() == QString::fromUtf8("Что делать?") &&
                                      (label->alignment() & Qt::AlignHCenter));
            }
            if (press == 0) {
                qobject_cast<QDialog*>(modal)->reject();
            } else {
                // press is 1-based. The test relies on findChildren listing the push buttons in
                // their on-screen order.
                pushes[press - 1]->click();
            }
        });
        EXPECT_EQ(c.expected, c.orCancel
                                  ? prompter.TwoButtonOrCancel("Выбор", "Что делать?", "Заменить", "Добавить")
                                  : prompter.TwoButton("Выбор", "Что делать?", "Заменить", "Добавить"));
        EXPECT_EQ(QString::fromUtf8("Выбор"), title);
        QStringList expected = {QString::fromUtf8("Заменить"), QString::fromUtf8("Добавить")};
        if (c.orCancel) {
            expected << QString::fromUtf8("Отмена");
        }
        EXPECT_EQ(expected, buttons);
        EXPECT_TRUE(centred);
    }
}

// The prompt becomes the label and the default becomes the initial text. Accepting returns the
// edited text, and rejecting returns nullopt rather than an empty string.
TEST(QtPrompterTest, InputTextGivesTheTextOrNothing) {
    QtPrompter prompter;
    WhenModalShown([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(QString::fromUtf8("Номер"), dialog->labelText());
        EXPECT_EQ(QString::fromUtf8("12"), dialog->textValue());
        dialog->setTextValue(QString::fromUtf8("Заказ 7"));
        dialog->accept();
    });
    EXPECT_EQ(std::optional<std::string>("Заказ 7"), prompter.InputText("", "Номер", "12"));
    WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(std::nullopt, prompter.InputText("", "Номер", "12"));
}

// The result is the row current at close, even when the dialog is cancelled: moving to row 1 and
// pressing Cancel still gives 1. The dialog opens on row 0.
TEST(QtPrompterTest, ChooseRowTakesTheRowHighlightedAtClose) {
    ChoiceList list;
    list.Caption = "Выбор артикула";
    list.Columns = {"Артикул", "Наименование"};
    list.Rows = {{"A1", "Петля"}, {"A2", "Ручка"}, {"A3", "Замок"}};
    struct Case {
        const char* name;
        int moveTo; // -1 keeps the initial row
        bool accept;
        int expected;
    };
    const Case cases[] = {
        {"first row is highlighted", -1, true, 0},
        {"moved to the third, OK", 2, true, 2},
        {"moved to the second, Cancel", 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPrompter prompter;
        WhenModalShown([&c](QWidget* modal) {
            auto* dialog = qobject_cast<TDBLookup2Dlg*>(modal);
            ASSERT_NE(nullptr, dialog);
            EXPECT_EQ(3, dialog->Table()->rowCount());
            EXPECT_EQ(QString::fromUtf8("Ручка"), dialog->Table()->item(1, 1)->text());
            if (c.moveTo >= 0) {
                dialog->Table()->setCurrentCell(c.moveTo, 0);
            }
            c.accept ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(c.expected, prompter.ChooseRow(list));
    }
    QtPrompter prompter;
    WhenModalShown([](QWidget* modal) { qobject_cast<QDialog*>(modal)->accept(); });
    // With no rows there is no current row, so even an accepted dialog gives -1.
    EXPECT_EQ(-1, prompter.ChooseRow(ChoiceList{}));
}

} // namespace
} // namespace kvf

namespace kvf {
namespace {

// The alternatives list as the engine offers it: caption, message, two columns.
ChoiceList Alternatives() {
    ChoiceList list;
    list.Caption = "Список артикулов";
    list.Message = "В документации присутствует несколько альтернативных вариантов. Выберите нужный элемент.";
    list.Columns = {"Артикул по каталогу", "Наименование"};
    list.Rows = {{"A1", "Петля"}, {"A2", "Ручка"}, {"A3", "Замок"}};
    return list;
}

// On opening, row 0 is current and selected and the grid has focus. Down moves to row 1, and
// Return accepts with it.
TEST(DBLookup2DlgTest, OpensOnTheFirstRowWithTheGridFocusedAndEnterTakesTheRow) {
    QtPrompter prompter;
    WhenModalShown([](QWidget* modal) {
        auto* dialog = qobject_cast<TDBLookup2Dlg*>(modal);
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(QString::fromUtf8("Список артикулов"), dialog->windowTitle());
        EXPECT_EQ(QString::fromUtf8("&OK"), dialog->OkBut->text());
        EXPECT_EQ(QString::fromUtf8("&Cancel"), dialog->CancelBut->text());
        EXPECT_EQ(0, dialog->Table()->currentRow());
        EXPECT_TRUE(dialog->Table()->selectionModel()->isRowSelected(0, {}));
        EXPECT_EQ(dialog->Table(), dialog->focusWidget());
        QTest::keyClick(dialog->Table(), Qt::Key_Down);
        QTest::keyClick(dialog->Table(), Qt::Key_Return);
    });
    EXPECT_EQ(1, prompter.ChooseRow(Alternatives()));
}

// F3 toggles the grid between whole-row and single-cell selection. The current row does not move.
TEST(DBLookup2DlgTest, F3SwitchesTheRowHighlight) {
    TDBLookup2Dlg dialog(Alternatives());
    dialog.show();
    // Key clicks are sent only after the window is exposed, so they reach a shown widget.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(QAbstractItemView::SelectRows, dialog.Table()->selectionBehavior());
    QTest::keyClick(dialog.Table(), Qt::Key_F3);
    EXPECT_EQ(QAbstractItemView::SelectItems, dialog.Table()->selectionBehavior());
    QTest::keyClick(dialog.Table(), Qt::Key_F3);
    EXPECT_EQ(QAbstractItemView::SelectRows, dialog.Table()->selectionBehavior());
    EXPECT_EQ(0, dialog.CurrentRow());
}

} // namespace
} // namespace kvf
