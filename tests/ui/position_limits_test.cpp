// The sizes and counts the position dialog refuses, each with its message
// beside the field, and `kvf shape` refusing the same values with the same
// message; the shape chooser's names, pictures and keys.

#include "../cli/run_kvf.h"
#include "position_dialog_fixture.h"
#include "ui/widgets/shape_chooser.h"
#include "ui/widgets/shape_pictures.h"

#include <QLabel>
#include <QPushButton>

namespace kvf {
namespace {

// Adds a reader of the dialog's five fault notes to the shared fixture.
class PositionLimitsTest : public test::PositionDialogFixture {
protected:
    // Collects each visible fault label as "name: text", so a failed expectation prints which
    // notes showed and what they said. An empty result means no note is shown.
    static std::vector<std::string> shownFaults(QDialog& dialog) {
        std::vector<std::string> shown;
        for (const char* name : {"CountFault", "WidthFault", "HeightFault", "XFault", "YFault"}) {
            auto* label = dialog.findChild<QLabel*>(name);
            if (label->isVisible()) {
                shown.push_back(std::string(name) + ": " + label->text().toStdString());
            }
        }
        return shown;
    }
};

// Each case opens a fresh dialog on a shape, types its values in order, and expects the named note
// with its message in red. OK must then be refused, with nothing built and no prompter message,
// since the refusal is shown only beside the field. Where the case has kvf words, the command line
// runs the same outline and must exit with status 1, write nothing to standard output, and carry
// the same message on its error output.
TEST_F(PositionLimitsTest, RefusedValuesAreNamedBesideTheFieldAndByKvf) {
    struct Typed {
        const char* field;
        const char* text;
    };
    struct Case {
        const char* name;
        int shape;
        std::vector<Typed> typed;
        const char* label;
        const char* message;
        // The same outline for `kvf shape`; empty where it has no such option.
        std::vector<std::string> kvf;
    };
    // The pair rows give the command an X and Y that isolate one fault: X 0 with Y 1000 still sums
    // to the width of 1000, so only X is wrong. For the odd width the limit is 1001 / 2 = 500.5,
    // which a rise of 501 exceeds. With a height of 300, a rise of 300 breaks the height rule
    // before the half-width limit of 500 is reached, so the H message is expected.
    const Case cases[] = {
        {"width 0",
         0,
         {{"WidthEdit", "0"}},
         "WidthFault",
         "Размер B должен быть больше 0 мм.",
         {"--shape", "0", "--width", "0", "--height", "1400"}},
        {"width empty", 0, {{"WidthEdit", ""}}, "WidthFault", "Размер B должен быть больше 0 мм.", {}},
        {"height 0",
         5,
         {{"HeightEdit", "0"}},
         "HeightFault",
         "Размер H должен быть больше 0 мм.",
         {"--shape", "5", "--width", "700", "--height", "0"}},
        {"count 0",
         0,
         {{"NumEdit", "0"}},
         "CountFault",
         "Количество должно быть не меньше 1.",
         {"--shape", "0", "--width", "700", "--height", "1400", "--count", "0"}},
        {"count empty", 0, {{"NumEdit", ""}}, "CountFault", "Количество должно быть не меньше 1.", {}},
        {"pair, first width 0",
         1,
         {{"WidthEdit", "1000"}, {"HXEdit", "0"}},
         "XFault",
         "Размер X должен быть больше 0 мм и меньше размера B (1000 мм).",
         {"--shape", "1", "--width", "1000", "--height", "1400", "--x", "0", "--y", "1000"}},
        {"pair, first width the whole width",
         2,
         {{"WidthEdit", "1000"}, {"HXEdit", "1000"}},
         "XFault",
         "Размер X должен быть больше 0 мм и меньше размера B (1000 мм).",
         {"--shape", "2", "--width", "1000", "--height", "1400", "--x", "1000", "--y", "500"}},
        {"pair, widths beyond the whole width",
         1,
         {{"WidthEdit", "1600"}, {"HYEdit", "1700"}},
         "YFault",
         "Размеры X и Y вместе должны составлять размер B (1600 мм).",
         {"--shape", "1", "--width", "1600", "--height", "1400", "--x", "800", "--y", "1700"}},
        {"trapezium, X of 5000 on a 700 mm sash",
         3,
         {{"HXEdit", "5000"}},
         "XFault",
         "Размер X должен быть больше 0 мм и меньше размера H (1400 мм).",
         {"--shape", "3", "--width", "700", "--height", "1400", "--x", "5000"}},
        {"trapezium, X 0",
         4,
         {{"HXEdit", "0"}},
         "XFault",
         "Размер X должен быть больше 0 мм и меньше размера H (1400 мм).",
         {"--shape", "4", "--width", "700", "--height", "1400", "--x", "0"}},
        {"arch, rise above half the width",
         7,
         {{"WidthEdit", "1000"}, {"HXEdit", "600"}},
         "XFault",
         "Подъём арки X не может быть больше половины размера B (500 мм).",
         {"--shape", "7", "--width", "1000", "--height", "1400", "--x", "600"}},
        {"arch, half an odd width",
         7,
         {{"WidthEdit", "1001"}, {"HXEdit", "501"}},
         "XFault",
         "Подъём арки X не может быть больше половины размера B (500.5 мм).",
         {"--shape", "7", "--width", "1001", "--height", "1400", "--x", "501"}},
        {"arch, rise up to the height",
         7,
         {{"WidthEdit", "1000"}, {"HeightEdit", "300"}, {"HXEdit", "300"}},
         "XFault",
         "Размер X должен быть больше 0 мм и меньше размера H (300 мм).",
         {"--shape", "7", "--width", "1000", "--height", "300", "--x", "300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = open();
        dialog->SetShapeIndex(c.shape);
        // This is checked before typing, so each expected note is owed to the typed values and not
        // to the shape's defaults.
        EXPECT_EQ(std::vector<std::string>{}, shownFaults(*dialog)) << "the start values are allowed";
        for (const Typed& typed : c.typed) {
            type(*dialog, typed.field, typed.text);
        }
        // The note comes up as the value is typed, in red.
        auto* label = dialog->findChild<QLabel*>(c.label);
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(c.message, label->text().toStdString());
        EXPECT_EQ(QColor(200, 0, 0), label->palette().color(QPalette::WindowText));

        dialog->findChild<QPushButton*>("OkBut")->click();
        EXPECT_TRUE(dialog->isVisible()) << "OK is refused";
        EXPECT_NE(QDialog::Accepted, dialog->result());
        EXPECT_TRUE(position.LeftFlugel.Lines.empty()) << "nothing was built";
        // The prompter is shared by every case, so this also shows that no earlier case left a
        // message.
        EXPECT_TRUE(prompter.records.empty());

        if (!c.kvf.empty()) {
            // The subcommand word comes first, followed by the case's options.
            std::vector<std::string> words = {"shape"};
            words.insert(words.end(), c.kvf.begin(), c.kvf.end());
            const cli::Result r = cli::run(words);
            EXPECT_EQ(1, r.status);
            EXPECT_EQ("", r.out);
            EXPECT_NE(std::string::npos, r.err.find(c.message)) << r.err;
        }
    }
}

// Correcting a refused width hides its note at once, and OK then accepts and builds the sash
// lines.
TEST_F(PositionLimitsTest, AValueMadeGoodAgainTakesItsNoteAwayAndOkBuilds) {
    auto dialog = open();
    type(*dialog, "WidthEdit", "0");
    ASSERT_TRUE(dialog->findChild<QLabel*>("WidthFault")->isVisible());
    type(*dialog, "WidthEdit", "650");
    EXPECT_FALSE(dialog->findChild<QLabel*>("WidthFault")->isVisible());
    dialog->findChild<QPushButton*>("OkBut")->click();
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    EXPECT_FALSE(position.LeftFlugel.Lines.empty());
}

// This is the counterpart of the count 0 case: with an allowed count, the same command exits with
// status 0.
TEST_F(PositionLimitsTest, KvfTakesAnAllowedCount) {
    const cli::Result r =
        cli::run({"shape", "--shape", "0", "--width", "700", "--height", "1400", "--count", "3"});
    EXPECT_EQ(0, r.status) << r.err;
}

// The titles of shapes 1 and 2 name their main sash, and the pictures place their hatching on that
// side.
TEST(EditSizeShapeChooser, ThePairsSayWhichSashIsTheMainOneAndShowIt) {
    EXPECT_EQ(QString::fromUtf8("Двустворчатое, основная правая"), ShapeTitle(1));
    EXPECT_EQ(QString::fromUtf8("Двустворчатое, основная левая"), ShapeTitle(2));
    EXPECT_EQ(2, MainSash(static_cast<TConstrType>(ShapeConstrType(1)))) << "shape 1: the right sash is main";
    EXPECT_NE(ShapePicture(1).toImage(), ShapePicture(2).toImage());
    // The hatching falls on the main sash: the right half of shape 1, the left half of shape 2.
    auto darkPixels = [](const QImage& image, bool leftHalf) {
        int count = 0;
        const int from = leftHalf ? 0 : image.width() / 2;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = from; x < from + image.width() / 2; ++x) {
                count += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
            }
        }
        return count;
    };
    const QImage rightMain = ShapePicture(1).toImage();
    const QImage leftMain = ShapePicture(2).toImage();
    EXPECT_GT(darkPixels(rightMain, false), darkPixels(rightMain, true));
    EXPECT_GT(darkPixels(leftMain, true), darkPixels(leftMain, false));
}

// Down and Right each step one shape forward and Up steps one back. End goes to shape 7 and Home
// to shape 0, and stepping past the last shape keeps it. Each step updates the title label, the
// chooser's tooltip and the default name, as the pair name after reaching shape 2 shows.
TEST_F(PositionLimitsTest, TheShapeIsChosenWithTheKeyboard) {
    auto dialog = open();
    auto* chooser = dialog->findChild<TShapeChooser*>("FigImage");
    auto* title = dialog->findChild<QLabel*>("FigTitle");
    // Tab leads from the product type into the chooser.
    auto* typeCombo = dialog->findChild<QWidget*>("ObjTypeCombo");
    typeCombo->setFocus();
    QTest::keyClick(typeCombo, Qt::Key_Tab);
    // Tab from the type combo lands on the chooser, so the chooser comes next in the focus order.
    ASSERT_EQ(chooser, dialog->focusWidget());

    QTest::keyClick(chooser, Qt::Key_Down);
    EXPECT_EQ(1, dialog->ShapeIndex());
    EXPECT_EQ(ShapeTitle(1), title->text());
    EXPECT_EQ(ShapeTitle(1), chooser->toolTip());
    QTest::keyClick(chooser, Qt::Key_Right);
    EXPECT_EQ(2, dialog->ShapeIndex());
    QTest::keyClick(chooser, Qt::Key_Up);
    EXPECT_EQ(1, dialog->ShapeIndex());
    QTest::keyClick(chooser, Qt::Key_End);
    EXPECT_EQ(7, dialog->ShapeIndex());
    QTest::keyClick(chooser, Qt::Key_Down);
    EXPECT_EQ(7, dialog->ShapeIndex()) << "the last shape stays";
    QTest::keyClick(chooser, Qt::Key_Home);
    QTest::keyClick(chooser, Qt::Key_Down);
    QTest::keyClick(chooser, Qt::Key_Down);
    EXPECT_EQ(2, dialog->ShapeIndex());
    EXPECT_EQ(QString::fromUtf8("Окно: Комплект штульповый"),
              dialog->findChild<QLineEdit*>("NameEdit")->text());

    // Space (or Enter) takes the shape and moves on to its sizes; the dialog stays open.
    QTest::keyClick(chooser, Qt::Key_Space);
    // Space and Return both move focus to the width field without changing the shape or closing
    // the dialog. Focus is put back on the chooser between the two checks.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("WidthEdit"), dialog->focusWidget());
    chooser->setFocus();
    QTest::keyClick(chooser, Qt::Key_Return);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("WidthEdit"), dialog->focusWidget());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(2, dialog->ShapeIndex());
}

} // namespace
} // namespace kvf
