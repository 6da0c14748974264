/*
 * Builds Qt's own file dialogs, not the platform's, for opening orders and for saving an order or
 * a selection. ChooseOrderFiles returns the chosen existing files, or an empty list on cancel.
 * ChooseSaveFileName returns one path with the kind's extension, or an empty string on cancel.
 */
#include "ui/order_file_dialog.h"

#include "base/names.h"

#include <QFileDialog>

namespace kvf {

QStringList ChooseOrderFiles(QWidget* parent, const std::string& ordersFolder) {
    QFileDialog dialog(parent, QString::fromUtf8("Открыть заказ..."));
    dialog.setObjectName("OpenOrderDlg");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // ExistingFiles lets several orders be opened at once, and each must already exist.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters({QString::fromUtf8("Заказ (*.kfo *.kfo370)"), QString::fromUtf8("Все файлы (*)")});
    // The order filter comes first and is preselected, so files with either order extension show
    // from the start.
    dialog.selectNameFilter(dialog.nameFilters().front());
    dialog.setDefaultSuffix("kfo");
    dialog.setDirectory(QString::fromStdString(ordersFolder));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

std::string ChooseSaveFileName(QWidget* parent, SavedFileKind kind, const std::string& folder,
                               const std::string& name) {
    const bool order = kind == SavedFileKind::Order;
    const char* extension = order ? "kfo370" : "kfs370";
    QFileDialog dialog(parent, QString::fromUtf8(order ? "Сохранить заказ..." : "Сохранить выборку..."));
    dialog.setObjectName("SaveOrderDlg");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QString::fromUtf8(order ? "Заказ (*.kfo370)" : "Выборка (*.kfs370)"),
                           QString::fromUtf8("Все файлы (*.*)")});
    dialog.setDefaultSuffix(extension);
    dialog.setDirectory(QString::fromStdString(folder));
    dialog.selectFile(QString::fromStdString(name));
    // An accepted dialog with no selected file counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The chosen path goes through WithExtension with the kind's extension, kfo370 or kfs370.
    return WithExtension(dialog.selectedFiles().front().toStdString(), extension);
}

} // namespace kvf
