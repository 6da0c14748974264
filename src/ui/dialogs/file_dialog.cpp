/*
 * Builds the program's open, save and folder dialogs on Qt's own, non-native QFileDialog. The open
 * and save functions set the accept mode and file mode, then pass the dialog to run. run applies
 * the shared setup (object name, filters, suffix, proposed file) and runs the dialog modally. The
 * folder chooser sets its own options and runs the dialog directly.
 */
#include "ui/dialogs/file_dialog.h"

#include <QFileDialog>

namespace kvf {

namespace {

// Shows the dialog; the files chosen, none after Cancel.
QStringList run(QFileDialog& dialog, const FileDialogSetup& setup, int* chosenFilter) {
    dialog.setObjectName(setup.ObjectName);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!setup.Filters.isEmpty()) {
        dialog.setNameFilters(setup.Filters);
        // value() returns an empty string when Filter is out of range, for example Filter 3 with
        // two filters, so the call never reads past the list.
        dialog.selectNameFilter(setup.Filters.value(setup.Filter));
    }
    dialog.setDefaultSuffix(setup.DefaultSuffix);
    if (!setup.File.isEmpty())
        dialog.selectFile(setup.File);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    if (chosenFilter)
        *chosenFilter = static_cast<int>(setup.Filters.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles();
}

} // namespace

QStringList ChooseFilesToOpen(QWidget* parent, const FileDialogSetup& setup, bool several,
                              int* chosenFilter) {
    QFileDialog dialog(parent, setup.Caption, setup.Start);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    return run(dialog, setup, chosenFilter);
}

QString ChooseFileToSave(QWidget* parent, const FileDialogSetup& setup) {
    QFileDialog dialog(parent, setup.Caption, setup.Start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // value(0) turns the empty list left after Cancel into an empty string.
    return run(dialog, setup, nullptr).value(0);
}

QString ChooseFolder(QWidget* parent, const QString& caption, const QString& start) {
    QFileDialog dialog(parent, caption, start);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace kvf
