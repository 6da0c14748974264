/*
 * Runs an edit under a TkvfConstructionBackup and commits only after it returns; any
 * std::exception is shown, and false is returned.
 */
#include "ui/dialogs/position_edit.h"

#include "base/prompter.h"
#include "model/construction_backup.h"

#include <exception>

namespace kvf {

bool EditPosition(TkvfConstruction& position, Prompter& prompter, const std::function<void()>& edit) {
    try {
        TkvfConstructionBackup backup(position);
        edit();
        backup.Commit();
    } catch (const std::exception& e) {
        prompter.Error(e.what());
        return false;
    }
    return true;
}

} // namespace kvf
