// Two programs on one order: the open mark (the note of who has it and the
// read-only window that saves only a copy, a stale mark taken over) and the
// question before saving over a file that another program changed.

#include "order_fixture.h"
#include "second_program.h"

#include "base/atomic_file.h"
#include "base/open_mark.h"
#include "support/test_orders.h"

#include <QAction>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace kvf {
namespace {

namespace fs = std::filesystem;
using Record = ScriptedPrompter::Record;

// Formats seconds as local day.month.year hours:minutes, the way the mark messages show a time.
std::string localTime(std::time_t time) {
    std::tm parts{};
    ::localtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &parts);
    return text;
}

class SeatsOrderMarkTest : public test::OrderWindowFixture {
protected:
    SeatsOrderMarkTest() {
        fs::create_directories(paths.OrdersDir);
        // The order starts with two positions; the second program's deletion leaves one, and an
        // overwrite by the first window brings back two.
        file = test::WriteTestOrder(paths.OrdersDir + "/A.kfo370", "A-1", "Иванов", 2);
        // Kept to check that refused saves leave the file untouched and to reset the file before
        // each case.
        original = ReadFileBytes(file);
    }

    std::string orderFile(const std::string& name) const { return paths.OrdersDir + "/" + name; }

    // Loads with its own quiet prompter, so counting positions adds nothing to the records the
    // tests compare.
    static int positionsIn(const std::string& path) {
        TkvfOrder order;
        bool converted = false;
        ScriptedPrompter quiet;
        EXPECT_TRUE(order.LoadFromFile(path, converted, quiet));
        return order.Count();
    }

    // The second program's edit: the last position deleted and the order saved.
    static void deleteLastAndSave(TMainForm& program, TOrderForm& window) {
        window.Order().DeletePosition(window.Order().Count() - 1);
        // Marks the window unsaved so SaveChild writes the file.
        window.SetUnsaved();
        ASSERT_TRUE(program.SaveChild(window));
    }

    std::string file;
    std::string original;
};

TEST_F(SeatsOrderMarkTest, ASecondProgramIsToldWhoHasItAndOpensItReadOnly) {
    TOrderForm* first = openWindow(file);
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(prompter.records.empty());
    EXPECT_EQ(QString::fromStdString(file), first->windowTitle());
    // The first window's mark gives the holder whose time appears in the second program's
    // question.
    const std::optional<OpenMarkHolder> holder = ReadOpenMark(file);
    ASSERT_TRUE(holder);
    const OpenMarkHolder self = ThisProgramHolder();
    const std::string question =
        "Заказ " + file + " уже открыт:\r\nпользователь " + self.User + ", компьютер " + self.Computer +
        ", с " + localTime(holder->Time) +
        ".\r\nОткрыть его только для чтения? Изменения можно будет сохранить только в копию.";

    test::SecondProgram second(*context);
    // Answer 2 declines the read-only offer: nothing opens and the second program has no child
    // window.
    second.prompter.twoButtonAnswers = {2};
    EXPECT_EQ(nullptr, second.Open<TOrderForm>(file));
    EXPECT_EQ((std::vector<Record>{{MessageKind::TwoButton, question}}), second.prompter.records);
    EXPECT_TRUE(second.main->Children().isEmpty());

    second.prompter.records.clear();
    second.prompter.twoButtonAnswers = {1};
    TOrderForm* readOnly = second.Open<TOrderForm>(file);
    ASSERT_NE(nullptr, readOnly);
    EXPECT_EQ((std::vector<Record>{{MessageKind::TwoButton, question}}), second.prompter.records);
    EXPECT_TRUE(readOnly->ReadOnly());
    EXPECT_EQ(QString::fromStdString(file + " [только чтение]"), readOnly->windowTitle());
    // The token is still the first window's, so opening read-only left the mark alone.
    EXPECT_EQ(holder->Token, ReadOpenMark(file)->Token); // the read-only window holds no mark

    // Save goes to a copy; the original name is refused also when chosen in the dialog.
    second.prompter.records.clear();
    readOnly->Order().DeletePosition(1);
    readOnly->SetUnsaved();
    // Yes to the file dialog's replace question, so the refusal that follows comes from the
    // program itself.
    test::AnswerMessageBox(QMessageBox::Yes); // the file dialog's "replace it?"
    test::ChooseFiles({"A.kfo370"});
    EXPECT_FALSE(second.main->SaveChild(*readOnly));
    EXPECT_EQ((std::vector<Record>{
                  {MessageKind::Error, "Заказ открыт только для чтения: файл " + file +
                                           " не перезаписывается. Сохраните копию под другим именем."}}),
              second.prompter.records);
    EXPECT_EQ(original, ReadFileBytes(file));

    // A different name saves; the window then belongs to the copy, is no longer read-only and
    // marks the copy.
    test::ChooseFiles({"A_копия.kfo370"});
    ASSERT_TRUE(second.main->SaveChild(*readOnly));
    EXPECT_EQ(original, ReadFileBytes(file));
    EXPECT_EQ(1, positionsIn(orderFile("A_копия.kfo370")));
    EXPECT_EQ(orderFile("A_копия.kfo370"), readOnly->FileName());
    EXPECT_FALSE(readOnly->ReadOnly());
    EXPECT_EQ(QString::fromStdString(orderFile("A_копия.kfo370")), readOnly->windowTitle());
    EXPECT_TRUE(ReadOpenMark(orderFile("A_копия.kfo370"))); // the window now holds the copy
    EXPECT_EQ(holder->Token, ReadOpenMark(file)->Token);

    // Closing removes the marks.
    main->Item("CloseItem")->trigger();
    second.main->Item("CloseItem")->trigger();
    // Pending events are processed before the mark files are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(fs::exists(OpenMarkPath(file)));
    EXPECT_FALSE(fs::exists(OpenMarkPath(orderFile("A_копия.kfo370"))));
}

TEST_F(SeatsOrderMarkTest, AStaleMarkIsTakenOverWithANote) {
    // A child that exits at once and is reaped leaves a pid that no running program has.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The mark names this computer and that pid, so it is judged stale and taken over.
    std::ofstream(OpenMarkPath(file))
        << "KorvenaOpenMark=1\nUser=petrov\nComputer=" << ThisProgramHolder().Computer << "\nPid=" << gone
        << "\nTime=2026-12-01T08:30:00Z\nToken=feed\n";

    TOrderForm* form = openWindow(file);
    ASSERT_NE(nullptr, form);
    // 1796113800 is the mark's Time field in Unix seconds, shown in local time in the note.
    EXPECT_EQ((std::vector<Record>{
                  {MessageKind::Information,
                   "Заказ " + file + " был отмечен открытым (пользователь petrov, компьютер " +
                       ThisProgramHolder().Computer + ", с " + localTime(1796113800) +
                       "), но та программа уже не работает. Отметка снята, заказ можно изменять."}}),
              prompter.records);
    EXPECT_FALSE(form->ReadOnly());
    EXPECT_EQ(QString::fromStdString(file), form->windowTitle());
    EXPECT_EQ(ThisProgramHolder().Pid, ReadOpenMark(file)->Pid);
}

// The scenario of two programs both editing the order: the first's mark is
// lost (removed by hand, or the order was opened by a program that marks
// nothing), the second deletes a position and saves, the first saves.
TEST_F(SeatsOrderMarkTest, SavingOverAFileChangedByAnotherProgramAsks) {
    // Answers to the two-button question: 1 overwrites, 2 saves a copy, 0 cancels.
    const struct Case {
        const char* name;
        int answer;
        bool saved;
        int positionsInFile; // afterwards
    } cases[] = {
        {"overwrite", 1, true, 2},
        {"save as a copy", 2, true, 1},
        {"cancel", 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have overwritten the file, so each case starts again from the
        // original bytes.
        WriteFileAtomic(file, original);
        TOrderForm* first = openWindow(file);
        ASSERT_NE(nullptr, first);
        // Without the mark, the second program opens the order writable.
        fs::remove(OpenMarkPath(file));

        test::SecondProgram second(*context);
        TOrderForm* other = second.Open<TOrderForm>(file);
        ASSERT_NE(nullptr, other);
        ASSERT_FALSE(other->ReadOnly());
        deleteLastAndSave(*second.main, *other);
        EXPECT_EQ(1, positionsIn(file));

        prompter.records.clear();
        first->Order().Position(0).Name = "Окно 1 (изменено)";
        first->SetUnsaved();
        prompter.twoButtonAnswers = {c.answer};
        if (c.answer == 2)
            test::ChooseFiles({"A_копия.kfo370"});
        EXPECT_EQ(c.saved, main->SaveChild(*first));
        EXPECT_EQ((std::vector<Record>{
                      {MessageKind::TwoButton,
                       "Файл " + file +
                           " изменен другой программой после того, как заказ открыли или сохранили "
                           "здесь.\r\nПерезаписать его, сохранить заказ как копию или отменить?"}}),
                  prompter.records);
        // Only an overwrite puts the first window's two positions back; otherwise the file keeps
        // the second program's one.
        EXPECT_EQ(c.positionsInFile, positionsIn(file));
        EXPECT_EQ(!c.saved, first->Unsaved());
        if (c.answer == 2) {
            EXPECT_EQ(orderFile("A_копия.kfo370"), first->FileName());
            EXPECT_EQ(2, positionsIn(orderFile("A_копия.kfo370")));
        } else {
            EXPECT_EQ(file, first->FileName());
        }
        // After a save the window knows the file as it now is, so saving again asks nothing.
        if (c.saved) {
            // Saved again with nothing new on disk: no question.
            prompter.records.clear();
            first->SetUnsaved();
            EXPECT_TRUE(main->SaveChild(*first));
            EXPECT_TRUE(prompter.records.empty());
        }
        // No answers the close question for the unsaved cancelled window; the copy is then removed
        // for the next case.
        prompter.yesNoCancelAnswers = {YesNoCancelAnswer::No};
        main->CloseAll();
        QCoreApplication::processEvents();
        fs::remove(orderFile("A_копия.kfo370"));
    }
}

} // namespace
} // namespace kvf
