// The registry lists what is saved, driven through the windows: registering an
// unsaved order saves it first, a file keeps one row when it is archived or
// renamed, the save dialogs always write their own extension, and the registry
// window's check finds the rows that do not describe their file.

#include "model/order_selection.h"
#include "order_fixture.h"
#include "registry/order_registry.h"
#include "registry_windows_fixture.h"
#include "ui/models/order_list_model.h"
#include "ui/windows/order_list_form.h"
#include "ui/windows/order_selection_form.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>

#include <filesystem>

namespace kvf {
namespace {

namespace fs = std::filesystem;
using test::WhenModalShown;

// The question asked when an order window with unsaved changes is registered; several tests look
// for it among the prompter's recorded confirmations.
constexpr const char* kSaveFirst = "Заказ не сохранен. Сохранить его перед регистрацией?";

// Tests built on order windows. The helpers read back the registry and the prompter's records, so
// each test can check both what was stored and which questions were asked.
class RegistryMatchesFilesOrderWindow : public test::OrderWindowFixture {
protected:
    // The registry rows as "No|OrderFile", in the order of the number.
    std::vector<std::string> registryRows() {
        // Builds one string per row returned by ReadRegistryRows from dm.DB_Registry. The file
        // appears as stored, a "%" then the capitalised name, e.g. "A-1|%A-1.KFO370".
        std::vector<std::string> rows;
        for (const RegistryRow& row : ReadRegistryRows(dm.DB_Registry))
            rows.push_back(row.No + "|" + row.OrderFile);
        return rows;
    }

    // Only joins folder and name; no extension is added.
    std::string orderFile(const std::string& name) const { return paths.OrdersDir + "/" + name; }

    // Holds every confirmation recorded since prompter.records was last cleared, which is why
    // tests clear it before a trigger whose questions they compare.
    std::vector<std::string> confirmations() const { return prompter.Texts(MessageKind::Confirmation); }

    void closeWithoutSaving(TOrderForm* form) {
        // The No answer must be queued before the close, because closing a changed window asks
        // whether to save.
        prompter.yesNoCancelAnswers.push_back(YesNoCancelAnswer::No);
        form->parentWidget()->close();
        // Lets the events posted by the close run before the test reopens the same file.
        QCoreApplication::processEvents();
    }
};

TEST_F(RegistryMatchesFilesOrderWindow, RegisteringARenumberedUnsavedOrderSavesItFirst) {
    fs::create_directories(paths.OrdersDir);
    const std::string file = orderFile("A-1.kfo370");
    test::WriteTestOrder(file, "A-1");
    TOrderForm* form = openWindow(file);
    ASSERT_NE(nullptr, form);
    prompter.confirmAnswers = {true};
    // One answer is queued, so the registration is confirmed; the unchanged order gives the file
    // its single row.
    form->Register(true);
    ASSERT_EQ(std::vector<std::string>{"A-1|%A-1.KFO370"}, registryRows());

    // Renumbered, registered, the save declined: the row stays as the file is.
    form->Order().OrderNo = "A-2";
    form->SetUnsaved();
    prompter.records.clear();
    // Yes to registering, no to saving first. The registry still describes the file on disk, which
    // holds A-1.
    prompter.confirmAnswers = {true, false};
    form->Item("RegistrateItem")->trigger();
    EXPECT_EQ((std::vector<std::string>{"Зарегистрировать заказ / обновить данные в реестре?", kSaveFirst}),
              confirmations());
    EXPECT_EQ(std::vector<std::string>{"A-1|%A-1.KFO370"}, registryRows());
    // Dropping the renumbering means the reopened window reads A-1 from the file again.
    closeWithoutSaving(form);

    // Reopened and saved with automatic registration: still the file's one row.
    setup.AutoReg = true;
    form = openWindow(file);
    ASSERT_NE(nullptr, form);
    // With AutoReg the save updates the file's existing row instead of adding a second one.
    ASSERT_TRUE(form->SaveToFile(form->FileName()));
    EXPECT_EQ(std::vector<std::string>{"A-1|%A-1.KFO370"}, registryRows());

    // Renumbered again and the save accepted (the file keeps its name): the row takes the saved number.
    setup.AutoReg = false;
    form->Order().OrderNo = "A-3";
    form->SetUnsaved();
    prompter.records.clear();
    // Three answers: register yes, save first yes, rename no. The file stays A-1.kfo370 while its
    // row takes the saved number A-3.
    prompter.confirmAnswers = {true, true, false};
    form->Item("RegistrateItem")->trigger();
    EXPECT_EQ(
        (std::vector<std::string>{"Зарегистрировать заказ / обновить данные в реестре?", kSaveFirst,
                                  "Изменился номер заказа. Переименовать файл согласно нового номера?"}),
        confirmations());
    EXPECT_FALSE(form->Unsaved());
    EXPECT_EQ(std::vector<std::string>{"A-3|%A-1.KFO370"}, registryRows());
    // The single information message reports the row of this file that had held A-1.
    EXPECT_EQ(std::vector<std::string>{RowUpdatedMessage(file, "A-1")},
              prompter.Texts(MessageKind::Information));
}

TEST_F(RegistryMatchesFilesOrderWindow, RegisteringANewOrderSavesItFirst) {
    TOrderForm* form = newWindow("Н-1");
    // Declining the save-first question stops the registration, so nothing is written.
    prompter.confirmAnswers = {true, false};
    form->Item("RegistrateItem")->trigger();
    EXPECT_TRUE(registryRows().empty());
    EXPECT_EQ(kSaveFirst, confirmations().back());

    prompter.confirmAnswers = {true, true};
    // Accepts the save dialog as proposed; the test then checks that it proposed Н-1.kfo370 in the
    // orders folder.
    WhenModalShown([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    form->Item("RegistrateItem")->trigger();
    EXPECT_EQ(orderFile("Н-1.kfo370"), form->FileName());
    EXPECT_TRUE(fs::exists(form->FileName()));
    EXPECT_EQ(std::vector<std::string>{"Н-1|%Н-1.KFO370"}, registryRows());
}

TEST_F(RegistryMatchesFilesOrderWindow, ARenamedFileTakesItsRowsAlong) {
    TOrderForm* form = newWindow("R-1");
    ASSERT_TRUE(form->SaveToFile(orderFile("R-1.kfo370")));
    prompter.confirmAnswers = {true};
    form->Register(true);
    // Another order's file that the rename will replace.
    test::WriteTestOrder(orderFile("R-2.kfo370"), "X-9");
    // A raw row for another order (X-9) that names R-2.kfo370, so the rename lands on a file that
    // already has its own row.
    dm.DB_Registry.Exec("INSERT INTO OrderLst (No, OrderFile) VALUES ('X-9', '%R-2.KFO370')");

    form->Order().OrderNo = "R-2";
    form->SetUnsaved();
    prompter.confirmAnswers = {true, true};
    // The proposed name is taken: the file dialog asks too before our own question.
    WhenModalShown([](QWidget* dialog) {
        test::AnswerMessageBox(QMessageBox::Yes);
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(main->SaveChild(*form));
    EXPECT_EQ(orderFile("R-2.kfo370"), form->FileName());
    EXPECT_EQ("Файл " + orderFile("R-2.kfo370") + " уже существует! Переписать поверх?",
              confirmations().back());
    // Without automatic registration the row keeps its number and follows the file.
    EXPECT_EQ(std::vector<std::string>{"R-1|%R-2.KFO370"}, registryRows());
}

TEST_F(RegistryMatchesFilesOrderWindow, TheSaveDialogsAlwaysWriteTheirExtension) {
    fs::create_directories(paths.OrdersDir);
    struct Case {
        const char* name;
        const char* typed;
        const char* saved;
    };
    // Only .kfo370, in any case, counts as the order's extension. For example "x.kfs370" ends in
    // another extension, so it becomes "x.kfs370.kfo370", and "Заказ 5.2" becomes "Заказ
    // 5.2.kfo370".
    const Case orders[] = {
        {"a selection's extension gets the order's", "x.kfs370", "x.kfs370.kfo370"},
        {"no extension gets the order's", "y", "y.kfo370"},
        {"the order's extension in capitals stays", "Z.KFO370", "Z.KFO370"},
        {"a full stop in the number is no extension", "Заказ 5.2", "Заказ 5.2.kfo370"},
    };
    for (const Case& c : orders) {
        SCOPED_TRACE(c.name);
        TOrderForm* form = newWindow(std::string("E-") + c.typed);
        // Queues the name the next file dialog returns in place of the user's choice.
        test::ChooseFiles({c.typed});
        ASSERT_TRUE(main->SaveChildAs(*form));
        EXPECT_EQ(orderFile(c.saved), form->FileName());
        EXPECT_TRUE(fs::exists(orderFile(c.saved)));
    }

    // The dialog of a renumbered order's rename.
    TOrderForm* form = newWindow("E-9");
    ASSERT_TRUE(form->SaveToFile(orderFile("E-9.kfo370")));
    form->Order().OrderNo = "E-10";
    form->SetUnsaved();
    prompter.confirmAnswers = {true};
    // The rename's dialog follows the same rule: "E-10.kfs370" is saved as "E-10.kfs370.kfo370".
    test::ChooseFiles({"E-10.kfs370"});
    ASSERT_TRUE(main->SaveChild(*form));
    EXPECT_EQ(orderFile("E-10.kfs370.kfo370"), form->FileName());

    // A selection: the order's extension gets the selection's.
    paths.SelectionDir = install.Server() + "/Selection";
    fs::create_directories(paths.SelectionDir);
    auto* selection = dynamic_cast<TOrderSelectionForm*>(factory.CreateSelectionWindow(*main, {}, nullptr));
    ASSERT_NE(nullptr, selection);
    main->AddChild(selection);
    selection->Selection().SelNo = "S-1";
    test::ChooseFiles({paths.SelectionDir + "/s.kfo370"});
    ASSERT_TRUE(main->SaveChildAs(*selection));
    EXPECT_EQ(paths.SelectionDir + "/s.kfo370.kfs370", selection->FileName());
    EXPECT_TRUE(fs::exists(selection->FileName()));
}

class RegistryMatchesFilesRegistryWindow : public test::RegistryWindows {
protected:
    // Writes rows straight into OrderLst and bypasses registration, so a test can set up rows that
    // do not match their files.
    void rows(const std::string& values) {
        dm.DB_Registry.Exec("INSERT INTO OrderLst (No, Customer, OrderFile) VALUES " + values);
    }

    // Reads the number column of each model row in display order, which is what the grid shows.
    static std::vector<std::string> gridRows(const TOrderListForm& form) {
        std::vector<std::string> values;
        for (int row = 0; row < form.Model()->rowCount(); ++row)
            values.push_back(
                form.Model()->index(row, TOrderListModel::NoColumn).data().toString().toStdString());
        return values;
    }

    // Leaves the current row unchanged when no row matches the number; when several match, the
    // last one becomes current.
    void selectRow(TOrderListForm& form, const std::string& no) {
        for (int row = 0; row < form.Model()->rowCount(); ++row)
            if (form.Model()->index(row, TOrderListModel::NoColumn).data().toString().toStdString() == no)
                form.Grid()->setCurrentIndex(form.Model()->index(row, TOrderListModel::NoColumn));
    }
};

TEST_F(RegistryMatchesFilesRegistryWindow, ArchivingOneOfTwoRowsOfAFileTakesBoth) {
    const std::string file = order("a.kfo370", "A-1");
    // A-1 and A-2 both name %A.KFO370, so archiving either one must take the other along.
    rows("('A-1', 'a', '%A.KFO370'), ('A-2', 'a', '%A.KFO370'), ('B-1', 'b', '%B.KFO370')");
    order("b.kfo370", "B-1");
    TOrderListForm& form = openRegistry();
    selectRow(form, "A-1");
    prompter.confirmAnswers = {true};
    // The file is moved into ArchiveDir as a.kfo. Both of its rows leave the grid and no warning
    // is raised, which the next lines check.
    form.Item("MoveToArchiveItem")->trigger();
    EXPECT_EQ(std::vector<std::string>{"B-1"}, gridRows(form));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(paths.ArchiveDir + "/a.kfo"));
    EXPECT_TRUE(prompter.Texts(MessageKind::Warning).empty());
}

TEST_F(RegistryMatchesFilesRegistryWindow, RegisteringAFileARowNamesUpdatesThatRow) {
    // The file holds A-2 while its row says A-1; registering it must update that row rather than
    // add another.
    const std::string file = order("a.kfo370", "A-2", "Новый");
    rows("('A-1', 'a', '%A.KFO370')");
    TOrderListForm& form = openRegistry();
    test::ChooseFiles({"a.kfo370"});
    form.Item("RegistrateOrderItem")->trigger();
    EXPECT_EQ(std::vector<std::string>{"A-2"}, gridRows(form));
    EXPECT_EQ(std::vector<std::string>{RowUpdatedMessage(file, "A-1")},
              prompter.Texts(MessageKind::Information));
}

TEST_F(RegistryMatchesFilesRegistryWindow, TheCheckOffersToRefreshOrRemoveRows) {
    order("good.kfo370", "G-1");
    order("other.kfo370", "O-2");
    // G-1 matches its file, M-1's file does not exist, and O-1's file holds O-2. Two mismatches
    // are expected.
    rows("('G-1', 'g', '%GOOD.KFO370'), ('M-1', 'm', '%MISSING.KFO370'), ('O-1', 'o', '%OTHER.KFO370')");
    TOrderListForm& form = openRegistry();
    QAction* check = form.Item("CheckRegistryItem");
    ASSERT_NE(nullptr, check);
    EXPECT_EQ(QString::fromUtf8("Проверить реестр"), check->text());

    // Declining every offer changes nothing.
    check->trigger();
    EXPECT_EQ((std::vector<std::string>{"G-1", "M-1", "O-1"}), gridRows(form));
    const std::vector<std::string> info = prompter.Texts(MessageKind::Information);
    ASSERT_EQ(1u, info.size());
    // The report gives the count, then one line per mismatch, joined with "\r\n" and in registry
    // order.
    EXPECT_EQ("Записи реестра, не соответствующие файлам заказов (2):\r\n№ M-1: файл не найден: " +
                  paths.OrdersDir + "/MISSING.KFO370\r\n№ O-1: в файле " + paths.OrdersDir +
                  "/other.kfo370 записан заказ № O-2",
              info[0]);

    prompter.records.clear();
    prompter.confirmAnswers = {true};
    prompter.twoButtonAnswers = {1};
    // One confirmation and one two-button choice are queued. Afterwards M-1 is gone and O-1's row
    // carries the number its file holds.
    check->trigger();
    EXPECT_EQ((std::vector<std::string>{"G-1", "O-2"}), gridRows(form));
}

} // namespace
} // namespace kvf
