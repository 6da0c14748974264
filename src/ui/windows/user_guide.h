#pragma once
// The user guide: HTML pages shipped with the program and opened in the
// desktop's browser from "Помощь" (F1) and the "Справка" buttons.

#include <QString>
#include <QUrl>

#include <functional>

namespace kvf {

class Prompter;

// The guide's index.html: the installed copy beside the executable
// (`<exeFolder>/../share/korvena/guide`), else the source tree the program was
// built from; empty when neither holds it.
QString FindUserGuide(const QString& exeFolder);

// Shows a URL outside the program; true when it could.
using UrlOpener = std::function<bool(const QUrl&)>;

// Opens the guide at `section` (an anchor of index.html, none for the top) with
// `opener` (the desktop's browser unless given). A message when the guide is
// missing or cannot be shown; false then.
bool OpenUserGuide(Prompter& prompter, const QString& exeFolder, const QString& section = QString(),
                   const UrlOpener& opener = {});

} // namespace kvf
