/*
 * Offers the given names in a non-editable combo with the default preselected, plus OK and Cancel.
 * SelectedName reads the combo's current text after the dialog has run.
 */
#include "ui/dialogs/config_list_dlg.h"

#include "qt/ok_cancel_buttons.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kvf {

TConfigListDlg::TConfigListDlg(const std::vector<std::string>& names, const std::string& defaultName,
                               QWidget* parent)
    : QDialog(parent) {
    setObjectName("ConfigListDlg");
    setWindowTitle(QString::fromUtf8("Конфигурация"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Конфигурация"), this));
    configCombo_ = new QComboBox(this);
    configCombo_->setObjectName("ConfigCombo");
    configCombo_->setEditable(false);
    configCombo_->setMaxVisibleItems(15);
    for (const std::string& name : names) {
        configCombo_->addItem(QString::fromStdString(name));
    }
    auto preset = std::find(names.begin(), names.end(), defaultName);
    // The index is the iterator distance. For names a, b, c and the default b, it is 1. A missing
    // default gives 0, duplicates match their first entry, and with no names the combo stays empty
    // and SelectedName returns an empty string.
    configCombo_->setCurrentIndex(preset == names.end() ? 0 : static_cast<int>(preset - names.begin()));
    configCombo_->setMinimumWidth(260);
    layout->addWidget(configCombo_);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    okBut_ = buttons.Ok;
    cancelBut_ = buttons.Cancel;
    layout->addLayout(buttons.Layout);
}

std::string TConfigListDlg::SelectedName() const {
    return configCombo_->currentText().toStdString();
}

} // namespace kvf
