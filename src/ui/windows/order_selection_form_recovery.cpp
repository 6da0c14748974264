// TOrderSelectionForm: a selection opened from its recovery copy.

#include "ui/windows/order_selection_form.h"

#include "base/silent_prompter.h"
#include "model/order_selection.h"
#include "ui/windows/document_guard.h"
#include "ui/windows/order_list_form.h"

namespace kvf {

bool TOrderSelectionForm::OpenRecovered(const std::string& copy, const std::string& realFile) {
    if (!LoadFromFile(copy) || !guard_->Recovered(realFile)) {
        return false;
    }
    fileName_ = realFile.empty() ? DefaultFileName() : realFile;
    isNew_ = realFile.empty();
    // A save compares the number with the file's own (the rename question).
    TkvfOrderSelection saved;
    SilentPrompter quiet;
    bool converted = false;
    if (!isNew_ && saved.LoadFromFile(fileName_, converted, quiet)) {
        savedNo_ = saved.SelNo;
    }
    setWindowTitle(guard_->Caption(fileName_));
    setModified();
    return true;
}

} // namespace kvf
