// The fittings dialog driven like a user on the demo catalog.

#include "base/typed_stream.h"
#include "catalog/catalog_lookups.h"
#include "catalog/complect_groups.h"
#include "engine/order_recalc.h"
#include "fittings_fixture.h"
#include "model/furn_comp.h"
#include "ui/dialogs/change_furn_dlg.h"
#include "ui/dialogs/select_complect_dlg.h"
#include "ui/dialogs/set_furn_dlg.h"
#include "ui/widgets/data_grid.h"
#include "ui/widgets/money_text.h"
#include "ui/widgets/trace_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <set>

namespace kvf {
namespace {

using test::Offered;
using test::Pick;

// Helpers that turn a sash's composition, the "Спецификация" rows and a whole position into
// comparable values.
class FittingsDialogTest : public test::DemoCatalogTest {
protected:
    // The items of a sash as "ID x Count" lines.
    static std::vector<std::string> Items(const TkvfFlugel& sash) {
        std::vector<std::string> lines;
        // A sash without a composition yields an empty list.
        if (sash.FurnComp) {
            for (int i = 0; i < sash.FurnComp->ItemCount(); ++i) {
                const TkvfFurnItem& item = sash.FurnComp->Item(i);
                lines.push_back(item.ID + " x " + std::to_string(item.Count));
            }
        }
        return lines;
    }
    // The rows of the "Спецификация" page as "№ name x count" ("" for the separator row).
    static std::vector<std::string> ItemRows(const TSetFurnDlg& dialog) {
        std::vector<std::string> rows;
        const QTableWidget* list = dialog.ItemListView;
        for (int r = 0; r < list->rowCount(); ++r) {
            // The separator row has no item in column 1 and is kept as an empty string, so row
            // positions still line up.
            if (list->item(r, 1) == nullptr) {
                rows.emplace_back();
                continue;
            }
            rows.push_back(list->item(r, 1)->text().toStdString() + " " +
                           list->item(r, 7)->text().toStdString() + " x " +
                           list->item(r, 6)->text().toStdString());
        }
        return rows;
    }
    // The serialized bytes of the position; equal images mean that everything the position saves
    // is equal.
    static std::string Image(const TkvfConstruction& position) {
        TSpecStream stream;
        position.SaveToStream(stream);
        return stream.Bytes();
    }
};

TEST_F(FittingsDialogTest, SingleSashChoiceComputesWhatRecalcComputes) {
    // Shape 0 is a single sash, so the sash radios and the latch list are off and the rebate size
    // is the whole 800 x 1200.
    TkvfConstruction& position = NewPosition(0, 800, 1200);
    TSetFurnDlg dialog(*context, position);
    EXPECT_FALSE(dialog.LeftFlugelRadio->isEnabled());
    EXPECT_FALSE(dialog.RightFlugelRadio->isEnabled());
    EXPECT_FALSE(dialog.LatchCombo->isEnabled());
    EXPECT_EQ(QString("800 x 1200"), dialog.FalzSizeLab->text());

    Pick(dialog.ComplectCombo, "K-DK");
    Pick(dialog.HandleCombo, "H-STD");
    Pick(dialog.HingeCombo, "B-STD");
    // Choosing only touches the preview copy: the choice without items.
    ASSERT_TRUE(dialog.Preview().LeftFlugel.FurnComp);
    EXPECT_EQ("H-STD", dialog.Preview().LeftFlugel.FurnComp->HandlePart);
    EXPECT_EQ(0, dialog.Preview().LeftFlugel.FurnComp->ItemCount());
    EXPECT_FALSE(position.LeftFlugel.FurnComp);
    // Page 2 computes the composition; the ASSERT is there because the page can refuse to open
    // when the computation fails.
    dialog.Pages->setCurrentIndex(2);
    ASSERT_EQ(2, dialog.Pages->currentIndex());
    const std::vector<std::string> shown = ItemRows(dialog);
    const std::string total = dialog.CostPanel->text().toStdString();
    dialog.OkBut->click();
    // On failure the number of prompter records is printed to help find the message that stopped
    // OK.
    ASSERT_EQ(QDialog::Accepted, dialog.result()) << ::testing::PrintToString(prompter.records.size());

    ASSERT_TRUE(position.LeftFlugel.FurnComp);
    EXPECT_EQ("K-DK", position.LeftFlugel.FurnComp->Complect);
    EXPECT_EQ("H-STD", position.LeftFlugel.FurnComp->HandlePart);
    EXPECT_EQ("B-STD", position.LeftFlugel.FurnComp->Hinge);
    EXPECT_FALSE(Items(position.LeftFlugel).empty());

    // The same choice recomputed as the command line's recalculation does it.
    TkvfConstruction& copy = order.AddPosition();
    copy.CopyFrom(position);
    // The lookups use the order's currencies and currency ID so that the cost is priced as the
    // dialog prices it.
    CatalogLookups lookups(dm, {&order.Currencies, order.CurrencyID});
    ReapplyFurn(EngineContext{dm, lookups, prompter, false}, copy);
    EXPECT_EQ(Items(copy.LeftFlugel), Items(position.LeftFlugel));
    EXPECT_EQ(copy.Cost, position.Cost);
    EXPECT_EQ(Image(copy), Image(position));

    // The "Спецификация" page listed exactly those items, priced to the position's cost.
    std::vector<std::string> expected;
    for (int i = 0; i < copy.LeftFlugel.FurnComp->ItemCount(); ++i) {
        const TkvfFurnItem& item = copy.LeftFlugel.FurnComp->Item(i);
        // Rows are numbered from 1 with ". " and use the catalog name; the second argument of
        // GetArticleName is passed as in the dialog's list.
        expected.push_back(std::to_string(i + 1) + ". " + lookups.GetArticleName(item.ID, true) + " x " +
                           std::to_string(item.Count));
    }
    EXPECT_EQ(expected, shown);
    // The cost panel shows the cost as money text in the order's shown currency.
    EXPECT_EQ(MoneyText(copy.Cost, ShownCurrencyOf(&lookups, order.CurrencyID)).toStdString(), total);
}

TEST_F(FittingsDialogTest, MissingComplectMessages) {
    struct Case {
        const char* name;
        int shape;
        const char* leftComplect; // chosen for sash 1 before OK, or nullptr
        const char* message;
    };
    // A single sash has one message; a pair names the side that is missing, the left one first
    // when both are missing.
    const Case cases[] = {
        {"single sash", 0, nullptr, "Не указан комплект фурнитуры!"},
        {"pair without either", 2, nullptr, "Не указан левый комплект фурнитуры!"},
        {"pair without the right one", 2, "K-DK-S1", "Не указан правый комплект фурнитуры!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records are cleared per case so each case sees only its own error.
        prompter.records.clear();
        TkvfConstruction& position =
            c.shape == 0 ? NewPosition(0, 800, 1200) : NewPosition(2, 1400, 1400, 700, 700);
        const std::string before = Image(position);
        TSetFurnDlg dialog(*context, position);
        if (c.leftComplect != nullptr)
            Pick(dialog.ComplectCombo, c.leftComplect);
        dialog.OkBut->click();
        EXPECT_NE(QDialog::Accepted, dialog.result());
        EXPECT_EQ(std::vector<std::string>{c.message}, prompter.Texts(MessageKind::Error));
        // A refused OK leaves the position byte for byte as it was.
        EXPECT_EQ(before, Image(position));
    }
}

TEST_F(FittingsDialogTest, CancelLeavesThePositionUntouched) {
    TkvfConstruction& position = NewPosition(0, 800, 1200);
    const std::string before = Image(position);
    // ExecuteSetFurnDlg shows the dialog modally, so the choices are made from the callback.
    test::WhenModalShown([](QWidget* modal) {
        auto* dialog = qobject_cast<TSetFurnDlg*>(modal);
        ASSERT_NE(nullptr, dialog);
        Pick(dialog->ComplectCombo, "K-DK");
        dialog->WidthEdit->setValue(82.5);
        dialog->Pages->setCurrentIndex(2); // computes the composition into the position
        EXPECT_GT(dialog->ItemListView->rowCount(), 0);
        dialog->CancelBut->click();
    });
    EXPECT_FALSE(ExecuteSetFurnDlg(*context, position, nullptr));
    // Even though page 2 computed into the position, Cancel must bring back the bytes taken
    // before.
    EXPECT_EQ(before, Image(position));
    EXPECT_EQ(82.5, setup.DefProfWidth) << "the profile shown is remembered however the dialog closes";
    // No filter is left on T_FrnComp after the dialog.
    EXPECT_FALSE(dm.T_FrnComp.Filtered());
}

TEST_F(FittingsDialogTest, ComplectListOffersTheSubGroupsOfTheSashShown) {
    struct Case {
        const char* name;
        int shape;
        int sashShown;
        std::vector<std::string> offered;
    };
    // Shape 2 has the main sash on the left and shape 1 on the right; the sub-groups offered
    // depend on which sash is shown and which is main.
    const Case cases[] = {
        // The transom, arch and trapezium complects do not fit an 800 x 1200 rectangle.
        {"single sash: sub-group 0 that fits", 0, 1, {"K-D", "K-DK", "K-PSK-L", "K-PSK-R"}},
        {"left main, sash 1: sub-group 11", 2, 1, {"K-DK-S1"}},
        {"left main, sash 2: sub-groups 22 to 24", 2, 2, {"K-ST-S2"}},
        {"right main, sash 2: sub-group 21", 1, 2, {"K-DK-S2"}},
        {"right main, sash 1: sub-groups 12 to 14", 1, 1, {"K-ST-S1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TkvfConstruction& position =
            c.shape == 0 ? NewPosition(0, 800, 1200) : NewPosition(c.shape, 1400, 1400, 700, 700);
        TSetFurnDlg dialog(*context, position);
        if (dialog.CurrentSash() != c.sashShown)
            (c.sashShown == 1 ? dialog.LeftFlugelRadio : dialog.RightFlugelRadio)->click();
        ASSERT_EQ(c.sashShown, dialog.CurrentSash());
        EXPECT_EQ(c.offered, Offered(dialog.ComplectCombo));
    }
    // Filling the lists for any shape raises no message.
    EXPECT_TRUE(prompter.records.empty());
}

TEST_F(FittingsDialogTest, ChoosingASystemNarrowsTheListsToItsFamily) {
    TkvfConstruction& position = NewPosition(2, 1400, 1400, 700, 700);
    TSetFurnDlg dialog(*context, position);
    EXPECT_EQ((std::vector<std::string>{"1205", "1310"}), Offered(dialog.FurnSysCombo)) << "systems in use";
    EXPECT_EQ((std::vector<std::string>{"K13", "K9", "KW"}), Offered(dialog.ProfSysCombo));
    Pick(dialog.ComplectCombo, "K-DK-S1");
    const QString complectText = dialog.ComplectCombo->currentText();

    // A new system clears the strike-plate choice and narrows the strike-plate, colour and
    // complect lists to its family.
    Pick(dialog.FurnSysCombo, "1310");
    EXPECT_EQ("", dialog.ProfSysCombo->Value()) << "a new system clears the strike-plate system";
    EXPECT_EQ((std::vector<std::string>{"O13", "OAL"}), Offered(dialog.ProfSysCombo));
    EXPECT_EQ((std::vector<std::string>{"BR", "SI", "WH"}), Offered(dialog.ColorCombo));
    EXPECT_EQ(std::vector<std::string>{}, Offered(dialog.ComplectCombo))
        << "the family has no pair complects";
    // The complect chosen before stays as value and text even though the list no longer offers it.
    EXPECT_EQ("K-DK-S1", dialog.ComplectCombo->Value());
    EXPECT_EQ(complectText, dialog.ComplectCombo->currentText());
}

TEST_F(FittingsDialogTest, DoorHandleGroupRestrictsTheLocks) {
    struct Case {
        const char* name;
        const char* handle; // nullptr: none chosen
        std::vector<std::string> locks;
    };
    const Case cases[] = {
        {"no handle: every door lock group", nullptr, {"L-ELEC", "L-MECH", "L-MULTI", "L-UNI"}},
        {"handle of group 33: 41, 43, 42", "H-PRESS", {"L-MECH", "L-MULTI", "L-UNI"}},
        {"handle of group 34: 41, 44, 42", "H-BAR", {"L-ELEC", "L-MULTI", "L-UNI"}},
        {"handle of group 31: every door lock group", "H-BAL", {"L-ELEC", "L-MECH", "L-MULTI", "L-UNI"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // ObjectType 1 makes the position a door, whose handle list holds door handles.
        TkvfConstruction& position = NewPosition(0, 900, 2100);
        position.ObjectType = 1;
        TSetFurnDlg dialog(*context, position);
        EXPECT_EQ((std::vector<std::string>{"H-BAL", "H-BAR", "H-KNOB", "H-PRESS"}),
                  Offered(dialog.HandleCombo));
        // The lock is chosen first so that choosing a handle afterwards can be seen to clear it.
        Pick(dialog.LockCombo, "L-UNI");
        if (c.handle != nullptr) {
            Pick(dialog.HandleCombo, c.handle);
            EXPECT_EQ("", dialog.LockCombo->Value()) << "choosing a handle clears the lock";
        }
        EXPECT_EQ(c.locks, Offered(dialog.LockCombo));
    }
}

// A new position starts with the order's handle when it is made for the
// position's kind of sash; a door never starts with a window handle.
TEST_F(FittingsDialogTest, ANewPositionStartsWithAHandleOfItsKind) {
    struct Case {
        const char* name;
        const char* orderHandle;
        bool door;
        const char* handle; // nullptr: the first one the list offers
    };
    const Case cases[] = {
        {"window handle on a window", "H-STD", false, "H-STD"},
        {"window handle on a door", "H-STD", true, nullptr},
        {"handle for either on a door", "H-KNOB", true, "H-KNOB"},
        {"door handle on a window", "H-BAL", false, nullptr},
        {"no handle on a door", "", true, ""},
    };
    CatalogLookups lookups(dm);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order's handle is the starting point; when it does not fit the kind of sash, the
        // dialog falls back to the first handle its list offers.
        order.Handle = c.orderHandle;
        TkvfConstruction& position = c.door ? NewPosition(0, 900, 2100) : NewPosition(0, 800, 1200);
        position.ObjectType = c.door ? 1 : 0;
        TSetFurnDlg dialog(*context, position);
        const std::string handle = dialog.HandleCombo->Value();
        if (c.handle != nullptr) {
            EXPECT_EQ(c.handle, handle);
            continue;
        }
        const std::vector<std::string> offered = Offered(dialog.HandleCombo);
        ASSERT_FALSE(offered.empty());
        EXPECT_EQ(offered.front(), handle);
        // The fallback handle must belong to a group that fits this kind of sash.
        EXPECT_TRUE(GroupFitsSash(lookups.GetComplectGroup(handle), c.door));
        EXPECT_EQ(handle, dialog.HandleCombo->Value()) << "the shown list keeps the choice";
    }
}

// The "Доводчик" list offers door closers only, on a door and on a window;
// the transom drive is an additional complect, not a door closer.
TEST_F(FittingsDialogTest, TheDoorCloserListOffersOnlyDoorClosers) {
    CatalogLookups lookups(dm);
    for (const bool door : {true, false}) {
        SCOPED_TRACE(door ? "door" : "window");
        TkvfConstruction& position = door ? NewPosition(0, 900, 2100) : NewPosition(0, 800, 1200);
        position.ObjectType = door ? 1 : 0;
        TSetFurnDlg dialog(*context, position);
        const std::vector<std::string> offered = Offered(dialog.DriveCombo);
        // On both a door and a window the only offer is DC-DOOR, and each offer must be a drive
        // part of a door-kind group.
        EXPECT_EQ((std::vector<std::string>{"DC-DOOR"}), offered);
        for (const std::string& id : offered) {
            const int group = lookups.GetComplectGroup(id);
            EXPECT_EQ(TFurnPart::Drive, PartOfGroup(group)) << id;
            EXPECT_EQ(TSashKind::Door, SashKindOfGroup(group)) << id;
        }
    }
}

TEST_F(FittingsDialogTest, SwitchingSashesAndBackRestoresEveryChoice) {
    // The setup flag is set before the dialog is built so that the user-height check box is
    // available.
    setup.UserDefineHeight = true;
    TkvfConstruction& position = NewPosition(2, 1400, 1400, 700, 700);
    TSetFurnDlg dialog(*context, position);
    EXPECT_TRUE(dialog.LeftFlugelRadio->isChecked());
    // The main sash is marked in the radio's text and shown first; a pair also turns the latch
    // list on.
    EXPECT_EQ(QString::fromUtf8("Левая створка (Главная)"), dialog.LeftFlugelRadio->text());
    EXPECT_TRUE(dialog.LatchCombo->isEnabled());

    Pick(dialog.ComplectCombo, "K-DK-S1");
    Pick(dialog.HandleCombo, "H-KEY");
    Pick(dialog.HingeCombo, "B-HVY");
    Pick(dialog.LatchCombo, "LT-BAL");
    Pick(dialog.DornCombo, "225");
    ASSERT_EQ(3, dialog.DI->SubRowCount(0));
    EXPECT_EQ(QString::fromUtf8("Базовый"), dialog.DI->ValueBox(0, 1)->currentText()) << "the default value";
    dialog.DI->ValueBox(0, 1)->setCurrentText(QString::fromUtf8("RC2"));
    dialog.UserDefineHeightCheck->setChecked(true);
    // The check box starts at half the sash's 1400 height, 700.
    EXPECT_EQ(700, dialog.UserDefineHeightEdit->value()) << "half the sash's height";
    dialog.UserDefineHeightEdit->setValue(650);

    // Switching to sash 2 keeps sash 1's choices aside and shows sash 2's, which start empty apart
    // from its own default of 215.
    dialog.RightFlugelRadio->click();
    EXPECT_EQ(2, dialog.CurrentSash());
    EXPECT_FALSE(dialog.LeftFlugelRadio->isChecked());
    EXPECT_EQ("", dialog.ComplectCombo->Value());
    EXPECT_EQ("", dialog.LatchCombo->Value());
    EXPECT_FALSE(dialog.UserDefineHeightCheck->isChecked());
    EXPECT_EQ("215", dialog.DornCombo->Value());
    Pick(dialog.ComplectCombo, "K-ST-S2");

    // Switching back restores every choice made on sash 1, the property value and the user height
    // included.
    dialog.LeftFlugelRadio->click();
    EXPECT_EQ(1, dialog.CurrentSash());
    EXPECT_EQ("K-DK-S1", dialog.ComplectCombo->Value());
    EXPECT_EQ("H-KEY", dialog.HandleCombo->Value());
    EXPECT_EQ("B-HVY", dialog.HingeCombo->Value());
    EXPECT_EQ("LT-BAL", dialog.LatchCombo->Value());
    EXPECT_EQ("225", dialog.DornCombo->Value());
    EXPECT_TRUE(dialog.UserDefineHeightCheck->isChecked());
    EXPECT_EQ(650, dialog.UserDefineHeightEdit->value());
    ASSERT_EQ(3, dialog.DI->SubRowCount(0));
    EXPECT_EQ(QString::fromUtf8("RC2"), dialog.DI->ValueBox(0, 1)->currentText());
    // Sash 2's complect sits in its slot while sash 1 is shown.
    EXPECT_EQ("K-ST-S2", dialog.Slot(2).Complect);

    dialog.OkBut->click();
    ASSERT_EQ(QDialog::Accepted, dialog.result());
    const TkvfFurnComp& left = *position.LeftFlugel.FurnComp;
    // The property values chosen are stored as strings in the composition's Properties.
    EXPECT_EQ((std::vector<std::string>{"0=101", "0=113", "0=121"}), left.Properties);
    EXPECT_TRUE(left.UserHandleHeightSet);
    EXPECT_EQ(650, left.UserHandleHeight);
    EXPECT_EQ(225, position.LeftFlugel.Dorn);
    EXPECT_EQ("K-ST-S2", position.RightFlugel.FurnComp->Complect);
    EXPECT_EQ(215, position.RightFlugel.Dorn);

    // A second dialog on the stored position shows the same user height and property value.
    TSetFurnDlg again(*context, position);
    EXPECT_TRUE(again.UserDefineHeightCheck->isChecked());
    EXPECT_EQ(650, again.UserDefineHeightEdit->value());
    EXPECT_EQ(QString::fromUtf8("RC2"), again.DI->ValueBox(0, 1)->currentText());
    // The prompter's busy state is checked to be balanced after all the switching: not nested, not
    // restored unmatched, not left on.
    EXPECT_FALSE(prompter.nestedBusy);
    EXPECT_FALSE(prompter.unmatchedRestore);
    EXPECT_FALSE(prompter.busy);
}

TEST_F(FittingsDialogTest, ChoosingTheComplectAgainResetsItsProperties) {
    TkvfConstruction& position = NewPosition(0, 800, 1200);
    TSetFurnDlg dialog(*context, position);
    // Picking the complect fills its properties with their defaults.
    Pick(dialog.ComplectCombo, "K-DK");
    ASSERT_EQ(3, dialog.DI->SubRowCount(0));
    dialog.DI->ValueBox(0, 0)->setCurrentText(QString::fromUtf8("Нет"));
    // Picking the same complect again resets a changed value ("Нет") to its default ("Да").
    Pick(dialog.ComplectCombo, "K-DK");
    EXPECT_EQ(QString::fromUtf8("Да"), dialog.DI->ValueBox(0, 0)->currentText());
    Pick(dialog.ComplectCombo, "K-D"); // property key 10 as well
    EXPECT_EQ(3, dialog.DI->SubRowCount(0));
    EXPECT_EQ(0, dialog.DI->SubRowCount(1));
}

TEST_F(FittingsDialogTest, DeleteKeyClearsAPartAndItsProperties) {
    TkvfConstruction& position = NewPosition(0, 900, 2100);
    position.ObjectType = 1;
    TSetFurnDlg dialog(*context, position);
    // ObjectType 1 makes this a door, so the list offers door locks.
    Pick(dialog.ComplectCombo, "K-BT");
    Pick(dialog.HandleCombo, "H-BAL");
    Pick(dialog.LockCombo, "L-MULTI");
    ASSERT_EQ(1, dialog.DI->SubRowCount(3)) << "the lock's day-mode property";
    EXPECT_EQ(QString::fromUtf8("Нет"), dialog.DI->ValueBox(3, 0)->currentText()) << "its default";
    EXPECT_EQ("L-MULTI", dialog.Preview().LeftFlugel.FurnComp->Lock);

    // Delete on a list clears the part and its property rows, and the preview follows.
    QTest::keyClick(dialog.LockCombo, Qt::Key_Delete);
    EXPECT_EQ("", dialog.LockCombo->Value());
    EXPECT_TRUE(dialog.LockCombo->currentText().isEmpty());
    EXPECT_EQ(0, dialog.DI->SubRowCount(3));
    EXPECT_EQ("", dialog.Preview().LeftFlugel.FurnComp->Lock) << "the preview follows";

    Pick(dialog.LockCombo, "L-MULTI");
    // The lock depends on the handle: clearing the handle clears the lock and its properties as
    // well.
    QTest::keyClick(dialog.HandleCombo, Qt::Key_Delete);
    EXPECT_EQ("", dialog.LockCombo->Value()) << "clearing the handle clears the lock";
    EXPECT_EQ(0, dialog.DI->SubRowCount(3));
}

TEST_F(FittingsDialogTest, ArticleAddedByHandSurvivesOk) {
    TkvfConstruction& position = NewPosition(0, 800, 1200);
    TSetFurnDlg dialog(*context, position);
    Pick(dialog.ComplectCombo, "K-DK");
    dialog.Pages->setCurrentIndex(2);
    const int computedRows = dialog.ItemListView->rowCount();
    ASSERT_GT(computedRows, 0);
    EXPECT_FALSE(dialog.NoRecalcCheck->isChecked());

    // The entry dialog opens with a count of 1; an article, a count of 3 and a comment are typed
    // in.
    test::WhenModalShown([](QWidget* modal) {
        auto* entry = qobject_cast<TChangeFurnDlg*>(modal);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(QString::fromUtf8("Изменить"), entry->windowTitle());
        EXPECT_EQ(1, entry->NumEdit->value());
        entry->ArticleEdit->setText("NL-GT-01");
        entry->NumEdit->setValue(3);
        entry->CommentEdit->setText(QString::fromUtf8("запас"));
        entry->accept();
    });
    dialog.AddArticleBut->click();
    // A hand-made change checks NoRecalcCheck so that the list is kept as it is.
    EXPECT_TRUE(dialog.NoRecalcCheck->isChecked());
    EXPECT_EQ(computedRows + 1, dialog.ItemListView->rowCount());

    // Leaving the page and coming back keeps the hand-made list.
    dialog.Pages->setCurrentIndex(0);
    dialog.Pages->setCurrentIndex(2);
    EXPECT_EQ(computedRows + 1, dialog.ItemListView->rowCount());

    dialog.OkBut->click();
    ASSERT_EQ(QDialog::Accepted, dialog.result());
    const TkvfFurnComp& comp = *position.LeftFlugel.FurnComp;
    // FindItem returns the item's index or a negative number when it is missing; the comment is
    // part of the match.
    const int added = comp.FindItem("NL-GT-01", "", 0, 0, "запас");
    ASSERT_GE(added, 0);
    EXPECT_EQ(3, comp.Item(added).Count);
    EXPECT_GT(position.Cost, Money());
}

TEST_F(FittingsDialogTest, ArticleChangedAndDeletedByHand) {
    TkvfConstruction& position = NewPosition(0, 800, 1200);
    TSetFurnDlg dialog(*context, position);
    Pick(dialog.ComplectCombo, "K-DK");
    dialog.Pages->setCurrentIndex(2);
    const int rows = dialog.ItemListView->rowCount();
    ASSERT_GT(rows, 1);
    // The item is copied by value: editing replaces Item(0), and a reference would then show the
    // new values.
    const TkvfFurnItem first = position.LeftFlugel.FurnComp->Item(0);

    dialog.ItemListView->selectRow(0);
    test::WhenModalShown([&first](QWidget* modal) {
        auto* entry = qobject_cast<TChangeFurnDlg*>(modal);
        ASSERT_NE(nullptr, entry);
        // The entry dialog opens filled from the selected row.
        EXPECT_EQ(QString::fromStdString(first.ID), entry->ArticleEdit->text());
        EXPECT_EQ(first.Count, entry->NumEdit->value());
        EXPECT_EQ(first.SideNo, entry->SideNoEdit->value());
        entry->NumEdit->setValue(5);
        entry->LenEdit->setValue(120.5);
        entry->accept();
    });
    dialog.EditArticleBut->click();
    EXPECT_TRUE(dialog.NoRecalcCheck->isChecked());
    const TkvfFurnItem& edited = position.LeftFlugel.FurnComp->Item(0);
    EXPECT_EQ(5, edited.Count);
    EXPECT_FLOAT_EQ(120.5f, edited.Length);
    // The edit keeps the complect the item came from.
    EXPECT_EQ(first.ParentComplect, edited.ParentComplect);
    // Column 4 of the list shows the new length.
    EXPECT_EQ(QString("120.5"), dialog.ItemListView->item(0, 4)->text());

    dialog.ItemListView->selectRow(1);
    // Deleting the selected row removes the item from the position's composition too, not only
    // from the list.
    dialog.DeleteArticleBut->click();
    EXPECT_EQ(rows - 1, dialog.ItemListView->rowCount());
    EXPECT_EQ(rows - 1, position.LeftFlugel.FurnComp->ItemCount());
}

TEST_F(FittingsDialogTest, UnknownArticleTypedByHandIsRefused) {
    TkvfConstruction& position = NewPosition(0, 800, 1200);
    TSetFurnDlg dialog(*context, position);
    Pick(dialog.ComplectCombo, "K-DK");
    dialog.Pages->setCurrentIndex(2);
    const int rows = dialog.ItemListView->rowCount();
    test::WhenModalShown([](QWidget* modal) {
        auto* entry = qobject_cast<TChangeFurnDlg*>(modal);
        ASSERT_NE(nullptr, entry);
        entry->ArticleEdit->setText("NO-SUCH");
        entry->accept();
    });
    dialog.AddArticleBut->click();
    // An article missing from the catalog is refused: no row is added, recalculation stays on and
    // one error is shown.
    EXPECT_EQ(rows, dialog.ItemListView->rowCount());
    EXPECT_FALSE(dialog.NoRecalcCheck->isChecked());
    EXPECT_EQ(
        std::vector<std::string>{
            "В каталоге отсутствуют данные для [NO-SUCH]!\r\n(Поиск [Наименование] через [Код])"},
        prompter.Texts(MessageKind::Error));
}

TEST_F(FittingsDialogTest, ReopenedPairShowsItsLatchAndAdditionalComplects) {
    TkvfConstruction& position = NewPosition(2, 1400, 1400, 700, 700);
    {
        TSetFurnDlg dialog(*context, position);
        // The label shows only while the sash shown has additional complects.
        EXPECT_FALSE(dialog.DopCompExistsLab->isVisibleTo(&dialog));
        Pick(dialog.ComplectCombo, "K-DK-S1");
        Pick(dialog.LatchCombo, "LT-BAL");
        test::WhenModalShown([](QWidget* modal) {
            auto* picker = qobject_cast<TSelectComplectDlg*>(modal);
            ASSERT_NE(nullptr, picker);
            // The picker is asked to open the window-handle node; GoToRow(1) chooses a row of that
            // node.
            ASSERT_TRUE(picker->SelectNode(QString::fromUtf8("Ручка оконная")));
            picker->Grid()->GoToRow(1);
            picker->accept();
        });
        dialog.AddComplectBut->click();
        ASSERT_EQ(1, dialog.ComplectListView->rowCount());
        EXPECT_EQ(QString("1."), dialog.ComplectListView->item(0, 0)->text());
        EXPECT_TRUE(dialog.DopCompExistsLab->isVisibleTo(&dialog));
        dialog.RightFlugelRadio->click();
        // Additional complects belong to a sash: on sash 2 the label hides again.
        EXPECT_FALSE(dialog.DopCompExistsLab->isVisibleTo(&dialog));
        Pick(dialog.ComplectCombo, "K-ST-S2");
        dialog.OkBut->click();
        ASSERT_EQ(QDialog::Accepted, dialog.result());
        // The picker filters T_FrnComp while it is open; after OK that filter must be gone.
        EXPECT_EQ("", dm.T_FrnComp.Filter()) << "the picker's filter is gone";
    }
    ASSERT_EQ(1u, position.LeftFlugel.FurnComp->DopComplects.size());
    const std::string handle = position.LeftFlugel.FurnComp->DopComplects[0];
    // The stored additional complect is of group 30.
    EXPECT_EQ(30, CatalogLookups(dm).GetComplectGroup(handle));

    TSetFurnDlg again(*context, position);
    // The latch is shown again as a value with its name, and the additional complect's name fills
    // row 0 of the list.
    EXPECT_EQ("LT-BAL", again.LatchCombo->Value());
    EXPECT_FALSE(again.LatchCombo->currentText().isEmpty());
    EXPECT_TRUE(again.DopCompExistsLab->isVisibleTo(&again));
    std::string name;
    CatalogLookups(dm).TryGetComplectName(handle, name);
    EXPECT_EQ(QString::fromStdString(name), again.ComplectListView->item(0, 1)->text());
}

TEST_F(FittingsDialogTest, ComputationErrorKeepsThePositionAndTheDialogOpen) {
    // Deleting GETR from T_FrnItem makes computing K-DK fail with an error.
    ASSERT_TRUE(dm.T_FrnItem.Locate("ID", {Value(std::string("GETR"))}));
    dm.T_FrnItem.Delete();
    TkvfConstruction& position = NewPosition(0, 800, 1200);
    const std::string before = Image(position);
    TSetFurnDlg dialog(*context, position);
    Pick(dialog.ComplectCombo, "K-DK");
    dialog.OkBut->click();
    EXPECT_NE(QDialog::Accepted, dialog.result());
    EXPECT_EQ(std::vector<std::string>{"Элемент фурнитуры [GETR] не найден в документации!"},
              prompter.Texts(MessageKind::Error));
    // The failed OK leaves the position untouched and the dialog open.
    EXPECT_EQ(before, Image(position));
    EXPECT_FALSE(prompter.busy) << "the busy cursor is back after the error";
    prompter.records.clear();
    // Page 2 needs a computed choice, so the pages stay on 0 and the error is shown once more.
    dialog.Pages->setCurrentIndex(2);
    EXPECT_EQ(0, dialog.Pages->currentIndex()) << "the \"Спецификация\" page needs a computed choice";
    EXPECT_EQ(1u, prompter.Texts(MessageKind::Error).size());
}

TEST_F(FittingsDialogTest, FailedPropertyQueryIsShownAndTheChoiceGoesOn) {
    // With SysProp dropped, the property query fails when a complect is chosen.
    dm.DB_Catalog.Exec("DROP TABLE \"SysProp\"");
    TkvfConstruction& position = NewPosition(0, 800, 1200);
    TSetFurnDlg dialog(*context, position);
    prompter.records.clear();
    Pick(dialog.ComplectCombo, "K-DK");
    const std::vector<std::string> errors = prompter.Texts(MessageKind::Error);
    ASSERT_EQ(1u, errors.size());
    // The message starts with the SQL error prefix followed by the driver's text; find returning 0
    // checks that prefix.
    EXPECT_EQ(0u, errors[0].find("Ошибка открытия SQL-запроса:\r\n")) << errors[0];
    // No property rows are built, yet the choice goes on and OK stores the complect.
    EXPECT_EQ(0, dialog.DI->SubRowCount(0));
    dialog.OkBut->click();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("K-DK", position.LeftFlugel.FurnComp->Complect);
}

} // namespace
} // namespace kvf

namespace kvf {
namespace {

// The "Разбор" page: the trace of the computation the page starts, for the sash shown.
class ExplainPageTest : public test::DemoCatalogTest {};

TEST_F(ExplainPageTest, ShowsTheTraceOfTheSashShown) {
    TkvfConstruction& position = NewPosition(2, 1400, 1400, 700, 700);
    TSetFurnDlg dialog(*context, position);
    Pick(dialog.ComplectCombo, "K-DK-S1");
    dialog.RightFlugelRadio->click();
    Pick(dialog.ComplectCombo, "K-ST-S2");
    // The dialog has four pages; page 3, "Разбор", shows the trace for the sash shown.
    ASSERT_EQ(4, dialog.Pages->count());
    EXPECT_EQ(QString::fromUtf8("Разбор"), dialog.Pages->tabText(3));
    dialog.Pages->setCurrentIndex(3);

    // Every article of the right sash's composition is a taken row of its trace.
    // The catalog IDs of the rows' articles, parts of composite elements included.
    auto taken = [](const QTreeWidget* view) {
        std::set<std::string> articles;
        std::vector<const QTreeWidgetItem*> open;
        for (int t = 0; t < view->topLevelItemCount(); ++t)
            open.push_back(view->topLevelItem(t));
        while (!open.empty()) {
            const QTreeWidgetItem* item = open.back();
            open.pop_back();
            for (int r = 0; r < item->childCount(); ++r) {
                open.push_back(item->child(r));
                const QString article = item->child(r)->toolTip(TTraceView::ArticleColumn);
                if (!article.isEmpty())
                    articles.insert(article.toStdString());
            }
        }
        return articles;
    };
    ASSERT_TRUE(position.RightFlugel.FurnComp);
    EXPECT_EQ(QString::fromUtf8("Правая створка"), dialog.TraceTitleLab->text());
    // Top-level row 1 is the complect section of the sash shown.
    EXPECT_EQ(QString::fromUtf8("Комплект: Штульповое окно: пассивная створка справа"),
              dialog.TraceView->topLevelItem(1)->text(0));
    const std::set<std::string> right = taken(dialog.TraceView);
    // The set holds each ID once, so a count of 1 only proves that the article appears somewhere
    // in the trace.
    for (const auto& item : position.RightFlugel.FurnComp->Items)
        EXPECT_EQ(1u, right.count(item->ID)) << item->ID;

    // Switching the sash rebuilds the trace for the left sash and its title.
    dialog.LeftFlugelRadio->click();
    EXPECT_EQ(QString::fromUtf8("Левая створка"), dialog.TraceTitleLab->text());
    EXPECT_EQ(QString::fromUtf8("Комплект: Штульповое окно: активная створка слева"),
              dialog.TraceView->topLevelItem(1)->text(0));
    for (const auto& item : position.LeftFlugel.FurnComp->Items)
        EXPECT_EQ(1u, taken(dialog.TraceView).count(item->ID)) << item->ID;
}

// A single sash: the page names its sections and rows in words, the catalog's
// IDs and the raw filter in the tool tips.
TEST_F(ExplainPageTest, SectionsAndARowOfASingleSash) {
    TkvfConstruction& position = NewPosition(0, 800, 1200);
    TSetFurnDlg dialog(*context, position);
    // A single sash titles the trace "Створка" before any choice is made.
    EXPECT_EQ(QString::fromUtf8("Створка"), dialog.TraceTitleLab->text());
    Pick(dialog.ComplectCombo, "K-DK");
    Pick(dialog.HandleCombo, "H-STD");
    dialog.Pages->setCurrentIndex(3);
    const QTreeWidget* view = dialog.TraceView;
    QStringList sections;
    for (int t = 0; t < view->topLevelItemCount(); ++t)
        sections << view->topLevelItem(t)->text(TTraceView::RowColumn);
    for (const char* name :
         {"Параметры", "Комплект: Поворотно-откидная створка", "Ответные планки", "Аксессуары"})
        EXPECT_TRUE(sections.contains(QString::fromUtf8(name))) << sections.join(" | ").toStdString();
    // Exactly one handle section, whose title starts with "Ручка: ".
    EXPECT_EQ(
        1, std::count_if(sections.begin(), sections.end(),
                         [](const QString& name) { return name.startsWith(QString::fromUtf8("Ручка: ")); }))
        << sections.join(" | ").toStdString();

    const QTreeWidgetItem* complect = view->topLevelItem(1);
    const QTreeWidgetItem* gear = nullptr;
    // The row is found by the catalog ID GETR in its tool tip, since its text holds a number and a
    // description instead.
    for (int r = 0; r < complect->childCount(); ++r)
        if (complect->child(r)->toolTip(TTraceView::RowColumn) == "GETR")
            gear = complect->child(r);
    ASSERT_NE(nullptr, gear);
    EXPECT_TRUE(
        gear->text(TTraceView::RowColumn).endsWith(QString::fromUtf8(". Основной запор (привод ручки)")));
    // The article column shows the catalog's number and name, while its tool tip holds the
    // article's ID.
    EXPECT_EQ(QString::fromUtf8("4.120.045 Основной запор D15, FFH 1200-1590"),
              gear->text(TTraceView::ArticleColumn));
    EXPECT_EQ(QString("NL-GA-15-1600"), gear->toolTip(TTraceView::ArticleColumn));
    EXPECT_EQ(QString::fromUtf8("единственный подходящий артикул; количество 1 из правила комплекта"),
              gear->text(TTraceView::NoteColumn));
    // The note's tool tip adds the raw filter on a new line; its FFH bounds hold 120 here.
    EXPECT_TRUE(gear->toolTip(TTraceView::NoteColumn)
                    .contains(QString::fromUtf8("\nфильтр: FFHMin <= 120 and FFHMax >= 120 and DornMassMin")))
        << gear->toolTip(TTraceView::NoteColumn).toStdString();
}

} // namespace
} // namespace kvf
