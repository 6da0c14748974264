/*
 * Adds a comment field and an FTP upload switch to the shared export dialog, then acts on them
 * after the base has written the file. LoadValues takes the upload switch from the setup,
 * CompleteValues copies the comment and the switch into the export values, and AfterWrite uploads
 * the written file when asked and then offers to open it. The "Настройка FTP..." button is shown
 * only while upload is checked and the setup's FTP host is blank after trimming.
 */
#include "ui/dialogs/vbh_export_dlg.h"

#include "base/prompter.h"
#include "base/text.h"
#include "config/setup.h"
#include "exports/supplier_export.h"
#include "exports/supplier_format.h"
#include "ui/dialogs/ftp_setup_dlg.h"
#include "ui/windows/app_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QUrl>

namespace kvf {

TPZExpVBHDlg::TPZExpVBHDlg(TAppContext& ctx, QWidget* parent)
    : TPZExpDlg(XmlFormat, ctx, "Экспорт XML", {"OrderListEdit", "Список заказов"}, parent) {
    setObjectName("PZExpVBHDlg");
    // OrderListEdit is the base's OrderNameEdit under a second name, not another widget.
    OrderListEdit = OrderNameEdit;
    OrderCommentEdit = new QLineEdit(this);
    OrderCommentEdit->setObjectName("OrderCommentEdit");
    Form()->addRow(QString::fromUtf8("Комментарии"), OrderCommentEdit);
    UploadFTPCheck = new QCheckBox(QString::fromUtf8("Загружать файл экспорта на FTP"), this);
    UploadFTPCheck->setObjectName("UploadFTPCheck");
    FtpSetupBut = new QPushButton(QString::fromUtf8("Настройка FTP..."), this);
    FtpSetupBut->setObjectName("FtpSetupBut");
    auto* uploadRow = new QHBoxLayout;
    uploadRow->addWidget(UploadFTPCheck);
    uploadRow->addStretch();
    uploadRow->addWidget(FtpSetupBut);
    Form()->addRow(uploadRow);
    connect(UploadFTPCheck, &QCheckBox::toggled, this, [this] { updateFtpSetupBut(); });
    connect(FtpSetupBut, &QPushButton::clicked, this, [this] {
        TFTPSetupDlg dialog(Ctx().Setup, Ctx().prompter, this);
        dialog.exec();
        // Checked again after the set-up dialog closes: once a host has been entered there, the
        // button hides.
        updateFtpSetupBut();
    });
    // Sets the button for the switch's initial state; LoadValues repeats this after it changes the
    // switch.
    updateFtpSetupBut();
}

void TPZExpVBHDlg::updateFtpSetupBut() {
    FtpSetupBut->setVisible(UploadFTPCheck->isChecked() && Trim(Ctx().Setup.ftpHost).empty());
}

void TPZExpVBHDlg::LoadValues(const TExportValues& values) {
    TPZExpDlg::LoadValues(values);
    // The switch starts from the setup's ftpUpload flag, not from anything in the loaded values.
    UploadFTPCheck->setChecked(Ctx().Setup.ftpUpload);
    updateFtpSetupBut();
}

void TPZExpVBHDlg::CompleteValues(TExportValues& values) const {
    values.Comment = OrderCommentEdit->text().toStdString();
    values.Upload = UploadFTPCheck->isChecked();
}

void TPZExpVBHDlg::AfterWrite(const TExportValues& values) {
    Prompter& prompter = Ctx().prompter;
    if (values.Upload) {
        QProgressDialog progress(QString::fromUtf8("Отправка файла на сервер FTP..."),
                                 QString::fromUtf8("Отмена"), 0, 100, this);
        progress.setObjectName("UploadProgress");
        progress.setWindowModality(Qt::WindowModal);
        // Shown from the start and kept up until the server has answered: the
        // last bytes may sit in the connection's buffers long after they were
        // all handed over, and the transfer can still be cancelled meanwhile.
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        progress.setMinimumDuration(0);
        progress.show();
        const FtpProgress report = [&progress](std::uint64_t sent, std::uint64_t total) {
            // Percent sent, e.g. 512 of 2048 bytes gives 25; a zero total shows 0 instead of
            // dividing by zero. processEvents keeps the window and its Отмена button responsive,
            // and the callback returns false once Отмена has been pressed.
            progress.setValue(total == 0 ? 0 : static_cast<int>(sent * 100 / total));
            QApplication::processEvents();
            return !progress.wasCanceled();
        };
        UploadExportFile(values.FileName, SetupFtpAccount(Ctx().Setup), prompter, report);
    }
    // Asked whether or not an upload took place; only an answer of 1 opens the file with the
    // system's default handler.
    if (prompter.TwoButton("Вопрос", "Откыть файл экспорта для просмотра?", "Открыть", "Не открывать") == 1)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(values.FileName)));
}

} // namespace kvf
