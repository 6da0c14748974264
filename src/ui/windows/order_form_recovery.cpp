// TOrderForm: an order opened from its recovery copy.

#include "ui/windows/order_form.h"

#include "base/silent_prompter.h"
#include "model/order.h"
#include "ui/windows/document_guard.h"

namespace kvf {

bool TOrderForm::OpenRecovered(const std::string& copy, const std::string& realFile) {
    if (!LoadFromFile(copy) || !guard_->Recovered(realFile)) {
        return false;
    }
    fileName_ = realFile.empty() ? NewOrderFileName : realFile;
    isNew_ = realFile.empty();
    SetUnsaved();
    // A save compares the number with the file's own (the rename question, the registry's row).
    TkvfOrder saved;
    SilentPrompter quiet;
    bool converted = false;
    if (!isNew_ && saved.LoadFromFile(fileName_, converted, quiet)) {
        savedNo_ = saved.OrderNo;
        savedCustomer_ = saved.Customer;
        savedObject_ = saved.ObjectName;
    }
    setWindowTitle(caption());
    updateMenus();
    return true;
}

} // namespace kvf
