/*
 * Asks, on first start, whether to build the demo installation or a new configuration, and reports
 * the answer as a TFirstStartChoice. The fields for a new configuration sit on one panel, enabled
 * only while its radio button is checked. updateControls runs on each text change in the four
 * required edits and on the radio toggle, and keeps OK disabled until the name and all three
 * folders are filled. Choice reads the controls after the dialog has run and reports Cancel unless
 * it was accepted.
 */
#include "ui/dialogs/first_start_dlg.h"

#include "qt/ok_cancel_buttons.h"
#include "ui/dialogs/file_dialog.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvf {

TFirstStartDlg::TFirstStartDlg(const std::string& demoFolder, QWidget* parent) : QDialog(parent) {
    setObjectName("FirstStartDlg");
    setWindowTitle(QString::fromUtf8("Первый запуск"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QString::fromUtf8("В системе не установлены пути доступа к базам данных.\n"
                                               "Выберите, с чего начать работу:"),
                             this);
    layout->addWidget(intro);

    demoRadio_ = new QRadioButton(QString::fromUtf8("Создать демонстрационную установку"), this);
    demoRadio_->setObjectName("DemoRadio");
    // Demo is the default, so OK is enabled from the start.
    demoRadio_->setChecked(true);
    layout->addWidget(demoRadio_);
    auto* demoNote =
        new QLabel(QString::fromUtf8("Каталог, заказы и отчёты демонстрационной фирмы в папке\n") +
                       QDir::toNativeSeparators(QString::fromStdString(demoFolder)),
                   this);
    demoNote->setObjectName("DemoFolderLab");
    demoNote->setIndent(24);
    layout->addWidget(demoNote);

    newRadio_ = new QRadioButton(QString::fromUtf8("Создать новую конфигурацию"), this);
    newRadio_->setObjectName("NewRadio");
    layout->addWidget(newRadio_);
    newPanel_ = new QWidget(this);
    auto* grid = new QGridLayout(newPanel_);
    grid->setContentsMargins(24, 0, 0, 0);
    grid->addWidget(new QLabel(QString::fromUtf8("Название"), newPanel_), 0, 0);
    nameEdit_ = new QLineEdit(newPanel_);
    nameEdit_->setObjectName("NameEdit");
    grid->addWidget(nameEdit_, 0, 1, 1, 2);
    // folderRow puts its widgets on newPanel_, so the panel must exist before these calls.
    catalogEdit_ = folderRow(grid, 1, "Папка каталога", "CatalogEdit");
    serverEdit_ = folderRow(grid, 2, "Папка сервера", "ServerEdit");
    reportEdit_ = folderRow(grid, 3, "Папка отчётов", "ReportEdit");
    auto* paradoxNote = new QLabel(
        QString::fromUtf8("Таблицы Paradox в папке каталога импортируются при первом открытии."), newPanel_);
    grid->addWidget(paradoxNote, 4, 0, 1, 3);
    grid->addWidget(new QLabel(QString::fromUtf8("База данных"), newPanel_), 5, 0);
    databaseEdit_ = new QLineEdit(newPanel_);
    databaseEdit_->setObjectName("DatabaseEdit");
    // This is only a hint; the text typed here is not validated.
    databaseEdit_->setPlaceholderText("postgresql://user@host:5432/korvena");
    grid->addWidget(databaseEdit_, 5, 1, 1, 2);
    auto* databaseNote = new QLabel(QString::fromUtf8("Пусто: каталог, реестр и отчёты хранятся в папках. "
                                                      "Пароль сервера берётся из файла ~/.pgpass."),
                                    newPanel_);
    databaseNote->setWordWrap(true);
    grid->addWidget(databaseNote, 6, 0, 1, 3);
    layout->addWidget(newPanel_);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    okBut_ = buttons.Ok;
    cancelBut_ = buttons.Cancel;
    layout->addLayout(buttons.Layout);

    // databaseEdit_ is not connected because it is optional: its text never affects whether OK is
    // allowed.
    for (QLineEdit* edit : {nameEdit_, catalogEdit_, serverEdit_, reportEdit_}) {
        connect(edit, &QLineEdit::textChanged, this, &TFirstStartDlg::updateControls);
    }
    // The two radio buttons share a parent and are auto-exclusive, so checking either one flips
    // newRadio_ and fires toggled; one connection covers both.
    connect(newRadio_, &QRadioButton::toggled, this, &TFirstStartDlg::updateControls);
    setMinimumWidth(520);
    // Sets the first state: with demo checked, the panel starts disabled.
    updateControls();
}

// Adds a caption label, an edit and a "..." button on grid row `row`, and returns the edit. The
// button's name is the edit's name with "Edit" replaced by "But", so "CatalogEdit" gets
// "CatalogBut".
QLineEdit* TFirstStartDlg::folderRow(QGridLayout* grid, int row, const char* caption, const char* name) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption), newPanel_), row, 0);
    auto* edit = new QLineEdit(newPanel_);
    edit->setObjectName(name);
    grid->addWidget(edit, row, 1);
    auto* browse = new QPushButton("...", newPanel_);
    browse->setObjectName(QString(name).replace("Edit", "But"));
    browse->setFixedWidth(32);
    // caption is captured as a raw pointer; every call passes a string literal, which lives for
    // the whole program.
    connect(browse, &QPushButton::clicked, this, [this, edit, caption] {
        const QString folder = ChooseFolder(this, QString::fromUtf8(caption), edit->text());
        // ChooseFolder returns an empty string after Cancel, so the typed text stays.
        if (!folder.isEmpty()) {
            edit->setText(folder);
        }
    });
    grid->addWidget(browse, row, 2);
    return edit;
}

void TFirstStartDlg::updateControls() {
    const bool fresh = newRadio_->isChecked();
    newPanel_->setEnabled(fresh);
    // The demo choice always allows OK. A new configuration needs all four fields non-blank after
    // trimming, so "  " counts as empty.
    okBut_->setEnabled(
        !fresh || (!nameEdit_->text().trimmed().isEmpty() && !catalogEdit_->text().trimmed().isEmpty() &&
                   !serverEdit_->text().trimmed().isEmpty() && !reportEdit_->text().trimmed().isEmpty()));
}

TFirstStartChoice TFirstStartDlg::Choice() const {
    TFirstStartChoice choice;
    // result() is Rejected before exec and after Cancel, so the default Kind::Cancel comes back.
    if (result() != QDialog::Accepted) {
        return choice;
    }
    if (demoRadio_->isChecked()) {
        choice.What = TFirstStartChoice::Kind::Demo;
        return choice;
    }
    choice.What = TFirstStartChoice::Kind::New;
    // The texts are trimmed the same way as in updateControls, so a field accepted there is never
    // empty here; only Database may be empty.
    choice.Name = nameEdit_->text().trimmed().toStdString();
    choice.CatalogDir = catalogEdit_->text().trimmed().toStdString();
    choice.ServerDir = serverEdit_->text().trimmed().toStdString();
    choice.ReportDir = reportEdit_->text().trimmed().toStdString();
    choice.Database = databaseEdit_->text().trimmed().toStdString();
    return choice;
}

} // namespace kvf
