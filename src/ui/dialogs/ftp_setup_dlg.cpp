/*
 * Edits the FTP settings in TkvfSetup. The constructor fills each edit from the settings, and
 * accept validates the texts and writes them back. Validation runs in two steps: AnsiTextsAccepted
 * checks the code page, then CheckFtpTexts runs. A KvfError from it is shown as a warning, and
 * focus moves to the first field that holds a control character.
 */
#include "ui/dialogs/ftp_setup_dlg.h"

#include "base/error.h"
#include "base/prompter.h"
#include "config/setup.h"
#include "exports/field_checks.h"
#include "exports/ftp_upload.h"
#include "qt/ok_cancel_buttons.h"
#include "ui/widgets/ansi_text_check.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kvf {

TFTPSetupDlg::TFTPSetupDlg(TkvfSetup& setup, Prompter& prompter, QWidget* parent)
    : QDialog(parent), setup_(setup), prompter_(prompter) {
    setObjectName("FTPSetupDlg");
    setWindowTitle(QString::fromUtf8("Настройка FTP"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The lambda captures form by reference and is only called inside the constructor, while form
    // is alive.
    auto edit = [&](const char* name, const char* caption, const std::string& value) {
        auto* line = new QLineEdit(QString::fromStdString(value), this);
        line->setObjectName(name);
        form->addRow(QString::fromUtf8(caption), line);
        return line;
    };
    HostEdit = edit("HostEdit", "Сервер", setup.ftpHost);
    PortEdit = edit("PortEdit", "Порт", std::to_string(setup.ftpPort));
    PortEdit->setMaxLength(8);
    // Digits only, at most 8, so toInt in accept never meets letters; an empty field is stored as
    // port 0.
    PortEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,8}"), PortEdit));
    UserNameEdit = edit("UserNameEdit", "Учетная запись", setup.ftpUserName);
    PasswordEdit = edit("PasswordEdit", "Пароль", setup.ftpPassword);
    ftpDirEdit = edit("ftpDirEdit", "Удаленный каталог", setup.ftpDir);
    layout->addLayout(form);
    UploadFTPCheck = new QCheckBox(QString::fromUtf8("Загружать файл экспорта на FTP"), this);
    UploadFTPCheck->setObjectName("UploadFTPCheck");
    UploadFTPCheck->setChecked(setup.ftpUpload);
    layout->addWidget(UploadFTPCheck);
    layout->addWidget(OkCancelButtons(this));
}

void TFTPSetupDlg::accept() {
    if (!AnsiTextsAccepted(*this, prompter_))
        return;
    try {
        // Only the texts are checked, so the port slot gets 0; the validator on the port edit
        // limits the port text instead.
        CheckFtpTexts({HostEdit->text().toStdString(), 0, UserNameEdit->text().toStdString(),
                       PasswordEdit->text().toStdString(), ftpDirEdit->text().toStdString()});
    } catch (const KvfError& e) {
        prompter_.Warning(e.what());
        // Focus goes to the first of these fields that holds a control character. If none does,
        // because the error came from another rule, focus stays where it was.
        for (QLineEdit* edit : {HostEdit, UserNameEdit, PasswordEdit, ftpDirEdit}) {
            if (HasControlCharacter(edit->text().toStdString())) {
                edit->setFocus();
                break;
            }
        }
        return;
    }
    // This point is reached only when both checks passed, so a refused OK writes no field.
    setup_.ftpHost = HostEdit->text().toStdString();
    setup_.ftpPort = PortEdit->text().toInt();
    setup_.ftpUserName = UserNameEdit->text().toStdString();
    setup_.ftpPassword = PasswordEdit->text().toStdString();
    setup_.ftpDir = ftpDirEdit->text().toStdString();
    setup_.ftpUpload = UploadFTPCheck->isChecked();
    QDialog::accept();
}

} // namespace kvf
