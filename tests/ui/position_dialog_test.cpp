/*
 * Drives the position dialog through the fixture the way a user would. Each test opens the dialog
 * over the fixture's order and position, types into named line edits, switches shapes and product
 * types, then clicks OK or Cancel. Typed values pass through the dialog's own recalculation, which
 * the tests read back through accessors such as WidthValue, XValue and RValue and through field
 * texts. Only a successful OK writes into the position, so only the tests that click it inspect
 * the position and its sashes.
 */
#include "position_dialog_fixture.h"

#include "ui/widgets/shape_pictures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace kvf {
namespace {

using PositionDialogTest = test::PositionDialogFixture;

// The label is the count of existing positions plus one, padded to three digits: 3 existing give
// "004", and 999 give "1000" with nothing cut off. The cases must stay in ascending order of
// existing, since the loop only adds positions to the shared order; each pass opens a fresh dialog
// and replaces the fixture's context.
TEST_F(PositionDialogTest, LabelsCountThePositionsWithAtLeastThreeDigits) {
    struct Case {
        const char* name;
        int existing;
        const char* label;
    };
    const Case cases[] = {
        {"first", 0, "001"}, {"fourth", 3, "004"}, {"hundredth", 99, "100"}, {"thousandth", 999, "1000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (order.Count() < c.existing) {
            order.AddPosition();
        }
        auto dialog = open();
        EXPECT_EQ(QString(c.label), edit(*dialog, "PosNoEdit")->text());
        EXPECT_EQ(QString("1"), edit(*dialog, "NumEdit")->text());
    }
}

// setup.DefFurnSysGroup picks the type the dialog opens with: group 0 opens on the window and
// group 1 on the door with threshold. Each type brings its own default width, height and names for
// the standard and the paired set.
TEST_F(PositionDialogTest, ProductTypeChoosesTheDefaultSizeAndName) {
    struct Defaults {
        const char* type;
        double width;
        double height;
        const char* posName;
        const char* pairName;
    };
    const Defaults window{"Окно", 700, 1400, "Окно: Комплект стандартный", "Окно: Комплект штульповый"};
    const Defaults door{"Дверь с порогом", 900, 2100, "Дверь с порогом: Комплект стандартный",
                        "Дверь с порогом: Комплект штульповый"};
    struct Case {
        const char* name;
        int group;
        const Defaults& opened;
        const Defaults& other;
    };
    const Case cases[] = {
        {"window", 0, window, door},
        {"door with threshold", 1, door, window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setup.DefFurnSysGroup = c.group;
        auto dialog = open();
        auto* typeCombo = dialog->findChild<QComboBox*>("ObjTypeCombo");
        EXPECT_EQ(QString::fromUtf8(c.opened.type), typeCombo->currentText());
        EXPECT_EQ(c.opened.width, dialog->WidthValue());
        EXPECT_EQ(c.opened.height, dialog->HeightValue());
        EXPECT_EQ(QString::fromUtf8(c.opened.posName), edit(*dialog, "NameEdit")->text());

        // Choosing the other product type brings its sizes and name, for the shape shown.
        dialog->SetShapeIndex(2);
        // The typed 1234 must not survive the type change, since the other type's default width
        // replaces it.
        type(*dialog, "WidthEdit", "1234");
        // With two types, 1 - group selects the one the dialog did not open with.
        typeCombo->setCurrentIndex(1 - c.group);
        EXPECT_EQ(QString::fromUtf8(c.other.type), typeCombo->currentText());
        EXPECT_EQ(2, dialog->ShapeIndex());
        EXPECT_EQ(c.other.width, dialog->WidthValue());
        EXPECT_EQ(c.other.height, dialog->HeightValue());
        // On the pair shape X is half the default width, for example 900 / 2 = 450 for the door.
        EXPECT_EQ(c.other.width / 2, dialog->XValue());
        EXPECT_EQ(QString::fromUtf8(c.other.pairName), edit(*dialog, "NameEdit")->text());

        // Shape changes keep the defaults of the type now chosen.
        dialog->SetShapeIndex(0);
        EXPECT_EQ(c.other.width, dialog->WidthValue());
        EXPECT_EQ(c.other.height, dialog->HeightValue());
        EXPECT_EQ(QString::fromUtf8(c.other.posName), edit(*dialog, "NameEdit")->text());
    }
}

// A door chosen in the dialog is built as a door of the door's size.
TEST_F(PositionDialogTest, ADoorChosenInTheDialogIsBuiltAsADoor) {
    // Only the combo changes before OK, so the position gets ObjectType 1 and the door's default
    // 900 by 2100.
    auto dialog = open();
    dialog->findChild<QComboBox*>("ObjTypeCombo")->setCurrentIndex(1);
    dialog->findChild<QPushButton*>("OkBut")->click();
    EXPECT_EQ(1, position.ObjectType);
    EXPECT_EQ("Дверь с порогом: Комплект стандартный", position.Name);
    std::int32_t width = 0;
    std::int32_t height = 0;
    position.GetSize(width, height);
    EXPECT_EQ(900, width);
    EXPECT_EQ(2100, height);
}

// The radius follows the rise through R = (c² + h²) / 2h, with c half the width. A rise of 200 on
// 1000 gives (250000 + 40000) / 400 = 725. A radius of 625 gives back 625 − √(625² − 500²) = 250.
// Width 1000 alone gives the semicircle R = X = 500.
TEST_F(PositionDialogTest, ArchRadiusAndRiseFollowEachOther) {
    auto dialog = open();
    dialog->SetShapeIndex(7);
    type(*dialog, "WidthEdit", "1000");
    EXPECT_EQ(500, dialog->RValue());
    EXPECT_EQ(500, dialog->XValue());

    type(*dialog, "RadiusEdit", "400");
    // A radius below half the width is corrected only when the field is left: 400 becomes 500, and
    // the rise follows back to 500.
    leave(*dialog, "RadiusEdit");
    EXPECT_EQ(500, dialog->RValue());
    EXPECT_EQ(500, dialog->XValue());

    type(*dialog, "HXEdit", "200");
    EXPECT_EQ(725, dialog->RValue());
    EXPECT_EQ(QString("200"), edit(*dialog, "HXEdit")->text());

    type(*dialog, "RadiusEdit", "625");
    EXPECT_EQ(QString("250.0"), edit(*dialog, "HXEdit")->text());

    // A rise above half the width stays as typed, for the dialog to refuse (shape_limits.h).
    type(*dialog, "HXEdit", "700");
    EXPECT_EQ(700, dialog->XValue());
    // (250000 + 490000) / 1400 ≈ 528.57, held to one decimal.
    EXPECT_EQ(528.6, dialog->RValue());
}

// The pair's sash widths X and Y sum to the whole width. X 900 of 1400 leaves Y 500, and Y 300 of
// 1600 makes X 1300. A new whole width splits evenly again, here 800 and 800.
TEST_F(PositionDialogTest, PairWidthsFillTheWholeWidth) {
    auto dialog = open();
    dialog->SetShapeIndex(1);
    type(*dialog, "WidthEdit", "1400");
    EXPECT_EQ(700, dialog->XValue());
    EXPECT_EQ(700, dialog->YValue());
    type(*dialog, "HXEdit", "900");
    EXPECT_EQ(500, dialog->YValue());
    type(*dialog, "WidthEdit", "1600");
    EXPECT_EQ(800, dialog->XValue());
    EXPECT_EQ(800, dialog->YValue());
    type(*dialog, "HYEdit", "300");
    EXPECT_EQ(300, dialog->YValue());
    EXPECT_EQ(1600, dialog->WidthValue());
    EXPECT_EQ(1300, dialog->XValue());
    // A second width not below the whole width leaves the first alone.
    edit(*dialog, "HYEdit")->setText("1700");
    // In Qt, setText does not emit textEdited, so the signal the dialog reacts to is sent by hand.
    emit edit(*dialog, "HYEdit")->textEdited("1700");
    EXPECT_EQ(1300, dialog->XValue());
}

// One dialog serves every row. Each row first sets its own width, height and name, so the reset to
// 700 by 1400 and to the shape's default name is visible. X and R default to half the width, 350,
// except the trapezium's X of 700. The enabled flags show which of the X, Y and radius fields each
// shape offers.
TEST_F(PositionDialogTest, AShapeChangeResetsSizesAndName) {
    struct Case {
        const char* name;
        int shape;
        double x;
        double y;
        double r;
        bool xOn, yOn, rOn;
        const char* posName;
    };
    const Case cases[] = {
        {"rectangle", 0, 0, 0, 0, false, false, false, "Окно: Комплект стандартный"},
        {"pair, right main", 1, 350, 350, 0, true, true, false, "Окно: Комплект штульповый"},
        {"pair, left main", 2, 350, 350, 0, true, true, false, "Окно: Комплект штульповый"},
        {"trapezium", 3, 700, 0, 0, true, false, false, "Окно: Комплект трапеция"},
        {"trapezium mirrored", 4, 700, 0, 0, true, false, false, "Окно: Комплект трапеция"},
        {"triangle", 5, 0, 0, 0, false, false, false, "Окно: Комплект треугольный"},
        {"triangle mirrored", 6, 0, 0, 0, false, false, false, "Окно: Комплект треугольный"},
        {"arch", 7, 350, 0, 350, true, false, true, "Окно: Комплект арка"},
    };
    auto dialog = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(*dialog, "WidthEdit", "1234");
        type(*dialog, "HeightEdit", "999");
        edit(*dialog, "NameEdit")->setText(QString::fromUtf8("своё"));
        // Through another shape, so each row is a change.
        dialog->SetShapeIndex(c.shape == 0 ? 1 : 0);
        dialog->SetShapeIndex(c.shape);
        EXPECT_EQ(700, dialog->WidthValue());
        EXPECT_EQ(1400, dialog->HeightValue());
        EXPECT_EQ(c.x, dialog->XValue());
        EXPECT_EQ(c.y, dialog->YValue());
        EXPECT_EQ(c.r, dialog->RValue());
        EXPECT_EQ(c.xOn, edit(*dialog, "HXEdit")->isEnabled());
        EXPECT_EQ(c.yOn, edit(*dialog, "HYEdit")->isEnabled());
        EXPECT_EQ(c.rOn, edit(*dialog, "RadiusEdit")->isEnabled());
        EXPECT_EQ(QString::fromUtf8(c.posName), edit(*dialog, "NameEdit")->text());
    }
}

// Shape 1 becomes ConstrType 1, and the X of 900 becomes the left sash width. Profile system,
// fittings system, colour, Falz, stulp and opening types are copied from the order, and the
// order's Dorn goes to both sashes. The number is 001 because the order held no positions.
TEST_F(PositionDialogTest, OkBuildsTheOutlineWithTheOrdersDefaults) {
    auto dialog = open();
    dialog->findChild<QComboBox*>("ObjTypeCombo")->setCurrentIndex(1);
    dialog->SetShapeIndex(1);
    type(*dialog, "WidthEdit", "1400");
    type(*dialog, "HXEdit", "900");
    type(*dialog, "HeightEdit", "1500");
    type(*dialog, "NumEdit", "3");
    dialog->findChild<QPushButton*>("OkBut")->click();
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_EQ("001", position.No);
    EXPECT_EQ("Дверь с порогом: Комплект штульповый", position.Name);
    EXPECT_EQ(3, position.Number);
    EXPECT_EQ(1, position.ObjectType);
    EXPECT_EQ(1, position.ConstrType);
    std::int32_t width = 0;
    std::int32_t height = 0;
    position.GetSize(width, height);
    EXPECT_EQ(1400, width);
    EXPECT_EQ(1500, height);
    std::int32_t leftWidth = 0;
    std::int32_t leftHeight = 0;
    position.LeftFlugel.GetSize(leftWidth, leftHeight);
    EXPECT_EQ(900, leftWidth);
    EXPECT_EQ(205, position.LeftFlugel.Dorn);
    EXPECT_EQ(205, position.RightFlugel.Dorn);
    EXPECT_EQ("P1", position.ProfSys);
    EXPECT_EQ("1010", position.FurnSys);
    EXPECT_EQ("C7", position.Color);
    EXPECT_EQ(101, position.Falz);
    EXPECT_EQ(301, position.StulpType);
    EXPECT_EQ(402, position.OpenType);
}

// The radius of 300 is never left before OK, yet OK still raises it to half of 1000 and accepts,
// building the default-height outline.
TEST_F(PositionDialogTest, OkAppliesTheMinimumArchRadius) {
    auto dialog = open();
    dialog->SetShapeIndex(7);
    type(*dialog, "WidthEdit", "1000");
    type(*dialog, "RadiusEdit", "300");
    dialog->findChild<QPushButton*>("OkBut")->click();
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_EQ(500, dialog->RValue());
    std::int32_t width = 0;
    std::int32_t height = 0;
    position.GetSize(width, height);
    EXPECT_EQ(1000, width);
    EXPECT_EQ(1400, height);
}

// Even after a typed width, Cancel writes nothing: the number stays empty and the left sash gets
// no lines.
TEST_F(PositionDialogTest, CancelLeavesThePositionAlone) {
    auto dialog = open();
    type(*dialog, "WidthEdit", "1000");
    dialog->findChild<QPushButton*>("CancelBut")->click();
    EXPECT_EQ(QDialog::Rejected, dialog->result());
    EXPECT_EQ("", position.No);
    EXPECT_TRUE(position.LeftFlugel.Lines.empty());
}

// A character outside Windows-1251 keeps the dialog open with one warning naming it, and the
// position gets neither a name nor an outline.
TEST_F(PositionDialogTest, ANameWindows1251CannotHoldIsRefused) {
    auto dialog = open();
    edit(*dialog, "NameEdit")->setText(QString::fromUtf8("Окно Ō"));
    dialog->findChild<QPushButton*>("OkBut")->click();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ((std::vector<ScriptedPrompter::Record>{
                  {MessageKind::Warning, "Символы Ō нельзя сохранить: их нет в кодировке Windows-1251"}}),
              prompter.records);
    EXPECT_EQ("", position.Name);
    EXPECT_TRUE(position.LeftFlugel.Lines.empty()) << "nothing was built";
}

// The two pairs differ only in which sash is the main one, which their pictures hatch.
TEST_F(PositionDialogTest, EveryFigureHasItsOwnPicture) {
    // Each picture is a ShapePictureSize square, and every pair of shapes is compared so that no
    // two are drawn alike.
    std::vector<QImage> pictures;
    for (int shape = 0; shape < ShapeCount; ++shape) {
        pictures.push_back(ShapePicture(shape).toImage());
        EXPECT_EQ(QSize(ShapePictureSize, ShapePictureSize), pictures.back().size());
    }
    for (int a = 0; a < ShapeCount; ++a) {
        for (int b = a + 1; b < ShapeCount; ++b) {
            SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
            EXPECT_NE(pictures[a], pictures[b]);
        }
    }
}

} // namespace
} // namespace kvf
