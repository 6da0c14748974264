// Changing a position's shape and sizes from the order window: the position
// dialog opened on the position, the fittings choice kept and computed again,
// and the fittings dialog when the choice no longer fits.

#include "order_fixture.h"

#include "base/typed_stream.h"
#include "engine/order_recalc.h"
#include "fittings_fixture.h"
#include "model/furn_comp.h"
#include "ui/dialogs/set_furn_dlg.h"
#include "ui/dialogs/simple_pos_prop_dlg.h"
#include "ui/widgets/position_list.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace kvf {
namespace {

using test::Pick;
using test::WhenModalShown;
using test::WhenModalsShown;

// Fittings picked for one sash in the fittings dialog. A null complect leaves that sash unchosen,
// and a null handle or hinge leaves that combo as the dialog offers it.
struct SashChoice {
    const char* complect;
    const char* handle;
    const char* hinge;
};

// Each test opens an order window over the demo catalog and answers its modal dialogs through
// hooks registered before the triggering action. The fixture's prompter records every message the
// window would show, so tests clear it before the step they check.
class EditSizeTest : public test::OrderWindowFixture {
protected:
    // The catalog is chosen in the constructor so the window and the helpers below, including
    // recomputed, work on the same demo data.
    EditSizeTest() { useDemoCatalog(); }

    // A window with one position of `sizes` whose fittings the user chose in the fittings dialog.
    TOrderForm* windowWith(const TkvfShapeSizes& sizes, const SashChoice& left, const SashChoice& right) {
        TOrderForm* form = newWindow("РЗ-1");
        // Stands in for the interactive position dialog. It fills the new position from the
        // order's systems and colour, sets the shape and sizes, and returns true so the window
        // goes on as after OK. The count 2 and the name are checked after resizing to show they
        // survive it.
        form->SetPositionDialog([sizes](TkvfConstruction& position, QWidget*) {
            position.No = position.Order->NextFreeNo();
            position.FurnSys = position.Order->FurnSys;
            position.ProfSys = position.Order->ProfSys;
            position.Color = position.Order->FurnColor;
            position.Name = "Окно";
            position.Number = 2;
            position.ConstrType = ShapeConstrType(sizes.Shape);
            position.SetShape(sizes, 215);
            return true;
        });
        // Registered before the trigger because the fittings dialog is modal and opens inside the
        // trigger call; the hook answers it with the given sash choices.
        WhenModalShown([&](QWidget* modal) { choose(modal, left, right); });
        form->Item("NewPosItem")->trigger();
        // Fails here if the position was not added, for example when the fittings dialog was not
        // confirmed.
        EXPECT_EQ(1, form->Order().Count());
        return form;
    }

    // Static so that hooks capturing nothing but the dialog can call it.
    static void choose(QWidget* modal, const SashChoice& left, const SashChoice& right) {
        auto* dialog = qobject_cast<TSetFurnDlg*>(modal);
        ASSERT_NE(nullptr, dialog);
        // Combos are picked by their shown text; handle and hinge are optional so a sash can carry
        // only a complect.
        auto pick = [dialog](const SashChoice& choice) {
            Pick(dialog->ComplectCombo, choice.complect);
            if (choice.handle != nullptr)
                Pick(dialog->HandleCombo, choice.handle);
            if (choice.hinge != nullptr)
                Pick(dialog->HingeCombo, choice.hinge);
        };
        // Clicked only when enabled; for a single sash the radio may be disabled while the dialog
        // already shows the only sash.
        if (dialog->LeftFlugelRadio->isEnabled())
            dialog->LeftFlugelRadio->click();
        pick(left);
        // With a null right complect the dialog is confirmed with only the left sash chosen.
        if (right.complect != nullptr) {
            dialog->RightFlugelRadio->click();
            pick(right);
        }
        dialog->OkBut->click();
    }

    // Opens "Изменить размеры..." on the position and runs `fill` on the dialog before OK.
    static void resize(TOrderForm& form, const std::function<void(TSimplePosPropDlg&)>& fill) {
        // The resize command works on the selected row, so the first row is made current and the
        // selection checked before triggering.
        form.ListView()->setCurrentItem(form.ListView()->topLevelItem(0));
        ASSERT_EQ(0, form.SelectedIndex());
        // The hook runs `fill` while the size dialog is modal, then confirms it with OK.
        WhenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<TSimplePosPropDlg*>(modal);
            ASSERT_NE(nullptr, dialog);
            fill(*dialog);
            dialog->findChild<QPushButton*>("OkBut")->click();
        });
        form.Item("ResizePosItem")->trigger();
    }

    // selectAll comes first so keyClicks replaces the old text instead of appending to it. Typing
    // key by key runs the field's edit handlers as a user would.
    static void type(QDialog& dialog, const char* name, const char* text) {
        auto* field = dialog.findChild<QLineEdit*>(name);
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Serialized bytes let whole positions and orders be compared with one equality, covering
    // fields no assertion names.
    static std::string image(const TkvfConstruction& position) {
        TSpecStream stream;
        position.SaveToStream(stream);
        return stream.Bytes();
    }
    static std::string image(const TkvfOrder& order) {
        TSpecStream stream;
        order.SaveToStream(stream);
        return stream.Bytes();
    }

    // The position as the command line makes it: the old one given the sizes, its choice applied again.
    std::string recomputed(const TkvfConstruction& old, const TkvfShapeSizes& sizes) {
        // The copy is tied to the old position's order so the lookups below read that order's
        // currencies and currency.
        TkvfConstruction copy(old.Order);
        copy.CopyFrom(old);
        copy.ConstrType = ShapeConstrType(sizes.Shape);
        copy.SetShape(sizes, 215);
        CatalogLookups lookups(*demo, {&old.Order->Currencies, old.Order->CurrencyID});
        ReapplyFurn(EngineContext{*demo, lookups, prompter, false}, copy);
        return image(copy);
    }

    // A sash without fittings gives an empty vector, so a single window's unused right sash
    // compares equal before and after.
    static std::vector<std::string> parts(const TkvfFlugel& sash) {
        if (!sash.FurnComp)
            return {};
        const TkvfFurnComp& comp = *sash.FurnComp;
        return {comp.Complect, comp.HandlePart, comp.Hinge};
    }
};

// For each case the resize must show no message, keep each sash's parts, and give the same bytes
// as recomputed. It must also update the list row and form exactly one undo step.
TEST_F(EditSizeTest, NewSizesKeepTheFittingsChoiceOfEachSash) {
    struct Case {
        const char* name;
        TkvfShapeSizes sizes;
        SashChoice left;
        SashChoice right;
        const char* width;
        const char* height;
        TkvfShapeSizes resized;
        const char* shown;
    };
    // `resized` holds the sizes expected to reach the position after typing `width` and `height`;
    // recomputed builds the expected position from them.
    const Case cases[] = {
        {"single sash",
         {800, 1200, 0, 0, 0, 0, 0},
         {"K-DK", "H-STD", "B-STD"},
         {nullptr, nullptr, nullptr},
         "900",
         "1300",
         {900, 1300, 0, 0, 0, 0, 0},
         "900 1300"},
        {"pair, left sash main",
         {1400, 1400, 2, 700, 700, 0, 0},
         {"K-DK-S1", "H-KEY", "B-HVY"},
         {"K-ST-S2", nullptr, nullptr},
         "1600",
         "1500",
         {1600, 1500, 2, 800, 800, 0, 0},
         "1600 1500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOrderForm* form = windowWith(c.sizes, c.left, c.right);
        const TkvfConstruction& before = form->Order().Position(0);
        // A copy is taken because `before` refers into the order and would show the new state once
        // the dialog is confirmed.
        TkvfConstruction old(&form->Order());
        old.CopyFrom(before);
        const std::string orderBefore = image(form->Order());
        const std::vector<std::string> leftParts = parts(before.LeftFlugel);
        const std::vector<std::string> rightParts = parts(before.RightFlugel);
        // Messages from creating the window are dropped, so the check after resizing sees only
        // what the resize produced.
        prompter.records.clear();

        resize(*form, [&](TSimplePosPropDlg& dialog) {
            // The dialog must open on the position's current shape, sizes and count before
            // anything is typed.
            EXPECT_EQ(c.sizes.Shape, dialog.ShapeIndex());
            EXPECT_EQ(c.sizes.B, dialog.WidthValue());
            EXPECT_EQ(c.sizes.H, dialog.HeightValue());
            EXPECT_EQ(c.sizes.X, dialog.XValue());
            EXPECT_EQ(QString::fromUtf8("2"), dialog.findChild<QLineEdit*>("NumEdit")->text());
            type(dialog, "WidthEdit", c.width);
            type(dialog, "HeightEdit", c.height);
        });

        const TkvfConstruction& after = form->Order().Position(0);
        // Any message means the old choice was not kept silently; the first message's text is
        // printed when this fails.
        EXPECT_TRUE(prompter.records.empty()) << prompter.records.front().text;
        EXPECT_EQ(leftParts, parts(after.LeftFlugel));
        EXPECT_EQ(rightParts, parts(after.RightFlugel));
        EXPECT_EQ(recomputed(old, c.resized), image(after));
        EXPECT_EQ(2, after.Number);
        EXPECT_EQ("Окно", after.Name);
        const QTreeWidgetItem* row = form->ListView()->topLevelItem(0);
        // The two columns after the number column show width and height. In the first case "900"
        // and "1300" join to "900 1300".
        EXPECT_EQ(QString(c.shown),
                  row->text(TPositionList::NoColumn + 1) + " " + row->text(TPositionList::NoColumn + 2));
        EXPECT_TRUE(form->Unsaved());

        // One step of the undo history, taken back and done again whole.
        const std::string orderAfter = image(form->Order());
        // The undo label names the step and the position number, zero-padded to three digits.
        EXPECT_EQ(QString::fromUtf8("Отменить: изменение размеров позиции 001"),
                  form->Item("UndoItem")->text());
        // Undo must bring back the bytes from before the dialog and redo the bytes after it, which
        // shows the resize is a single step.
        form->Item("UndoItem")->trigger();
        EXPECT_EQ(orderBefore, image(form->Order()));
        form->Item("RedoItem")->trigger();
        EXPECT_EQ(orderAfter, image(form->Order()));
        // Closing the window's parent and processing the events lets the next case start from a
        // fresh window.
        form->parentWidget()->close();
        QCoreApplication::processEvents();
    }
}

// A pair whose main sash moves to the right: the left sash's main complect no longer fits.
class EditSizeMisfitTest : public EditSizeTest {
protected:
    // Starts from a pair whose left sash is main and carries the complect chosen for that role.
    // `saved` is the order's bytes before any change.
    void SetUp() override {
        form = windowWith({1400, 1400, 2, 700, 700, 0, 0}, {"K-DK-S1", "H-KEY", "B-HVY"},
                          {"K-ST-S2", nullptr, nullptr});
        saved = image(form->Order());
        prompter.records.clear();
    }

    // The size dialog turned into the pair with the right sash main, then `fittings` on the
    // fittings dialog.
    void swapMainSash(const std::function<void(QWidget*)>& fittings) {
        form->ListView()->setCurrentItem(form->ListView()->topLevelItem(0));
        // Two hooks answered in order: first the size dialog, then the fittings dialog the window
        // opens after its warning.
        WhenModalsShown({[](QWidget* modal) {
                             auto* dialog = qobject_cast<TSimplePosPropDlg*>(modal);
                             ASSERT_NE(nullptr, dialog);
                             // Index 1 is the pair with the right sash main, as the PairRightMain
                             // check in the OK test confirms.
                             dialog->SetShapeIndex(1);
                             dialog->findChild<QPushButton*>("OkBut")->click();
                         },
                         fittings});
        form->Item("ResizePosItem")->trigger();
        // Exactly one warning, naming the left sash's complect, comes before the fittings dialog.
        ASSERT_EQ(1u, prompter.records.size());
        EXPECT_EQ(MessageKind::Warning, prompter.records[0].kind);
        EXPECT_EQ("Комплект фурнитуры [Штульповое окно: активная створка слева] не подходит для левой "
                  "створки новой "
                  "формы.\r\nВыберите фурнитуру для новых размеров.",
                  prompter.records[0].text);
    }

    TOrderForm* form = nullptr;
    std::string saved;
};

// Cancel in the fittings dialog must leave the order byte-equal to `saved`, with the left sash
// still main.
TEST_F(EditSizeMisfitTest, CancelInTheFittingsDialogKeepsTheOldPositionWhole) {
    swapMainSash([](QWidget* modal) {
        auto* dialog = qobject_cast<TSetFurnDlg*>(modal);
        ASSERT_NE(nullptr, dialog);
        dialog->CancelBut->click();
    });
    EXPECT_EQ(saved, image(form->Order()));
    EXPECT_EQ(AsByte(TConstrType::PairLeftMain), form->Order().Position(0).ConstrType);
}

TEST_F(EditSizeMisfitTest, OkInTheFittingsDialogTakesTheNewChoice) {
    swapMainSash([](QWidget* modal) {
        // The new choice swaps the roles: the left sash takes a plain complect, and the right one
        // takes the main complect with handle and hinge.
        choose(modal, {"K-ST-S1", nullptr, nullptr}, {"K-DK-S2", "H-KEY", "B-HVY"});
    });
    const TkvfConstruction& position = form->Order().Position(0);
    EXPECT_EQ(AsByte(TConstrType::PairRightMain), position.ConstrType);
    ASSERT_TRUE(position.LeftFlugel.FurnComp);
    ASSERT_TRUE(position.RightFlugel.FurnComp);
    EXPECT_EQ("K-ST-S1", position.LeftFlugel.FurnComp->Complect);
    EXPECT_EQ("K-DK-S2", position.RightFlugel.FurnComp->Complect);
    // A nonzero item count shows the right sash's complect was computed, not only named.
    EXPECT_GT(position.RightFlugel.FurnComp->ItemCount(), 0);
    EXPECT_NE(saved, image(form->Order()));
}

// A height no article of the complect is made for: the computation's message, then the dialog.
TEST_F(EditSizeTest, ASizeTheComplectIsNotMadeForGoesThroughTheFittingsDialog) {
    // A single sash, later given a height of 2600 in the size dialog.
    TOrderForm* form =
        windowWith({800, 1200, 0, 0, 0, 0, 0}, {"K-DK", "H-STD", "B-STD"}, {nullptr, nullptr, nullptr});
    const std::string saved = image(form->Order());
    prompter.records.clear();
    form->ListView()->setCurrentItem(form->ListView()->topLevelItem(0));
    bool fittingsShown = false;
    WhenModalsShown({[](QWidget* modal) {
                         auto* dialog = qobject_cast<TSimplePosPropDlg*>(modal);
                         ASSERT_NE(nullptr, dialog);
                         type(*dialog, "HeightEdit", "2600");
                         dialog->findChild<QPushButton*>("OkBut")->click();
                     },
                     [&fittingsShown](QWidget* modal) {
                         auto* dialog = qobject_cast<TSetFurnDlg*>(modal);
                         ASSERT_NE(nullptr, dialog);
                         fittingsShown = true;
                         // The label shows the new sizes, 800 by the typed 2600, so the user picks
                         // fittings for the size that failed.
                         EXPECT_EQ(QString("800 x 2600"), dialog->FalzSizeLab->text());
                         dialog->CancelBut->click();
                     }});
    form->Item("ResizePosItem")->trigger();
    EXPECT_TRUE(fittingsShown);
    // Exactly one message, the computation's, shown before the dialog; Cancel adds none.
    ASSERT_EQ(1u, prompter.records.size());
    EXPECT_TRUE(prompter.records[0].text.starts_with("В БД артикулов фурнитуры не найден подходящий"))
        << prompter.records[0].text;
    // After Cancel the order is unchanged.
    EXPECT_EQ(saved, image(form->Order()));
}

} // namespace
} // namespace kvf
