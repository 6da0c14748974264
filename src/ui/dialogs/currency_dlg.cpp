/*
 * Edits currency rates in a grid and defines PostOnClose, the close-time posting that this dialog
 * and the catalog dialog share.
 */
#include "ui/dialogs/currency_dlg.h"

#include "qt/ok_cancel_buttons.h"
#include "ui/models/table_model.h"
#include "ui/widgets/data_grid.h"

#include <QVBoxLayout>

namespace kvf {

bool PostOnClose(TDataGrid& grid, TTableModel& model) {
    // The open cell editor is committed first so that a value still being typed reaches the model
    // before posting. Otherwise that value would be lost.
    grid.CommitEditor();
    return model.PostEdits();
}

TCurrencyDlg::TCurrencyDlg(Table& currency, Prompter& prompter, QWidget* parent) : QDialog(parent) {
    setObjectName("CurrencyDlg");
    setWindowTitle(QString::fromUtf8("Курсы валют"));
    auto* layout = new QVBoxLayout(this);
    grid_ = new TDataGrid(this);
    grid_->setObjectName("wwDBGrid1");
    model_ = new TTableModel(
        currency, {{"Name", QString::fromUtf8("Валюта"), 12}, {"Value", QString::fromUtf8("Курс"), 15, 4}},
        prompter, this);
    grid_->SetTableModel(model_);
    layout->addWidget(grid_);
    layout->addWidget(OkCancelButtons(this));
    resize(340, 260);
}

// Accept and reject both arrive here, so cancelling also posts the record.
void TCurrencyDlg::done(int result) {
    if (PostOnClose(*grid_, *model_)) {
        QDialog::done(result);
    }
}

} // namespace kvf
