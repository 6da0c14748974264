/*
 * Tests the program's dialogs: the about box, the options, FTP and firm settings, and the catalog
 * dialogs for currencies, price groups and the catalog. The settings dialogs work on a TkvfSetup
 * and change it only when accepted with every text valid. Refusals go to a ScriptedPrompter whose
 * records the tests read. The catalog tests share a fixture that fills a test installation's
 * catalog and opens it through a TDM. They drive the dialogs' models and grids with setData calls
 * and key events, then read the tables back.
 */
#include "base/scripted_prompter.h"
#include "catalog/record_clipboard.h"
#include "catalog/tdm.h"
#include "config/paths.h"
#include "config/registry.h"
#include "config/setup.h"
#include "support/qt/installation.h"
#include "support/qt/modal_dialogs.h"
#include "ui/dialogs/about_dlg.h"
#include "ui/dialogs/catalog_dlg.h"
#include "ui/dialogs/currency_dlg.h"
#include "ui/dialogs/firm_info_dlg.h"
#include "ui/dialogs/ftp_setup_dlg.h"
#include "ui/dialogs/options_dlg.h"
#include "ui/dialogs/price_group_dlg.h"
#include "ui/models/table_model.h"
#include "ui/widgets/data_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace kvf {
namespace {

using test::Installation;

TEST(AboutDlgTest, SixRowsInOrder) {
    TAboutDlg dialog;
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    auto* product = dialog.findChild<QLabel*>("ProductLabel");
    ASSERT_NE(nullptr, product);
    EXPECT_EQ(QString::fromUtf8("KORVENA ФУРНИТУРА"), product->text());
    const std::pair<const char*, const char*> rows[] = {{"Версия", "3.81"},
                                                        {"Сборка", "3.81.5.400"},
                                                        {"Редакция", "Русская"},
                                                        {"Версия *.kvf", "26.12.2019"},
                                                        {"Версия *.ksf", "06.10.2015"},
                                                        {"Модификация", "3.81.5.400"}};
    // The grid must hold exactly six rows; each row's two cells are compared with rows[r], and
    // SCOPED_TRACE names the row on failure.
    ASSERT_EQ(6, dialog.Grid()->rowCount());
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(QString::fromUtf8(rows[r].first), dialog.Grid()->item(r, 0)->text());
        EXPECT_EQ(QString::fromUtf8(rows[r].second), dialog.Grid()->item(r, 1)->text());
    }
}

TEST(AboutDlgTest, EscapeCloses) {
    TAboutDlg dialog;
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key at once, so the visibility can be checked on the next line.
    QApplication::sendEvent(&dialog, &escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(OptionsDlgTest, CancelKeepsAndOkWritesTheFiveSettings) {
    TkvfSetup setup;
    setup.AlertIfNotFull = true;
    setup.AutoLoadCurrency = false;
    setup.AutoReg = true;
    setup.AutoOpenReg = false;
    setup.MoveToRecycled = true;
    // Both passes share one setup. The first pass toggles every box and rejects, so nothing
    // changes. The checks at the start of the second pass show this, and its accept then flips
    // each of the five values.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        TOptionsDlg dialog(setup);
        EXPECT_TRUE(dialog.AlertIfNotFullCheck->isChecked());
        EXPECT_FALSE(dialog.AutoLoadCurrencyCheck->isChecked());
        EXPECT_EQ(QString::fromUtf8("Автоматическая загрузка реестра при загрузке"),
                  dialog.AutoOpenRegCheck->text());
        for (QCheckBox* box : {dialog.AlertIfNotFullCheck, dialog.AutoLoadCurrencyCheck, dialog.AutoRegCheck,
                               dialog.AutoOpenRegCheck, dialog.MoveToRecycledCheck}) {
            box->toggle();
        }
        // accept and reject are the only ways the passes differ, so any change to setup comes from
        // accept.
        ok ? dialog.accept() : dialog.reject();
    }
    EXPECT_FALSE(setup.AlertIfNotFull);
    EXPECT_TRUE(setup.AutoLoadCurrency);
    EXPECT_FALSE(setup.AutoReg);
    EXPECT_TRUE(setup.AutoOpenReg);
    EXPECT_FALSE(setup.MoveToRecycled);
}

// The edits are filled from setup when the dialog is built. On accept, the port text is read back
// as a number, "2121" giving 2121.
TEST(FTPSetupDlgTest, LoadsAndWritesBackOnOk) {
    TkvfSetup setup;
    setup.ftpHost = "ftp.example";
    setup.ftpPort = 21;
    setup.ftpPassword = "пароль";
    ScriptedPrompter prompter;
    TFTPSetupDlg dialog(setup, prompter);
    EXPECT_EQ(QString::fromUtf8("пароль"), dialog.PasswordEdit->text());
    // The password is shown as plain text, and the port field takes at most eight characters.
    EXPECT_EQ(QLineEdit::Normal, dialog.PasswordEdit->echoMode());
    EXPECT_EQ(8, dialog.PortEdit->maxLength());
    dialog.PortEdit->setText("2121");
    dialog.ftpDirEdit->setText("/in");
    dialog.UploadFTPCheck->setChecked(true);
    dialog.accept();
    EXPECT_EQ(2121, setup.ftpPort);
    EXPECT_EQ("/in", setup.ftpDir);
    EXPECT_TRUE(setup.ftpUpload);
}

// A logo path that does not exist shows no picture but is still stored. The rejected first dialog
// leaves the logo and INN alone. A real bitmap is then saved at the original path, so the second
// dialog shows it. That dialog is accepted with a path to a missing file, which is stored anyway.
TEST(FirmInfoDlgTest, MissingLogoShowsNoPictureAndIsStillStored) {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    TkvfSetup setup;
    setup.Name = "ООО Окна";
    setup.Logo = (dir.path() + "/logo.bmp").toStdString();
    {
        TFirmInfoDlg dialog(setup, prompter);
        dialog.show();
        EXPECT_EQ(QString::fromUtf8("ООО Окна"), dialog.Edit("NameEdit")->text());
        // logo.bmp does not exist yet, so the picture is empty.
        EXPECT_TRUE(dialog.Image()->pixmap().isNull());
        dialog.Edit("LogoEdit")->setText(dir.path() + "/other.bmp");
        dialog.Edit("INNEdit")->setText("7701");
        dialog.reject();
    }
    EXPECT_EQ("", setup.INN);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The bitmap goes to setup.Logo, which still holds logo.bmp because the first dialog was
    // rejected.
    ASSERT_TRUE(picture.save(QString::fromStdString(setup.Logo), "BMP"));
    {
        TFirmInfoDlg dialog(setup, prompter);
        dialog.show();
        EXPECT_FALSE(dialog.Image()->pixmap().isNull());
        dialog.Edit("LogoEdit")->setText(dir.path() + "/missing.bmp");
        dialog.Edit("INNEdit")->setText("7701");
        dialog.accept();
    }
    EXPECT_EQ((dir.path() + "/missing.bmp").toStdString(), setup.Logo);
    EXPECT_EQ("7701", setup.INN);
}

// Settings are stored in Windows-1251: a field holding a character it has no
// byte for keeps the dialog open with its focus, and nothing is stored until
// the text is corrected.
TEST(FTPSetupDlgTest, ControlCharactersAreRefusedUntilCorrected) {
    ScriptedPrompter prompter;
    TkvfSetup setup;
    setup.ftpUserName = "kvf";
    setup.ftpPassword = "пароль";
    TFTPSetupDlg dialog(setup, prompter);
    dialog.show();
    struct Case {
        const char* name;
        QLineEdit* edit;
        const char* field;
    };
    // Each case names a field, its edit and the field name the warning must begin with.
    const Case cases[] = {
        {"server", dialog.HostEdit, "Сервер"},
        {"user name", dialog.UserNameEdit, "Учетная запись"},
        {"password", dialog.PasswordEdit, "Пароль"},
        {"remote folder", dialog.ftpDirEdit, "Удаленный каталог"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = c.edit->text();
        // CR LF followed by a command is appended to a valid text, so only the control characters
        // can cause the refusal.
        c.edit->setText(before + "\r\nDELE Z.xml");
        // The records are cleared for each case, so exactly one warning is expected per refusal.
        prompter.records.clear();
        dialog.accept();
        EXPECT_NE(QDialog::Accepted, dialog.result());
        EXPECT_EQ(c.edit, dialog.focusWidget());
        ASSERT_EQ(1u, prompter.records.size());
        EXPECT_EQ(MessageKind::Warning, prompter.records[0].kind);
        // A find result of 0 means the warning text begins with this prefix.
        EXPECT_EQ(0u, prompter.records[0].text.find(std::string("Поле \"") + c.field + "\" настройки FTP"))
            << prompter.records[0].text;
        // The two stored values stay as they were after every refused accept.
        EXPECT_EQ("kvf", setup.ftpUserName);
        EXPECT_EQ("пароль", setup.ftpPassword);
        // The text is restored, so the next case fails only because of its own field.
        c.edit->setText(before);
    }
    // Once every field holds valid text, a new password is accepted and stored.
    dialog.PasswordEdit->setText("Pa55-word");
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("Pa55-word", setup.ftpPassword);
}

// Ō has no Windows-1251 byte, while the Cyrillic letters and the euro sign in "Оно €" do, so the
// corrected text is accepted.
TEST(SettingsDialogsTest, TextWindows1251CannotHoldIsRefusedUntilCorrected) {
    ScriptedPrompter prompter;
    TkvfSetup setup;
    setup.Director = "Петров";
    setup.ftpPassword = "пароль";
    const std::string refusal = "Символы Ō нельзя сохранить: их нет в кодировке Windows-1251";
    {
        TFirmInfoDlg dialog(setup, prompter);
        dialog.show();
        dialog.Edit("DirectorEdit")->setText(QString::fromUtf8("Ōno"));
        // The INN is also set, and it stays empty after the refused accept, so the refusal stores
        // no field at all, not only the bad one.
        dialog.Edit("INNEdit")->setText("7701");
        dialog.accept();
        EXPECT_NE(QDialog::Accepted, dialog.result());
        EXPECT_EQ(dialog.Edit("DirectorEdit"), dialog.focusWidget());
        EXPECT_EQ("Петров", setup.Director);
        EXPECT_EQ("", setup.INN);
        dialog.Edit("DirectorEdit")->setText(QString::fromUtf8("Оно €"));
        dialog.accept();
        EXPECT_EQ(QDialog::Accepted, dialog.result());
        EXPECT_EQ("Оно €", setup.Director);
    }
    {
        TFTPSetupDlg dialog(setup, prompter);
        dialog.show();
        dialog.PasswordEdit->setText(QString::fromUtf8("парольŌ"));
        dialog.accept();
        EXPECT_NE(QDialog::Accepted, dialog.result());
        EXPECT_EQ("пароль", setup.ftpPassword);
    }
    // Exactly two warnings are recorded, one for each refused accept, and both have the same text;
    // the accepted attempt adds none.
    EXPECT_EQ((std::vector<ScriptedPrompter::Record>{{MessageKind::Warning, refusal},
                                                     {MessageKind::Warning, refusal}}),
              prompter.records);
}

// The catalog tables of a test installation, open.
class CatalogDialogTest : public ::testing::Test {
protected:
    // FillCatalog closes its own TDM, so the fixture opens the same three folders again and then
    // the catalog tables.
    void SetUp() override {
        installation.FillCatalog();
        ASSERT_TRUE(dm.OpenDatabases(
            {installation.Catalog(), installation.Server() + "/Registry", installation.Reports()}, prompter));
        ASSERT_TRUE(dm.OpenCatalogTables(prompter));
    }

    // Presses a key on the grid.
    static void press(TDataGrid* grid, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes straight to the grid with sendEvent, so there is no need for focus or a
        // shown window.
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(grid, &event);
    }

    std::vector<double> rates() {
        std::vector<double> values;
        // The walk runs from First to Eof and leaves the table's cursor at the end.
        for (dm.T_Currency.First(); !dm.T_Currency.Eof(); dm.T_Currency.Next()) {
            values.push_back(dm.T_Currency.AsFloat("Value"));
        }
        return values;
    }

    std::vector<std::string> groupNames() {
        std::vector<std::string> names;
        for (dm.T_PriceGrp.First(); !dm.T_PriceGrp.Eof(); dm.T_PriceGrp.Next()) {
            names.push_back(dm.T_PriceGrp.AsString("Name"));
        }
        return names;
    }

    Installation installation;
    ScriptedPrompter prompter;
    TDM dm;
};

TEST_F(CatalogDialogTest, CurrencyEditIsPostedWhateverWayTheDialogCloses) {
    // The first pass rejects with rate 97.25 and the second accepts with 98.5; the edit is posted
    // in both.
    for (int result : {QDialog::Rejected, QDialog::Accepted}) {
        SCOPED_TRACE(result);
        TCurrencyDlg dialog(dm.T_Currency, prompter);
        ASSERT_EQ(2, dialog.Model()->rowCount());
        EXPECT_EQ(QString::fromUtf8("Курс"), dialog.Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole));
        // Rates show four decimals, so 1 appears as "1.0000".
        EXPECT_EQ("1.0000", dialog.Model()->CellText(0, 1).toStdString()) << "rates show four decimals";
        const double rate = result == QDialog::Rejected ? 97.25 : 98.5;
        // The rate is typed with a decimal comma, for example "97,25".
        ASSERT_TRUE(dialog.Model()->setData(dialog.Model()->index(1, 1),
                                            QString::number(rate).replace('.', ','), Qt::EditRole));
        EXPECT_EQ(TableState::Edit, dm.T_Currency.State());
        dialog.done(result);
        EXPECT_EQ(TableState::Browse, dm.T_Currency.State());
        // Row 1 holds the typed rate even after a reject, so closing posts the record in both
        // cases.
        EXPECT_EQ(std::vector<double>({1.0, rate}), rates());
        EXPECT_EQ(result == QDialog::Rejected ? "97.2500" : "98.5000",
                  dialog.Model()->CellText(1, 1).toStdString());
    }
    // The rate reached the database, not only the table object.
    dm.T_Currency.Close();
    dm.T_Currency.Open();
    EXPECT_EQ(std::vector<double>({1.0, 98.5}), rates());
}

// Nothing typed is lost: a refused text stays in its cell, and while the
// record cannot be posted it stays in edit mode and the dialog stays open.
TEST_F(CatalogDialogTest, RefusedTextsAndFailedPostsKeepTheRecordAndTheDialog) {
    TCurrencyDlg dialog(dm.T_Currency, prompter);
    TTableModel& model = *dialog.Model();
    struct Case {
        const char* name;
        int column;
        const char* typed;
        const char* message;
    } cases[] = {
        {"no number", 1, "9x", "Поле [Value]: \"9x\" - не число"},
        {"no Windows-1251 character", 0, "EUR★",
         "Символы ★ нельзя сохранить: их нет в кодировке Windows-1251"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.records.clear();
        // A refused text makes setData return false and records one error. The typed text stays in
        // the cell, and the record stays in edit mode.
        EXPECT_FALSE(model.setData(model.index(1, c.column), QString::fromUtf8(c.typed), Qt::EditRole));
        ASSERT_EQ(1u, prompter.records.size());
        EXPECT_EQ(MessageKind::Error, prompter.records[0].kind);
        EXPECT_EQ(c.message, prompter.records[0].text);
        EXPECT_EQ(QString::fromUtf8(c.typed),
                  model.data(model.index(1, c.column), Qt::DisplayRole).toString());
        EXPECT_EQ(TableState::Edit, dm.T_Currency.State());
        // While the record cannot be posted, done(Accepted) does not close the dialog, so result()
        // stays Rejected.
        dialog.done(QDialog::Accepted);
        EXPECT_EQ(QDialog::Rejected, dialog.result()) << "the dialog stays open";
        EXPECT_EQ(TableState::Edit, dm.T_Currency.State());
        // A valid value is typed so the next case starts from a record that can be posted. "97,5"
        // goes into the rate and "EUR" back into the name.
        ASSERT_TRUE(model.setData(model.index(1, c.column), c.column == 0 ? "EUR" : "97,5", Qt::EditRole));
    }

    // Another program holds the database: the reason is shown in Russian.
    Database other("other", DatabaseKind::Catalog);
    other.Open(installation.Catalog(), false);
    other.Exec("BEGIN EXCLUSIVE");
    prompter.records.clear();
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_EQ(TableState::Edit, dm.T_Currency.State());
    ASSERT_EQ(1u, prompter.records.size());
    EXPECT_NE(std::string::npos, prompter.records[0].text.find("база данных занята другой программой"))
        << prompter.records[0].text;
    // Rolling back releases the database, after which the same done posts the record and closes
    // the dialog, leaving rate 97.5 in the table.
    other.Exec("ROLLBACK");
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(std::vector<double>({1.0, 97.5}), rates());
}

TEST_F(CatalogDialogTest, PriceGroupGridDeleteKeysAskFirst) {
    TPriceGroupDlg dialog(dm.T_PriceGrp, TkvfSetup(), prompter, nullptr);
    TDataGrid* grid = dialog.Grid();
    grid->GoToRow(0);
    // The first confirmation is answered no and the second yes.
    prompter.confirmAnswers = {false, true};
    press(grid, Qt::Key_Delete, Qt::ControlModifier);
    // The refused delete keeps both rows; the accepted one removes row 0, Розница, so only Опт
    // remains.
    EXPECT_EQ(2, dialog.Model()->rowCount());
    press(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(std::vector<std::string>({"Удалить запись?", "Удалить запись?"}),
              prompter.Texts(MessageKind::Confirmation));
    EXPECT_EQ(std::vector<std::string>({"Опт"}), groupNames());
}

TEST_F(CatalogDialogTest, PriceGroupGridDeletesSelectedOrAllRows) {
    TPriceGroupDlg dialog(dm.T_PriceGrp, TkvfSetup(), prompter, nullptr);
    TDataGrid* grid = dialog.Grid();
    // With both rows selected, Ctrl+Delete asks about two records and deletes nothing when
    // refused.
    grid->selectAll();
    prompter.confirmAnswers = {false};
    press(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(std::vector<std::string>({"Удалить 2 записей?"}), prompter.Texts(MessageKind::Confirmation));
    EXPECT_EQ(2u, groupNames().size());

    prompter.confirmAnswers = {true};
    // Ctrl+Shift+Delete asks about all records, and when accepted it empties both the grid and the
    // table.
    press(grid, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ("Удалить все записи?", prompter.Texts(MessageKind::Confirmation).back());
    EXPECT_EQ(0, dialog.Model()->rowCount());
    EXPECT_TRUE(groupNames().empty());
}

TEST_F(CatalogDialogTest, PriceGroupInsertKeyAddsARowPostedOnClose) {
    TPriceGroupDlg dialog(dm.T_PriceGrp, TkvfSetup(), prompter, nullptr);
    TDataGrid* grid = dialog.Grid();
    grid->GoToRow(1);
    // Insert on row 1 opens a new row at index 1 for editing, so the grid shows three rows.
    press(grid, Qt::Key_Insert);
    EXPECT_EQ(3, dialog.Model()->rowCount());
    EXPECT_EQ(1, dialog.Model()->EditingRow());
    dialog.Model()->setData(dialog.Model()->index(1, 0), "3", Qt::EditRole);
    dialog.Model()->setData(dialog.Model()->index(1, 1), QString::fromUtf8("Дилер"), Qt::EditRole);
    // The new group, ID 3, is posted on done and read back after the two existing groups.
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(std::vector<std::string>({"Розница", "Опт", "Дилер"}), groupNames());
}

TEST_F(CatalogDialogTest, PriceGroupCopyAndPasteThroughTheRecordClipboard) {
    TRecClipBoard clipBoard([](int n) { return n - 1; });
    TPriceGroupDlg dialog(dm.T_PriceGrp, TkvfSetup(), prompter, &clipBoard);
    TDataGrid* grid = dialog.Grid();
    grid->GoToRow(1);
    // Ctrl+C copies the current row, Опт, to the record clipboard, and Ctrl+V pastes it as a new
    // row in edit.
    press(grid, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(1u, clipBoard.Records().size());
    press(grid, Qt::Key_V, Qt::ControlModifier);
    // One pasted row stays open for editing, then is posted when the dialog closes.
    EXPECT_EQ(3, dialog.Model()->rowCount());
    EXPECT_EQ(QString::fromUtf8("Опт"), dialog.Model()->CellText(dialog.Model()->EditingRow(), 1));
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(std::vector<std::string>({"Розница", "Опт", "Опт"}), groupNames());
}

TEST_F(CatalogDialogTest, PriceGroupCellTextThroughTheSystemClipboard) {
    TPriceGroupDlg dialog(dm.T_PriceGrp, TkvfSetup(), prompter, nullptr);
    TDataGrid* grid = dialog.Grid();
    grid->setCurrentIndex(dialog.Model()->index(0, 1));
    // Ctrl+Insert copies the current cell's text to the system clipboard, and Shift+Insert pastes
    // it into the current cell, putting row 1 into edit.
    press(grid, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QString::fromUtf8("Розница"), QApplication::clipboard()->text());
    grid->setCurrentIndex(dialog.Model()->index(1, 1));
    press(grid, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(1, dialog.Model()->EditingRow());
    // The dialog is rejected, yet the pasted name is posted, so both groups read Розница.
    dialog.done(QDialog::Rejected);
    EXPECT_EQ(std::vector<std::string>({"Розница", "Розница"}), groupNames());
}

TEST_F(CatalogDialogTest, PriceGroupFirstPageOnShowAndNamesPage) {
    TkvfSetup setup;
    setup.PriceGroupNames = {"Первая", "Вторая"};
    TPriceGroupDlg dialog(dm.T_PriceGrp, setup, prompter, nullptr);
    // Another page is made current before showing; showing must return to the first page.
    dialog.Pages()->setCurrentIndex(1);
    dialog.show();
    EXPECT_EQ(0, dialog.Pages()->currentIndex());
    EXPECT_EQ(QString::fromUtf8("Группы скидок"), dialog.Pages()->tabText(0));
    EXPECT_EQ(QString::fromUtf8("Наименования"), dialog.Pages()->tabText(1));
    // The second page lists PriceGroupNames, so row 1 holds Вторая.
    EXPECT_EQ(QString::fromUtf8("Вторая"), dialog.SGrid()->item(1, 0)->text());
    dialog.reject();
}

// Article A1 refers to currency 2 and price group 1, so the lookup columns 5 and 6 show EUR and
// Розница. Picking entry 0, руб, stores currency ID 1 in the catalog table once the dialog is
// done.
TEST_F(CatalogDialogTest, CatalogBrowserShowsLookupsAndSetsKeysThroughTheCombos) {
    TCatalogDlg dialog(dm, prompter);
    ASSERT_EQ(1, dialog.Model()->rowCount());
    EXPECT_EQ(QString::fromUtf8("ПЕТЛЯ-1"), dialog.Model()->CellText(0, 0));
    EXPECT_EQ(QString("EUR"), dialog.Model()->CellText(0, 5));
    EXPECT_EQ(QString::fromUtf8("Розница"), dialog.Model()->CellText(0, 6));
    EXPECT_EQ(QString("EUR"), dialog.CurrencyCombo()->currentText());
    dialog.CurrencyCombo()->setCurrentIndex(0);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is emitted by hand.
    emit dialog.CurrencyCombo()->activated(0);
    EXPECT_EQ(QString::fromUtf8("руб"), dialog.Model()->CellText(0, 5));
    dialog.done(QDialog::Accepted);
    dm.T_Catalog.First();
    EXPECT_EQ(1, dm.T_Catalog.AsInteger("Currency"));
}

TEST_F(CatalogDialogTest, CatalogBrowserPrintsTheTableAsAList) {
    TCatalogDlg dialog(dm, prompter);
    QTemporaryDir dir;
    const QString pdf = dir.path() + "/catalog.pdf";
    {
        // The printer lives inside a block and is destroyed before the PDF is read.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        dialog.PrintTable(printer);
    }
    QProcess text;
    // The printed text is checked by extracting the PDF's text with the pdftotext program, waiting
    // at most 20 seconds for it to finish.
    text.start("pdftotext", {"-raw", pdf, "-"});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QString::fromUtf8("Справочник комплектующих"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QString::fromUtf8("Петля верхняя"))) << printed.toStdString();
}

TEST_F(CatalogDialogTest, CatalogBrowserTakesTheClientAreaLessAHundred) {
    TCatalogDlg dialog(dm, prompter);
    // The dialog is inset by 50 on each side of the given area: (10, 20, 800, 600) becomes (60,
    // 70, 700, 500), 100 less in each dimension.
    dialog.PlaceIn(QRect(10, 20, 800, 600));
    EXPECT_EQ(QRect(60, 70, 700, 500), dialog.geometry());
}

} // namespace
} // namespace kvf
