/*
 * Edits the firm's details in TkvfSetup through one line edit per field. Each edit is tied to its
 * std::string member by a pointer-to-member, so load and accept each copy every field in a single
 * loop. The logo row also has a browse button and a preview label. load runs at construction and
 * again on every show, so reopening the dialog drops text that was never accepted. accept checks
 * the texts with AnsiTextsAccepted before it writes anything back.
 */
#include "ui/dialogs/firm_info_dlg.h"

#include "config/setup.h"
#include "qt/ok_cancel_buttons.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/widgets/ansi_text_check.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvf {

TFirmInfoDlg::TFirmInfoDlg(TkvfSetup& setup, Prompter& prompter, QWidget* parent)
    : QDialog(parent), setup_(setup), prompter_(prompter) {
    setObjectName("FirmInfoDlg");
    setWindowTitle(QString::fromUtf8("Реквизиты фирмы"));
    struct Row {
        const char* name;
        const char* caption;
        // The TkvfSetup string this row edits; it is stored with its edit in fields_.
        std::string TkvfSetup::*member;
    };
    const Row rows[] = {
        {"NameEdit", "Наименование (*)", &TkvfSetup::Name},
        {"LogoEdit", "Логотип", &TkvfSetup::Logo},
        {"AddressEdit", "Адрес", &TkvfSetup::Address},
        {"JustAddressEdit", "Юридический адрес", &TkvfSetup::JustAddress},
        {"ZipCodeEdit", "Код города", &TkvfSetup::ZipCode},
        {"Phone1Edit", "Телефон (*)", &TkvfSetup::Phone1},
        {"Phone2Edit", "Телефон (*)", &TkvfSetup::Phone2},
        {"Phone3Edit", "Телефон (*)", &TkvfSetup::Phone3},
        {"FaxEdit", "Факс", &TkvfSetup::Fax},
        {"EMailEdit", "E-Mail (*)", &TkvfSetup::EMail},
        {"InternetEdit", "Internet", &TkvfSetup::Internet},
        {"INNEdit", "ИНН", &TkvfSetup::INN},
        {"AccountEdit", "Счет", &TkvfSetup::Account},
        {"DirectorEdit", "Директор", &TkvfSetup::Director},
        {"BookKeeperEdit", "Гл. бухгалтер", &TkvfSetup::BookKeeper},
    };
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* form = new QFormLayout;
    for (const Row& row : rows) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(row.name);
        // Wide enough for a full address or bank account line.
        edit->setMinimumWidth(340);
        fields_.push_back({edit, row.member});
        // The row is matched by name, and Edit("LogoEdit") in chooseLogo relies on the same name,
        // so this row's name must stay "LogoEdit".
        if (std::string(row.name) == "LogoEdit") {
            auto* line = new QHBoxLayout;
            line->addWidget(edit);
            auto* browse = new QToolButton(this);
            browse->setObjectName("LogoButton");
            browse->setText("...");
            connect(browse, &QToolButton::clicked, this, [this] { chooseLogo(); });
            // A typed path is previewed only when editing finishes, not on every keystroke.
            connect(edit, &QLineEdit::editingFinished, this, [this, edit] { ShowLogo(edit->text()); });
            line->addWidget(browse);
            form->addRow(QString::fromUtf8(row.caption), line);
        } else {
            form->addRow(QString::fromUtf8(row.caption), edit);
        }
    }
    left->addLayout(form);
    left->addWidget(OkCancelButtons(this));
    outer->addLayout(left, 1);
    image_ = new QLabel(this);
    image_->setObjectName("Image");
    image_->setFixedSize(160, 160);
    image_->setAlignment(Qt::AlignCenter);
    image_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    outer->addWidget(image_, 0, Qt::AlignTop);
    load();
}

// A linear search over fields_ by object name. chooseLogo uses the result without a null check, so
// "LogoEdit" must stay among the rows.
QLineEdit* TFirmInfoDlg::Edit(const QString& name) const {
    for (const FieldEdit& field : fields_) {
        if (field.edit->objectName() == name) {
            return field.edit;
        }
    }
    return nullptr;
}

void TFirmInfoDlg::showEvent(QShowEvent* event) {
    // Reloading here makes the edits match the settings each time the dialog appears, so a dialog
    // kept alive after Cancel does not show the discarded text.
    load();
    QDialog::showEvent(event);
}

void TFirmInfoDlg::load() {
    for (const FieldEdit& field : fields_) {
        field.edit->setText(QString::fromStdString(setup_.*field.member));
    }
    ShowLogo(QString::fromStdString(setup_.Logo));
}

void TFirmInfoDlg::ShowLogo(const QString& fileName) {
    QPixmap picture;
    // The isFile test keeps a folder or a missing path from being loaded; an empty name leaves the
    // picture null, which clears the label.
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        picture.load(fileName);
    }
    if (picture.isNull()) {
        image_->clear();
        return;
    }
    image_->setPixmap(
        picture.scaled(image_->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TFirmInfoDlg::chooseLogo() {
    FileDialogSetup setup;
    setup.Filters = {QString::fromUtf8("Windows Bitmap Files (*.bmp)"),
                     QString::fromUtf8("Windows Metafile (*.wmf)")};
    setup.Start = Edit("LogoEdit")->text();
    // The dialog picks a single file; value(0) is empty after Cancel, and the edit then keeps its
    // text.
    const QString file = ChooseFilesToOpen(this, setup, false).value(0);
    if (!file.isEmpty()) {
        Edit("LogoEdit")->setText(file);
        ShowLogo(file);
    }
}

void TFirmInfoDlg::accept() {
    // When the check refuses, the dialog stays open and no field is written, so the settings never
    // receive a partial edit.
    if (!AnsiTextsAccepted(*this, prompter_))
        return;
    for (const FieldEdit& field : fields_) {
        // toStdString encodes the text as UTF-8.
        setup_.*field.member = field.edit->text().toStdString();
    }
    QDialog::accept();
}

} // namespace kvf
