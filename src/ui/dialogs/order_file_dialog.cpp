/*
 * Builds the open and save dialogs for order and selection files: each function fills a
 * FileDialogSetup with caption, object name, filters, default suffix and start folder, then hands
 * it to the shared chooser.
 */
#include "ui/dialogs/order_file_dialog.h"

#include "base/names.h"
#include "qt/qt_text.h"
#include "ui/dialogs/file_dialog.h"

namespace kvf {

QStringList ChooseOrderFiles(QWidget* parent, const std::string& ordersFolder) {
    FileDialogSetup setup;
    setup.Caption = QString::fromUtf8("Открыть заказ...");
    setup.ObjectName = "OpenOrderDlg";
    setup.Filters = {QString::fromUtf8("Заказ (*.kfo *.kfo370)"), QString::fromUtf8("Все файлы (*)")};
    // Opening suggests "kfo", while saving below always uses the "370" extensions.
    setup.DefaultSuffix = "kfo";
    setup.Start = qs(ordersFolder);
    return ChooseFilesToOpen(parent, setup, true);
}

std::string ChooseSaveFileName(QWidget* parent, SavedFileKind kind, const std::string& folder,
                               const std::string& name) {
    const bool order = kind == SavedFileKind::Order;
    const char* extension = order ? "kfo370" : "kfs370";
    FileDialogSetup setup;
    setup.Caption = QString::fromUtf8(order ? "Сохранить заказ..." : "Сохранить выборку...");
    setup.ObjectName = "SaveOrderDlg";
    setup.Filters = {QString::fromUtf8(order ? "Заказ (*.kfo370)" : "Выборка (*.kfs370)"),
                     QString::fromUtf8("Все файлы (*.*)")};
    setup.DefaultSuffix = extension;
    setup.Start = qs(folder);
    setup.File = qs(name);
    const QString file = ChooseFileToSave(parent, setup);
    // Cancel gives an empty name, passed on as an empty string.
    if (file.isEmpty())
        return {};
    // WithExtension gives the chosen path the kind's extension, so a name typed without it still
    // gets ".kfo370" or ".kfs370".
    return WithExtension(file.toStdString(), extension);
}

} // namespace kvf
