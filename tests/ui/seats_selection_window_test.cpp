// A selection file shared by two programs: the second opens it read-only, and
// the window asks before it saves over a file that someone else changed.

#include "base/atomic_file.h"
#include "model/order_selection.h"
#include "registry_windows_fixture.h"
#include "second_program.h"
#include "ui/windows/order_list_form.h"
#include "ui/windows/order_selection_form.h"

#include <filesystem>

namespace kvf::test {
namespace {

namespace fs = std::filesystem;
using Record = ScriptedPrompter::Record;

// Every test starts from one order file, a.kfo370, numbered 12-A with two positions; the item
// counts the tests expect (2 after a save, 1 after an outside deletion) rest on that.
class SeatsSelectionWindowTest : public RegistryWindows {
protected:
    SeatsSelectionWindowTest() { order("a.kfo370", "12-A", "Иванов", 2); }

    // The tests compare these strings with the window's FileName(), so a path has to be built here
    // the same way each time.
    std::string selectionFile(const std::string& name) const { return paths.SelectionDir + "/" + name; }

    // A window on a new selection file of both positions of order 12-A.
    TOrderSelectionForm& savedSelection() {
        // An empty file name gives a new, unsaved selection window; adding it to the main window
        // lets SaveChild and CloseAll reach it later.
        TChildWindow* child = factory.CreateSelectionWindow(*main, {}, nullptr);
        main->AddChild(child);
        auto& form = dynamic_cast<TOrderSelectionForm&>(*child);
        form.AddOrderFile(paths.OrdersDir + "/a.kfo370");
        form.Selection().SelNo = "S-1";
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
        // returning void and this one returns the form.
        EXPECT_TRUE(form.Save(selectionFile("S.kfs370")));
        return form;
    }

    // Reads the file through a separate selection and its own prompter, so anything said while
    // loading stays out of the fixture's records that the tests compare.
    static int itemsIn(const std::string& path) {
        TkvfOrderSelection selection;
        bool converted = false;
        ScriptedPrompter quiet;
        EXPECT_TRUE(selection.LoadFromFile(path, converted, quiet));
        return selection.Count();
    }

    // Another program's change: the last item deleted.
    static void deleteLastItemOutside(const std::string& path) {
        TkvfOrderSelection selection;
        bool converted = false;
        ScriptedPrompter quiet;
        ASSERT_TRUE(selection.LoadFromFile(path, converted, quiet));
        selection.DeleteItem(selection.Count() - 1);
        ASSERT_TRUE(selection.SaveToFile(path, quiet));
    }
};

// The first program saves S.kfs370; a second program over the same folders then opens it and is
// asked once whether to use it read-only.
TEST_F(SeatsSelectionWindowTest, ASecondProgramOpensItReadOnly) {
    savedSelection();
    const std::string file = selectionFile("S.kfs370");
    SecondProgram second(*context);
    // Answer 1 to the two-button question is the one that makes Open return a read-only window.
    second.prompter.twoButtonAnswers = {1};
    auto* readOnly = second.Open<TOrderSelectionForm>(file);
    ASSERT_NE(nullptr, readOnly);
    ASSERT_EQ(1u, second.prompter.records.size());
    EXPECT_EQ(MessageKind::TwoButton, second.prompter.records[0].kind);
    EXPECT_TRUE(second.prompter.records[0].text.starts_with("Выборка " + file + " уже открыта:"));
    EXPECT_TRUE(readOnly->ReadOnly());
    EXPECT_EQ(QString::fromStdString(file + " [только чтение]"), readOnly->windowTitle());

    // The bytes are taken before any change, so comparing them after the save shows nothing was
    // written to the original.
    const std::string bytes = ReadFileBytes(file);
    readOnly->List()->topLevelItem(0)->setCheckState(TOrderSelectionForm::IncludedColumn, Qt::Unchecked);
    // Saving a read-only window goes through save-as; this supplies the name that dialog returns.
    ChooseFiles({"S_копия.kfs370"});
    ASSERT_TRUE(second.main->SaveChild(*readOnly));
    EXPECT_EQ(bytes, ReadFileBytes(file));
    EXPECT_EQ(selectionFile("S_копия.kfs370"), readOnly->FileName());
    // Once saved under the new name, the window points at the copy and is writable again.
    EXPECT_FALSE(readOnly->ReadOnly());
}

TEST_F(SeatsSelectionWindowTest, SavingOverAChangedFileAsks) {
    const struct Case {
        const char* name;
        int answer;
        bool saved;
        int itemsInFile; // afterwards
    } cases[] = {
        {"overwrite", 1, true, 2},
        {"save as a copy", 2, true, 1},
        {"cancel", 0, false, 1},
    };
    // overwrite puts the window's 2 items back over the outside 1; copy leaves the original at 1
    // and writes 2 to the copy; cancel writes nothing and the window stays modified.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case saves a fresh window over the same file name, so every case starts from a
        // 2-item file that is then cut to 1.
        TOrderSelectionForm& form = savedSelection();
        const std::string file = selectionFile("S.kfs370");
        deleteLastItemOutside(file);
        // Drains the records so the comparison below sees only the save question.
        messages();

        form.List()->topLevelItem(0)->setCheckState(TOrderSelectionForm::IncludedColumn, Qt::Unchecked);
        prompter.twoButtonAnswers = {c.answer};
        if (c.answer == 2)
            ChooseFiles({"S_копия.kfs370"});
        EXPECT_EQ(c.saved, main->SaveChild(form));
        EXPECT_EQ(
            (std::vector<Record>{{MessageKind::TwoButton,
                                  "Файл " + file +
                                      " изменен другой программой после того, как выборку открыли или "
                                      "сохранили здесь.\r\nПерезаписать его, сохранить выборку как копию или "
                                      "отменить?"}}),
            messages());
        EXPECT_EQ(c.itemsInFile, itemsIn(file));
        EXPECT_EQ(!c.saved, form.Modified());
        if (c.answer == 2) {
            EXPECT_EQ(selectionFile("S_копия.kfs370"), form.FileName());
            EXPECT_EQ(2, itemsIn(selectionFile("S_копия.kfs370")));
        }
        // Cancel leaves its window modified, so closing asks; No closes without saving. The events
        // are processed and the copy removed before the next case reuses the name.
        prompter.yesNoCancelAnswers = {YesNoCancelAnswer::No};
        main->CloseAll();
        QCoreApplication::processEvents();
        fs::remove(selectionFile("S_копия.kfs370"));
        messages();
    }
}

} // namespace
} // namespace kvf::test
