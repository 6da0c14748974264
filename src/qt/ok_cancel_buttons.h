#pragma once
// The OK / Cancel row of the dialogs.

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace kvf {

// A button row owned by the dialog: OK accepts it, Cancel rejects it (through
// the dialog's own accept() and reject()).
inline QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The same row as two named push buttons ("OkBut", "CancelBut"; OK is the
// default), for dialogs that enable OK themselves or whose tests find the
// buttons by name. The caller adds the returned layout to the dialog's.
struct OkCancelRow {
    QHBoxLayout* Layout;
    QPushButton* Ok;
    QPushButton* Cancel;
};

inline OkCancelRow MakeOkCancelRow(QDialog* dialog) {
    OkCancelRow row{new QHBoxLayout, new QPushButton("OK", dialog),
                    new QPushButton(QString::fromUtf8("Отмена"), dialog)};
    row.Ok->setObjectName("OkBut");
    row.Ok->setDefault(true);
    row.Cancel->setObjectName("CancelBut");
    QObject::connect(row.Ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(row.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row.Layout->addStretch();
    row.Layout->addWidget(row.Ok);
    row.Layout->addWidget(row.Cancel);
    return row;
}

} // namespace kvf
