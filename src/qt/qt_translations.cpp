/*
 * Loads Qt's Russian catalogue into the running application once per process.
 */
#include "qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kvf {

bool InstallQtTranslations() {
    // Holds the installed translator; a failed load leaves it null, so a later call tries loading
    // again.
    static QTranslator* installed = nullptr;
    if (installed != nullptr) {
        return true;
    }
    // Parented to the application object, so it lives as long as the application.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace kvf
