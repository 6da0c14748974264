/*
 * Collects the texts of a menu bar's top-level actions, which are its menus, in the order the bar
 * holds them.
 */
#include "menu_captions.h"

namespace kvf::test {

QStringList MenuCaptions(const QMenuBar& bar) {
    QStringList captions;
    for (const QAction* menu : bar.actions()) {
        captions << menu->text();
    }
    return captions;
}

} // namespace kvf::test
