#pragma once
// The program's open, save and folder dialogs, set up in one place: always
// Qt's own dialog, the same on every desktop and the one the window tests answer.

#include <QString>
#include <QStringList>

class QWidget;

namespace kvf {

// What an open or save dialog shows.
struct FileDialogSetup {
    QString Caption;
    QString ObjectName;    // how the window tests find it
    QStringList Filters;   // "Заказ (*.kfo370)"; none: every file
    int Filter = 0;        // the filter selected at first
    QString DefaultSuffix; // added to a name typed without one; empty: none
    QString Start;         // the folder shown first, or a file in it, selected; empty: the last folder used
    QString File;          // the name proposed
};

// The files chosen in an open dialog, one or `several`; empty after Cancel.
// `chosenFilter`, when given, receives the index of the filter in use at OK.
QStringList ChooseFilesToOpen(QWidget* parent, const FileDialogSetup& setup, bool several,
                              int* chosenFilter = nullptr);
// The file chosen in a save dialog; empty after Cancel.
QString ChooseFileToSave(QWidget* parent, const FileDialogSetup& setup);
// The folder chosen in a dialog showing folders only, starting in `start`; empty after Cancel.
QString ChooseFolder(QWidget* parent, const QString& caption, const QString& start);

} // namespace kvf
