// The windows and `kvf` run the same operation for each job: for the same
// input they give the same bytes (files, positions, messages).

#include "order_fixture.h"

#include "base/atomic_file.h"
#include "cli/model_json.h"
#include "qt/qt_text.h"
#include "ui/dialogs/simple_pos_prop_dlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace kvf {
namespace {

// Result of one kvf run; status stays -1 when the process does not finish, so a hang fails the
// status checks instead of matching.
struct KvfRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Starts KVF_CLI with the arguments and waits up to 30000 ms; the outputs are read only after the
// process has finished.
KvfRun runKvf(const QStringList& arguments) {
    QProcess process;
    process.start(KVF_CLI, arguments);
    KvfRun run;
    if (!process.waitForFinished(30000)) {
        return run;
    }
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

class SameBytesAsKvf : public test::OrderWindowFixture {
protected:
    // The window's error boxes as `kvf` prints them: a line each, without CR.
    std::string errorsAsPrinted() const {
        std::string printed;
        for (const std::string& text : messages(MessageKind::Error)) {
            for (char c : text) {
                if (c != '\r') {
                    printed += c;
                }
            }
            printed += '\n';
        }
        return printed;
    }

    std::string orderFile(const std::string& name) const { return paths.OrdersDir + "/" + name; }

    // Changes the price of the catalog article with ID "A1"; when the article is not found, the
    // ASSERT returns from the helper before any edit.
    void setPrice(double price) {
        ASSERT_TRUE(dm.T_Catalog.Locate("ID", {Value(std::string("A1"))}));
        dm.T_Catalog.Edit();
        dm.T_Catalog.SetValue("Price", price);
        dm.T_Catalog.Post();
    }
};

// The window's recalculation (every position is included) against
// `kvf order recalc --prices-only` of the order file it started from.
TEST_F(SameBytesAsKvf, Recalculation) {
    struct Case {
        const char* name;
        std::function<void(TkvfOrder&)> damage;
    };
    // The first case only changes prices; the second points one furniture item at an ID missing
    // from the catalog, so both the window and kvf must refuse.
    const Case cases[] = {
        {"new prices", [](TkvfOrder&) {}},
        {"an article gone from the catalog",
         [](TkvfOrder& order) { order.Position(1).LeftFlugel.FurnComp->Item(0).ID = "MISSING"; }},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records are cleared for each case, so the error count below covers this case only.
        prompter.records.clear();
        // Both files are saved at price 12.5; the price goes up to 25.0 only after the copy is
        // made, so the window and kvf recalculate the same file against the same catalog.
        setPrice(12.5);
        // Each case gets its own order number and file, "П-1" then "П-2".
        const std::string orderNo = "П-" + std::to_string(++number);
        TOrderForm* form = newWindow(orderNo);
        addPosition(form->Order(), "1", "first");
        addPosition(form->Order(), "2", "second", 900, 2100);
        addPosition(form->Order(), "3", "third");
        for (int i = 0; i < form->Order().Count(); ++i) {
            giveArticle(form->Order().Position(i), i + 1);
        }
        c.damage(form->Order());
        const std::string windowFile = orderFile(orderNo + ".kfo370");
        ASSERT_TRUE(form->SaveToFile(windowFile));
        const std::string toolFile = install.Root() + "/tool.kfo370";
        // The tool works on a byte copy of the window's file, so both start from identical input.
        WriteFileAtomic(toolFile, ReadFileBytes(windowFile));
        setPrice(25.0);

        // Answers yes to the window's question before recalculating.
        prompter.confirmAnswers.push_back(true);
        const bool recalculated = form->Recalculate();
        if (recalculated) {
            ASSERT_TRUE(form->SaveToFile(windowFile));
        }
        const KvfRun tool =
            runKvf({"order", "recalc", qs(toolFile), "--catalog", qs(install.Catalog()), "--prices-only"});

        // kvf exits with 0 on success and 1 on refusal, matching whether the window recalculated.
        EXPECT_EQ(recalculated ? 0 : 1, tool.status);
        if (recalculated) {
            EXPECT_EQ("", tool.err);
            EXPECT_EQ(ReadFileBytes(windowFile), ReadFileBytes(toolFile));
        } else {
            const std::vector<std::string> errors = messages(MessageKind::Error);
            ASSERT_EQ(1u, errors.size());
            // On refusal kvf prints the window's only error box, followed by a newline.
            EXPECT_EQ(errors[0] + "\n", tool.err);
        }
    }
}

// The position dialog on OK against `kvf shape` with the same sizes; a size
// the user leaves alone is an option left out.
TEST_F(SameBytesAsKvf, ShapeDefaults) {
    // A null x means HXEdit is left untouched and --x is left off the command line.
    struct Case {
        const char* name;
        int shape;
        const char* width;
        const char* height;
        const char* x;
        // Refused by both, with the message the dialog shows beside X.
        bool refused = false;
    };
    // The refused case has a rise of 700 on a width of 1000, more than the 500 of a half circle.
    const Case cases[] = {
        {"rectangle", 0, "700", "1400", nullptr},
        {"pair in halves", 1, "1401", "1400", nullptr},
        {"pair, first width given", 2, "1400", "1500", "900"},
        {"trapezium at half the height", 3, "1000", "1401", nullptr},
        {"trapezium, low side given", 4, "1000", "1400", "300"},
        {"triangle", 5, "1000", "800", nullptr},
        {"arch, a half circle", 7, "1000", "1400", nullptr},
        {"arch from its rise", 7, "1000", "1400", "200"},
        {"arch rise above a half circle", 7, "1000", "1400", "700", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TkvfOrder order;
        TkvfConstruction position(&order);
        TSimplePosPropDlg dialog(*context, order, position);
        dialog.SetShapeIndex(c.shape);
        // setText alone does not emit textEdited, so the signal is emitted by hand to run the
        // dialog's reaction to typing.
        const auto type = [&dialog](const char* field, const char* text) {
            auto* edit = dialog.findChild<QLineEdit*>(field);
            edit->setText(QString::fromUtf8(text));
            emit edit->textEdited(edit->text());
        };
        type("WidthEdit", c.width);
        type("HeightEdit", c.height);
        QStringList arguments = {"shape",    "--shape", QString::number(c.shape), "--width", c.width,
                                 "--height", c.height};
        if (c.x != nullptr) {
            type("HXEdit", c.x);
            arguments << "--x" << c.x;
        }
        dialog.findChild<QPushButton*>("OkBut")->click();
        const KvfRun tool = runKvf(arguments);
        if (c.refused) {
            EXPECT_NE(QDialog::Accepted, dialog.result());
            EXPECT_EQ(1, tool.status);
            // kvf's error output must equal the text of the dialog's XFault label plus a newline.
            EXPECT_EQ(dialog.findChild<QLabel*>("XFault")->text().toStdString() + "\n", tool.err);
            continue;
        }
        ASSERT_EQ(QDialog::Accepted, dialog.result());
        ASSERT_EQ(0, tool.status) << tool.err;
        // kvf's output must equal the JSON of the position the dialog filled on OK.
        EXPECT_EQ(tool.out, cli::ConstructionToJson(position).dump() + "\n");
    }
}

// Opening an order file in the window against `kvf order dump` of it: a cut-off
// file is refused by both with the same messages.
TEST_F(SameBytesAsKvf, CutOffOrderFile) {
    // A two-position order with a known customer name, saved once, gives the whole file the cut
    // cases are taken from.
    TOrderForm* form = newWindow("О-1");
    form->Order().Customer = "Sidorov";
    addPosition(form->Order(), "1", "first");
    addPosition(form->Order(), "2", "second");
    giveArticle(form->Order().Position(1), 2);
    ASSERT_TRUE(form->SaveToFile(orderFile("О-1.kfo370")));
    const std::string whole = ReadFileBytes(orderFile("О-1.kfo370"));

    struct Case {
        const char* name;
        std::string bytes;
        const char* lastMessage; // nullptr: the file opens
    };
    // One case drops the last 40 bytes; the other keeps the file only up to the first three
    // letters of "Sidorov".
    const Case cases[] = {
        {"whole", whole, nullptr},
        {"cut in the last position", whole.substr(0, whole.size() - 40),
         "Ошибка загрузки заказа!\r\n(Файл заказа поврежден: данные обрываются.)"},
        {"cut in the customer's name", whole.substr(0, whole.find("Sidorov") + 3),
         "Ошибка загрузки заказа!\r\n(Файл заказа поврежден: данные обрываются.)"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.records.clear();
        const std::string file = orderFile("cut-" + std::to_string(++number) + ".kfo370");
        WriteFileAtomic(file, c.bytes);
        // openWindow returns null when the window refuses the file.
        const TOrderForm* opened = openWindow(file);
        const KvfRun tool = runKvf({"order", "dump", qs(file)});

        EXPECT_EQ(c.lastMessage == nullptr, opened != nullptr);
        EXPECT_EQ(c.lastMessage == nullptr ? 0 : 1, tool.status);
        // Both sides give the same errors, each on one line; for the whole file both are empty.
        EXPECT_EQ(errorsAsPrinted(), tool.err);
        if (c.lastMessage != nullptr) {
            ASSERT_FALSE(messages(MessageKind::Error).empty());
            EXPECT_EQ(c.lastMessage, messages(MessageKind::Error).back());
        }
    }
}

} // namespace
} // namespace kvf
