// Undo and redo in the order window: every kind of change driven as the user
// makes it, taken back and done again, gives the bytes the order is saved as
// before and after; the menu items name the step; undo after a save marks
// the order changed.

#include "order_fixture.h"

#include "base/typed_stream.h"
#include "support/same_bytes.h"
#include "ui/widgets/position_list.h"

#include <QAction>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <functional>

namespace kvf {
namespace {

namespace fs = std::filesystem;
using test::SameBytes;
using test::WhenModalShown;

// Each case builds its own window through windowWithPositions, so no step sees the undo history of
// another. savedBytes is the measure every undo and redo is checked against.
class UndoOrderWindow : public test::OrderWindowFixture {
protected:
    // Handling one event can post another, for example a dialog closing, so several rounds are run
    // before the test goes on.
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    // The bytes the order is saved as.
    static std::string savedBytes(TOrderForm& form) {
        // The order is written through the same stream as a save. Two states compare equal only if
        // they would be saved as the same bytes.
        TSpecStream stream;
        form.Order().SaveToStream(stream);
        return stream.Bytes();
    }

    // A window over four priced positions whose names run against their labels.
    TOrderForm* windowWithPositions() {
        // Positions are numbered 001 to 004, with names running from Окно Г down to Окно А, so a
        // sort by name reverses the list. The last argument runs 600, 700, 800, 900, and the
        // articles run 1 to 4.
        TOrderForm* form = newWindow("О-1");
        const char* names[] = {"Окно Г", "Окно В", "Окно Б", "Окно А"};
        for (int i = 0; i < 4; ++i) {
            addPosition(form->Order(), "00" + std::to_string(i + 1), names[i], 600 + 100 * i);
            giveArticle(form->Order().Position(i), i + 1);
        }
        // The positions go straight into the order, so the list view must be rebuilt to show them.
        form->RefreshAll();
        return form;
    }

    // Adds one to the price of catalog article A1 so that a recalculation changes the order's
    // bytes. A failed Locate returns from this helper only, and the test goes on.
    void raiseArticlePrice() {
        ASSERT_TRUE(dm.T_Catalog.Locate("ID", {Value(std::string("A1"))}));
        const double price = dm.T_Catalog.AsFloat("Price");
        dm.T_Catalog.Edit();
        dm.T_Catalog.SetValue("Price", price + 1);
        dm.T_Catalog.Post();
    }

    std::string orderFile(const std::string& name) const { return paths.OrdersDir + "/" + name; }

    static void expectItem(TOrderForm& form, const char* item, const QString& caption, bool enabled) {
        // Failures are tagged with the item's name, since one case checks several items.
        SCOPED_TRACE(item);
        EXPECT_EQ(caption, form.Item(item)->text());
        EXPECT_EQ(enabled, form.Item(item)->isEnabled());
    }
};

// stepName is the text the Undo and Redo items must show after their colon once this step is done.
struct StepCase {
    const char* name;
    std::function<void(TOrderForm&)> step;
    const char* stepName;
};

TEST_F(UndoOrderWindow, EachStepUndoneAndRedoneGivesTheSavedBytes) {
    // The folder must exist before the second order is saved into it.
    fs::create_directories(paths.OrdersDir);
    // A second order with two positions, saved to the file that the "adding from a file" case
    // picks in its file dialog.
    TkvfOrder other;
    other.OrderNo = "Д-2";
    addPosition(other, "7", "Чужое", 600, 600);
    addPosition(other, "8", "Чужое 2", 800, 600);
    ASSERT_TRUE(other.SaveToFile(orderFile("Д-2.kfo370"), prompter));

    const StepCase cases[] = {
        {"a new position",
         [this](TOrderForm& form) {
             // The position dialog is replaced by a function that fills in position 005 and
             // returns true as if accepted. The fittings dialog that follows then gives it article
             // 1.
             form.SetPositionDialog([](TkvfConstruction& position, QWidget*) {
                 position.No = "005";
                 position.Name = "Окно Д";
                 position.Number = 2;
                 position.SetShape({500, 900, 0, 0, 0, 0, 0}, 0);
                 return true;
             });
             form.SetFittingsDialog([this](TkvfConstruction& position, QWidget*) {
                 giveArticle(position, 1);
                 return true;
             });
             form.Item("NewPosItem")->trigger();
         },
         "добавление позиции 005"},
        {"an edit of the fittings",
         [this](TOrderForm& form) {
             // Index 1 is the second position, 002, which matches the expected step name.
             form.ListView()->SelectIndex(1);
             // Article 5 differs from the article 2 the position was given, so the edit changes
             // the bytes.
             form.SetFittingsDialog([this](TkvfConstruction& position, QWidget*) {
                 giveArticle(position, 5);
                 return true;
             });
             form.Item("EditPosItem")->trigger();
         },
         "изменение позиции 002"},
        {"a deletion",
         [this](TOrderForm& form) {
             // Index 2 is position 003. The true answer queued next accepts the delete
             // confirmation.
             form.ListView()->SelectIndex(2);
             prompter.confirmAnswers.push_back(true);
             form.Item("DeletePosItem")->trigger();
         },
         "удаление позиции 003"},
        {"clearing",
         [this](TOrderForm& form) {
             // The queued answer accepts the confirmation before the order is cleared.
             prompter.confirmAnswers.push_back(true);
             form.Item("ClearOrderItem")->trigger();
         },
         "очистка заказа"},
        {"a paste",
         [](TOrderForm& form) {
             // All four positions are copied and pasted back, so the order grows and its bytes
             // change.
             form.ListView()->selectAll();
             form.Item("CopyItem")->trigger();
             form.Item("PasteItem")->trigger();
         },
         "вставка позиций"},
        {"adding from a file",
         [this](TOrderForm& form) {
             // Runs when the file dialog opens: it selects the saved second order and accepts. A
             // failed ASSERT here returns from this function only.
             WhenModalShown([this](QWidget* modal) {
                 auto* dialog = qobject_cast<QFileDialog*>(modal);
                 ASSERT_NE(nullptr, dialog);
                 dialog->selectFile(QString::fromStdString(orderFile("Д-2.kfo370")));
                 static_cast<QDialog*>(dialog)->accept();
             });
             form.Item("MergeItem")->trigger();
             settle(); // the recalculation it asks for is declined
         },
         "добавление из файла"},
        {"a drag to another place", [](TOrderForm& form) { emit form.ListView()->RowDropped(0, 2); },
         "перемещение позиции 001"},
        {"an exclusion",
         [](TOrderForm& form) {
             // Unchecking the check column of row 3, position 004, excludes it.
             form.ListView()->topLevelItem(3)->setCheckState(TPositionList::CheckColumn, Qt::Unchecked);
         },
         "исключение позиции 004"},
        {"an exclusion of all",
         [](TOrderForm& form) {
             QHeaderView* header = form.ListView()->header();
             // A point 5 pixels into the check column's header section. A click there toggles the
             // exclusion of every position at once.
             const QPoint check(header->sectionViewportPosition(TPositionList::CheckColumn) + 5, 5);
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, check);
         },
         "исключение всех позиций"},
        {"a sort",
         [](TOrderForm& form) {
             QHeaderView* header = form.ListView()->header();
             // A click on the name column's header sorts by name, which reverses the Г-to-А order
             // built above.
             const QPoint name(header->sectionViewportPosition(TPositionList::NameColumn) + 5, 5);
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, name);
         },
         "сортировка по изделиям"},
        {"the order's properties",
         [](TOrderForm& form) {
             WhenModalShown([](QWidget* dialog) {
                 // Changes the customer and presses OK on the properties dialog. settle then lets
                 // the dialog's closing finish.
                 dialog->findChild<QLineEdit*>("CustomerEdit")->setText(QString::fromUtf8("Сидоров"));
                 dialog->findChild<QPushButton*>("OkBut")->click();
             });
             form.Item("PropertyItem")->trigger();
             settle();
         },
         "изменение реквизитов заказа"},
        {"a recalculation",
         [this](TOrderForm& form) {
             // Without the price raise, the recalculation would leave the bytes unchanged and the
             // ASSERT_NE below would stop the case.
             raiseArticlePrice();
             prompter.confirmAnswers.push_back(true);
             form.Item("RecalcItem")->trigger();
         },
         "пересчет заказа"},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        TOrderForm* form = windowWithPositions();
        // The window is new, so Undo starts disabled and without a step name.
        expectItem(*form, "UndoItem", QString::fromUtf8("Отменить"), false);
        const std::string before = savedBytes(*form);
        c.step(*form);
        const std::string after = savedBytes(*form);
        // A step that left the bytes unchanged would make the undo and redo checks prove nothing.
        ASSERT_NE(before, after);
        const QString step = QString::fromUtf8(c.stepName);
        expectItem(*form, "UndoItem", QString::fromUtf8("Отменить: ") + step, true);
        expectItem(*form, "RedoItem", QString::fromUtf8("Повторить"), false);

        form->Item("UndoItem")->trigger();
        EXPECT_TRUE(SameBytes(before, savedBytes(*form)));
        // The list must be rebuilt along with the order, so its row count has to match after undo
        // and again after redo.
        EXPECT_EQ(form->Order().Count(), form->ListView()->topLevelItemCount());
        expectItem(*form, "UndoItem", QString::fromUtf8("Отменить"), false);
        expectItem(*form, "RedoItem", QString::fromUtf8("Повторить: ") + step, true);

        form->Item("RedoItem")->trigger();
        EXPECT_TRUE(SameBytes(after, savedBytes(*form)));
        EXPECT_EQ(form->Order().Count(), form->ListView()->topLevelItemCount());
        expectItem(*form, "UndoItem", QString::fromUtf8("Отменить: ") + step, true);

        // Answering No to the save prompt closes the window without writing the order, so the next
        // case starts from a fresh window.
        prompter.yesNoCancelAnswers.push_back(YesNoCancelAnswer::No);
        form->parentWidget()->close();
        settle();
    }
}

TEST_F(UndoOrderWindow, UndoAfterASaveMarksTheOrderChanged) {
    TOrderForm* form = windowWithPositions();
    form->ListView()->SelectIndex(0);
    prompter.confirmAnswers.push_back(true);
    form->Item("DeletePosItem")->trigger();
    // After the save, the deletion is part of the saved state, and the window reports nothing
    // unsaved.
    ASSERT_TRUE(form->SaveToFile(orderFile("О-1.kfo370")));
    EXPECT_FALSE(form->Unsaved());
    EXPECT_FALSE(main->Item("SaveItem")->isEnabled());

    form->Item("UndoItem")->trigger();
    EXPECT_TRUE(form->Unsaved());
    EXPECT_TRUE(main->Item("SaveItem")->isEnabled());
    form->Item("RedoItem")->trigger();
    // Redo brings back the state that was saved, so the changed flag and the main window's Save
    // item go back as well.
    EXPECT_FALSE(form->Unsaved()) << "back at the state saved";
    EXPECT_FALSE(main->Item("SaveItem")->isEnabled());

    form->Item("UndoItem")->trigger();
    // Cancel keeps the window open. The last prompt recorded shows that closing asked whether to
    // save.
    prompter.yesNoCancelAnswers.push_back(YesNoCancelAnswer::Cancel);
    form->parentWidget()->close();
    settle();
    EXPECT_EQ("Сохранить заказ?", prompter.records.back().text);
}

TEST_F(UndoOrderWindow, KeysUndoAndRedo) {
    TOrderForm* form = windowWithPositions();
    // Both of these key sequences must redo.
    const QKeySequence redoKeys[] = {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Z), form->Item("UndoItem")->shortcut());
    EXPECT_EQ(QList<QKeySequence>(std::begin(redoKeys), std::end(redoKeys)),
              form->Item("RedoItem")->shortcuts());

    // Shortcuts reach a window that is active, with the focus in the order window.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    form->ListView()->setFocus();
    const std::string before = savedBytes(*form);
    // Unchecking a position makes a change that can be undone without going through any menu item.
    form->ListView()->topLevelItem(0)->setCheckState(TPositionList::CheckColumn, Qt::Unchecked);
    const std::string after = savedBytes(*form);
    // Each round undoes with Ctrl+Z and redoes with one of the redo keys. After the first round's
    // redo the change is back, so the second round can undo it again.
    for (const QKeySequence& redo : redoKeys) {
        SCOPED_TRACE(redo.toString().toStdString());
        QTest::keySequence(form->ListView(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        EXPECT_TRUE(SameBytes(before, savedBytes(*form)));
        QTest::keySequence(form->ListView(), redo);
        EXPECT_TRUE(SameBytes(after, savedBytes(*form)));
    }
}

} // namespace
} // namespace kvf
