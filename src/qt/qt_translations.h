#pragma once
// Qt's own texts (file dialogs, message box buttons, the print dialog, the
// context menus of the edit fields) in the program's language. The program's
// own texts are Russian whatever the desktop's locale, so Qt's Russian
// catalogue is loaded always: a dialog never mixes "Отмена" and "Cancel".

namespace kvf {

// Installs Qt's Russian catalogue from Qt's translations folder into the
// running application; a second call does nothing. False when the catalogue
// is missing (Qt then speaks English).
bool InstallQtTranslations();

} // namespace kvf
