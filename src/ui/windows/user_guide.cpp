/*
 * Locates the guide's index.html and opens it, at an anchor if one is given. It uses the caller's
 * opener or, without one, the desktop's URL handler, and reports a missing or unopened guide
 * through the prompter.
 */
#include "ui/windows/user_guide.h"

#include "base/prompter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace kvf {

QString FindUserGuide(const QString& exeFolder) {
    QStringList candidates;
    // An empty exeFolder skips the installed location, which would otherwise resolve against the
    // working folder.
    if (!exeFolder.isEmpty()) {
        candidates << QDir(exeFolder).filePath("../share/korvena/guide/index.html");
    }
#ifdef KVF_SOURCE_GUIDE_DIR
    // The source-tree copy is added second, so an installed guide takes precedence.
    candidates << QString::fromUtf8(KVF_SOURCE_GUIDE_DIR "/index.html");
#endif
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            // The path is made absolute with "..", and with it the folder part, removed.
            return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
        }
    }
    return QString();
}

bool OpenUserGuide(Prompter& prompter, const QString& exeFolder, const QString& section,
                   const UrlOpener& opener) {
    const QString guide = FindUserGuide(exeFolder);
    if (guide.isEmpty()) {
        prompter.Warning("Руководство пользователя не найдено! Переустановите программу.");
        return false;
    }
    QUrl url = QUrl::fromLocalFile(guide);
    if (!section.isEmpty()) {
        // The section becomes the URL's "#" fragment.
        url.setFragment(section);
    }
    // A given opener replaces the desktop handler entirely.
    const bool shown = opener ? opener(url) : QDesktopServices::openUrl(url);
    if (!shown) {
        prompter.Warning("Не удалось открыть руководство пользователя: " + guide.toStdString());
    }
    return shown;
}

} // namespace kvf
