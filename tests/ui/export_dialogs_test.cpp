// The supplier export dialogs driven like a user (offscreen, scripted
// prompter), over the export tests' catalog, order and selection.

#include "../exports/export_fixture.h"
#include "../exports/ftp_server.h"
#include "config/paths.h"
#include "config/registry.h"
#include "config/setup.h"
#include "exports/supplier_format.h"
#include "support/qt/modal_dialogs.h"
#include "ui/dialogs/export_dialogs.h"
#include "ui/dialogs/ftp_setup_dlg.h"
#include "ui/dialogs/text_export_dlg.h"
#include "ui/dialogs/vbh_export_dlg.h"
#include "ui/windows/app_context.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace kvf::test {
namespace {

// Export folders come from ExportFixture, and the setup's firm name and taxpayer number are set
// here so the dialogs can propose them. Each dialog gets ctx_, which bundles the prompter,
// registry, paths and setup.
class ExportDialogs : public ExportFixture {
public:
    ExportDialogs() {
        paths_.ExportDir = ExportDir();
        paths_.OrdersDir = OrdersDir();
        setup_.Name = "ООО Окна";
        setup_.INN = "7701234567";
    }

    // Types the fixture's values into the dialog and presses OK.
    static void FillAndAccept(QWidget* modal, const TExportValues& v, const char* nameEdit) {
        auto* dialog = qobject_cast<TPZExpDlg*>(modal);
        ASSERT_NE(nullptr, dialog);
        dialog->FirmIDEdit->clear();
        QTest::keyClicks(dialog->FirmIDEdit, QString::fromStdString(v.FirmID));
        dialog->FirmNameEdit->setText(QString::fromStdString(v.FirmName));
        dialog->OrderNoEdit->setValue(v.OrderNo);
        dialog->findChild<QLineEdit*>(nameEdit)->setText(QString::fromStdString(v.OrderName));
        // A fixed date lets the next export check that the date was remembered.
        dialog->OrderDateEdit->setDate(QDate(2026, 12, 11));
        QTest::mouseClick(dialog->OkBut, Qt::LeftButton);
    }

    // Reads a value through a second Registry on the same file, which shows the dialog wrote it
    // there under the format's key. OrderNo is stored as an integer and turned into text so
    // callers compare strings.
    std::string Remembered(const SupplierFormat& format, const char* name) {
        Registry registry(registryFile_);
        registry.OpenKey(format.RegistryKey, false);
        return name == std::string("OrderNo") ? std::to_string(registry.ReadInteger(name))
                                              : registry.ReadString(name);
    }

    // The registry file sits in the fixture's directory. It is declared before registry_ and ctx_,
    // which are initialised from it in declaration order.
    std::string registryFile_ = (dir_ / "registry.reg").string();
    Registry registry_{registryFile_};
    TkvfPaths paths_;
    TkvfSetup setup_;
    TAppContext ctx_{prompter_, registry_, paths_, setup_, {}, "", &dm_};
};

using ExportTbmDlg = ExportDialogs;
using ExportVorneDlg = ExportDialogs;
using ExportXmlDlg = ExportDialogs;

// On first use the dialog proposes defaults: a zero firm code, the setup's firm name, number 1,
// the order's name, today's date, and a file name built from them.
TEST_F(ExportTbmDlg, FirstUseProposesTheDefaultsAndOkWritesTheFile) {
    bool checked = false;
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<TPZExpTBMDlg*>(modal);
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(QString::fromUtf8("Экспорт \"ТБМ Навигатор\""), dialog->windowTitle());
        EXPECT_EQ("0000", dialog->FirmIDEdit->text());
        EXPECT_EQ(QString::fromUtf8("ООО Окна"), dialog->FirmNameEdit->text());
        EXPECT_EQ(1, dialog->OrderNoEdit->value());
        EXPECT_EQ(QString::fromUtf8("З-15"), dialog->OrderNameEdit->text());
        EXPECT_EQ(QDate::currentDate(), dialog->OrderDateEdit->date());
        // The file name is Z, the firm code, and the number padded to four digits. "0000" and 1
        // give Z00000001; typing 9 makes the code 00009 and Z000090001; number 12 gives
        // Z000090012.
        EXPECT_EQ(QString::fromStdString(ExportDir() + "/Z00000001.txt"), dialog->FileNameEdit->text());
        // The file name follows the firm code and the number as they change.
        QTest::keyClicks(dialog->FirmIDEdit, "9");
        EXPECT_EQ(QString::fromStdString(ExportDir() + "/Z000090001.txt"), dialog->FileNameEdit->text());
        dialog->OrderNoEdit->setValue(12);
        EXPECT_EQ(QString::fromStdString(ExportDir() + "/Z000090012.txt"), dialog->FileNameEdit->text());
        checked = true;
        FillAndAccept(modal, values_, "OrderNameEdit");
    });
    ExportOrder(ExportFormat::Tbm, ctx_, order_, nullptr);
    EXPECT_TRUE(checked);
    // Only the end message appears; no overwrite question, because the file did not exist.
    EXPECT_EQ((std::vector<ScriptedPrompter::Record>{
                  {MessageKind::TwoButton, "Файл экспорта записан:\r\n" + ExportDir() + "/Z01230007.txt"}}),
              prompter_.records)
        << "only the end message";
    EXPECT_EQ(Golden("tbm_order.txt"), ReadFileBytes(ExportDir() + "/Z01230007.txt"));
    // After OK the number and the file name are stored under the format's registry key.
    EXPECT_EQ("7", Remembered(TbmFormat, "OrderNo"));
    EXPECT_EQ(ExportDir() + "/Z01230007.txt", Remembered(TbmFormat, "FileName"));

    // The next export proposes the next number.
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<TPZExpTBMDlg*>(modal);
        EXPECT_EQ(8, dialog->OrderNoEdit->value());
        EXPECT_EQ(QDate(2026, 12, 11), dialog->OrderDateEdit->date());
        QTest::mouseClick(dialog->CancelBut, Qt::LeftButton);
    });
    TPZExpTBMDlg dialog(ctx_);
    EXPECT_FALSE(dialog.ExportOrder(order_));
    EXPECT_EQ("7", Remembered(TbmFormat, "OrderNo")) << "Cancel remembers nothing";
}

TEST_F(ExportTbmDlg, DecliningTheOverwriteKeepsTheFileButRemembersTheValues) {
    // A file with the name the values produce already exists, so the dialog asks to overwrite, and
    // the scripted answer declines.
    WriteFileAtomic(ExportDir() + "/Z01230007.txt", "old");
    prompter_.confirmAnswers = {false};
    WhenModalShown([&](QWidget* modal) { FillAndAccept(modal, values_, "OrderNameEdit"); });
    TPZExpTBMDlg dialog(ctx_);
    // ExportOrder still returns true and the values are remembered while the file keeps its old
    // content. The confirmation is the only message.
    EXPECT_TRUE(dialog.ExportOrder(order_));
    EXPECT_EQ("old", ReadFileBytes(ExportDir() + "/Z01230007.txt"));
    EXPECT_EQ("7", Remembered(TbmFormat, "OrderNo"));
    ASSERT_EQ(1u, prompter_.records.size());
    EXPECT_EQ(MessageKind::Confirmation, prompter_.records[0].kind);
}

// OK with a firm code that would lead the file out of the export folder:
// the reason is shown, the dialog stays open and nothing is remembered or
// written until the code is corrected.
TEST_F(ExportTbmDlg, AFirmCodeUnfitForAFileNameKeepsTheDialogOpen) {
    bool refused = false;
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<TPZExpTBMDlg*>(modal);
        ASSERT_NE(nullptr, dialog);
        dialog->FirmIDEdit->clear();
        QTest::keyClicks(dialog->FirmIDEdit, "../../x");
        QTest::mouseClick(dialog->OkBut, Qt::LeftButton);
        // Read while the hook still runs: a dialog still visible after OK means OK was refused.
        refused = dialog->isVisible();
        ASSERT_EQ(1u, prompter_.records.size());
        EXPECT_EQ(MessageKind::Warning, prompter_.records[0].kind);
        // The warning starts with the field's label and the typed value.
        EXPECT_EQ(0u, prompter_.records[0].text.find("Значение поля \"Шифр фирмы\" (\"../../x\")"))
            << prompter_.records[0].text;
        EXPECT_TRUE(fs::is_empty(ExportDir()));
        // The same hook then types valid values and accepts, so the second OK goes through.
        FillAndAccept(modal, values_, "OrderNameEdit");
    });
    TPZExpTBMDlg dialog(ctx_);
    EXPECT_TRUE(dialog.ExportOrder(order_));
    EXPECT_TRUE(refused) << "the dialog stayed open";
    EXPECT_EQ("0123", Remembered(TbmFormat, "FirmID"));
    EXPECT_EQ(Golden("tbm_order.txt"), ReadFileBytes(ExportDir() + "/Z01230007.txt"));
}

// With no position included, the warning comes before any dialog, so no hook is registered and
// ExportOrder returns false.
TEST_F(ExportTbmDlg, NothingIncludedIsToldBeforeTheDialog) {
    for (auto& position : order_.Positions)
        position->Included = false;
    TPZExpTBMDlg dialog(ctx_);
    EXPECT_FALSE(dialog.ExportOrder(order_));
    EXPECT_EQ(
        (std::vector<ScriptedPrompter::Record>{
            {MessageKind::Warning, "В заказе нет позиций, включенных в расчет. Экспортировать нечего."}}),
        prompter_.records);
    EXPECT_TRUE(fs::is_empty(ExportDir()));
}

// A selection export: the dialog proposes the selection's number as the order name, and the
// written file is compared with its golden copy.
TEST_F(ExportVorneDlg, SelectionWritesTheSortedPricedFile) {
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<TPZExpVorneDlg*>(modal);
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(QString::fromUtf8("Экспорт \"Ворне Бела\""), dialog->windowTitle());
        EXPECT_EQ(QString::fromUtf8("В-3"), dialog->OrderNameEdit->text()) << "the selection's number";
        FillAndAccept(modal, values_, "OrderNameEdit");
    });
    ExportSelection(ExportFormat::Vorne, ctx_, selection_, nullptr);
    EXPECT_EQ((std::vector<ScriptedPrompter::Record>{
                  {MessageKind::TwoButton, "Файл экспорта записан:\r\n" + ExportDir() + "/Z01230007.txt"}}),
              prompter_.records)
        << "only the end message";
    EXPECT_EQ(Golden("vorne_selection.txt"), ReadFileBytes(ExportDir() + "/Z01230007.txt"));
    EXPECT_EQ("0123", Remembered(VorneFormat, "FirmID"));
}

// Runs two formats. The two-button answer picks the end message's button: 1 closes it, 2 opens the
// folder. confirmAnswers covers the overwrite question when the second case writes the same file
// name as the first.
TEST_F(ExportTbmDlg, TheEndMessageNamesTheWrittenFileAndOpensItsFolder) {
    struct Case {
        const char* name;
        ExportFormat format;
        const char* nameEdit;
        int answer;
    };
    for (const Case& c : {Case{"TBM, OK", ExportFormat::Tbm, "OrderNameEdit", 1},
                          Case{"Vorne, open the folder", ExportFormat::Vorne, "OrderNameEdit", 2}}) {
        SCOPED_TRACE(c.name);
        prompter_.records.clear();
        prompter_.twoButtonAnswers = {c.answer};
        prompter_.confirmAnswers = {true};
        QString opened;
        std::string file;
        WhenModalShown([&](QWidget* modal) {
            auto* dialog = qobject_cast<TPZExpDlg*>(modal);
            ASSERT_NE(nullptr, dialog);
            // Replaced so the folder is recorded instead of opened.
            dialog->OpenFolder = [&](const QString& folder) { opened = folder; };
            FillAndAccept(modal, values_, c.nameEdit);
            // Read after OK, so it is the name the export actually used.
            file = dialog->FileNameEdit->text().toStdString();
        });
        ExportOrder(c.format, ctx_, order_, nullptr);
        ASSERT_TRUE(fs::exists(file));
        ASSERT_FALSE(prompter_.records.empty());
        EXPECT_EQ((ScriptedPrompter::Record{MessageKind::TwoButton, "Файл экспорта записан:\r\n" + file}),
                  prompter_.records.back());
        // Only answer 2 opens a folder, and that folder is the export folder.
        EXPECT_EQ(c.answer == 2 ? QString::fromStdString(ExportDir()) : QString(), opened);
    }
}

// The set-up button shows only while upload is checked and no server host is set. Setting a host
// through the FTP dialog hides it and writes the host into setup_.
TEST_F(ExportXmlDlg, TheFtpSetUpIsAtHandWhileTheUploadIsOnAndNoServerIsSet) {
    setup_.ftpUpload = true;
    bool setUpOpened = false;
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<TPZExpVBHDlg*>(modal);
        ASSERT_NE(nullptr, dialog);
        EXPECT_FALSE(dialog->FtpSetupBut->isHidden()) << "upload on, no server";
        dialog->UploadFTPCheck->setChecked(false);
        EXPECT_TRUE(dialog->FtpSetupBut->isHidden());
        dialog->UploadFTPCheck->setChecked(true);
        // A nested hook, because the FTP dialog opens modally from inside the export dialog.
        WhenModalShown([&](QWidget* setUp) {
            auto* ftp = qobject_cast<TFTPSetupDlg*>(setUp);
            ASSERT_NE(nullptr, ftp);
            setUpOpened = true;
            ftp->HostEdit->setText("ftp.example.ru");
            ftp->accept();
        });
        dialog->FtpSetupBut->click();
        EXPECT_TRUE(dialog->FtpSetupBut->isHidden()) << "a server is set now";
        // Rejected, so nothing is exported; the test checks only the setup.
        dialog->reject();
    });
    ExportOrder(ExportFormat::Xml, ctx_, order_, nullptr);
    EXPECT_TRUE(setUpOpened);
    EXPECT_EQ("ftp.example.ru", setup_.ftpHost);
}

TEST_F(ExportXmlDlg, WritesUploadsAndAsksToOpen) {
    // The server serves dir_/ftp, and the remote folder "in" is created first; port 0 means it did
    // not start.
    fs::create_directories(dir_ / "ftp" / "in");
    FtpServer server((dir_ / "ftp").string(), "elradfmw");
    ASSERT_NE(0, server.Port());
    setup_.ftpHost = "127.0.0.1";
    setup_.ftpPort = server.Port();
    setup_.ftpUserName = kFtpUser;
    setup_.ftpPassword = kFtpPassword;
    setup_.ftpDir = "in";
    setup_.ftpUpload = true;
    prompter_.twoButtonAnswers = {2};
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<TPZExpVBHDlg*>(modal);
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(QString::fromUtf8("Экспорт XML"), dialog->windowTitle());
        // The XML dialog proposes the setup's taxpayer number as the firm code.
        EXPECT_EQ("7701234567", dialog->FirmIDEdit->text()) << "the firm's taxpayer number";
        EXPECT_EQ(QString::fromUtf8("З-15"), dialog->OrderListEdit->text());
        EXPECT_TRUE(dialog->UploadFTPCheck->isChecked()) << "the settings' upload switch";
        dialog->OrderCommentEdit->setText(QString::fromStdString(values_.Comment));
        FillAndAccept(modal, values_, "OrderListEdit");
    });
    ExportOrder(ExportFormat::Xml, ctx_, order_, nullptr);
    const std::string file = ExportDir() + "/Z01230007.xml";
    // The local file must pass xmllint, and the uploaded copy must match it byte for byte.
    ExpectXmllintAccepts(file);
    EXPECT_EQ(ReadFileBytes(file), ReadFileBytes((dir_ / "ftp" / "in" / "Z01230007.xml").string()));
    // Expected messages, in order: the upload success, then the question whether to open the file.
    EXPECT_EQ((std::vector<ScriptedPrompter::Record>{
                  {MessageKind::Information, "Заявка сохранена на сервер FTP."},
                  {MessageKind::TwoButton, "Откыть файл экспорта для просмотра?"}}),
              prompter_.records);
    EXPECT_EQ("0123", Remembered(XmlFormat, "FirmID"));
}

TEST_F(ExportXmlDlg, AFailedUploadKeepsTheFileAndStillAsksToOpen) {
    setup_.ftpHost = "127.0.0.1";
    // Nothing listens on ClosedPort, so the connection fails. Upload starts unchecked because
    // setup_ leaves it off, and the hook turns it on.
    setup_.ftpPort = ClosedPort();
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<TPZExpVBHDlg*>(modal);
        ASSERT_NE(nullptr, dialog);
        EXPECT_FALSE(dialog->UploadFTPCheck->isChecked());
        dialog->UploadFTPCheck->setChecked(true);
        FillAndAccept(modal, values_, "OrderListEdit");
    });
    TPZExpVBHDlg dialog(ctx_);
    // A failed upload does not fail the export: it returns true and the file stays. The first
    // message carries the connection error in brackets, and the open question still follows.
    EXPECT_TRUE(dialog.ExportSelection(selection_));
    EXPECT_TRUE(fs::exists(ExportDir() + "/Z01230007.xml"));
    ASSERT_EQ(2u, prompter_.records.size());
    EXPECT_EQ(0u, prompter_.records[0].text.find(
                      "Неудачная попытка отправки файла на сервер. Не удается подключиться к серверу FTP"))
        << prompter_.records[0].text;
    EXPECT_NE(std::string::npos, prompter_.records[0].text.find("[Failed to connect"));
    EXPECT_EQ(MessageKind::TwoButton, prompter_.records[1].kind);
}

TEST_F(ExportXmlDlg, TheUploadShowsItsProgressAndCanBeCancelled) {
    fs::create_directories(dir_ / "ftp" / "in");
    FtpServer slow((dir_ / "ftp").string(), "elradfmw", 50);
    ASSERT_NE(0, slow.Port());
    setup_.ftpHost = "127.0.0.1";
    setup_.ftpPort = slow.Port();
    setup_.ftpUserName = kFtpUser;
    setup_.ftpPassword = kFtpPassword;
    setup_.ftpDir = "in";
    setup_.ftpUpload = true;
    bool progressShown = false;
    // The second hook answers the progress dialog by clicking its button, which cancels the
    // transfer.
    WhenModalsShown({[&](QWidget* modal) { FillAndAccept(modal, values_, "OrderListEdit"); },
                     [&](QWidget* modal) {
                         auto* progress = qobject_cast<QProgressDialog*>(modal);
                         ASSERT_NE(nullptr, progress);
                         progressShown = true;
                         QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
                     }});
    ExportOrder(ExportFormat::Xml, ctx_, order_, nullptr);
    EXPECT_TRUE(progressShown);
    // Cancelling gives an upload failure message that names the interruption, then the open
    // question. The local file stays and nothing reaches the server's folder.
    ASSERT_EQ(2u, prompter_.records.size());
    EXPECT_EQ("Неудачная попытка отправки файла на сервер. Передача прервана пользователем",
              prompter_.records[0].text);
    EXPECT_TRUE(fs::exists(ExportDir() + "/Z01230007.xml"));
    EXPECT_FALSE(fs::exists(dir_ / "ftp" / "in" / "Z01230007.xml"));
}

} // namespace
} // namespace kvf::test
