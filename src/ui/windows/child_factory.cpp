/*
 * Creates the program's child windows. Each loading window is built inside a unique_ptr, so a
 * failed load destroys it; ownership passes to the caller as a raw pointer only on success.
 */
#include "ui/windows/child_factory.h"

#include "ui/windows/main_form.h"
#include "ui/windows/order_form.h"
#include "ui/windows/order_list_form.h"
#include "ui/windows/order_selection_form.h"

#include <memory>

namespace kvf {

bool TKorvenaChildFactory::Supports(ChildKind kind) const {
    return kind == ChildKind::Order || kind == ChildKind::Registry || kind == ChildKind::Selection;
}

TChildWindow* TKorvenaChildFactory::CreateOrderWindow(TMainForm& main, const std::string& fileName) {
    auto form = std::make_unique<TOrderForm>(main);
    // An empty name gives a new, empty order; a load that fails returns nullptr and the form is
    // deleted here.
    if (!fileName.empty() && !form->LoadFromFile(fileName)) {
        return nullptr;
    }
    return form.release();
}

TChildWindow* TKorvenaChildFactory::CreateSelectionWindow(TMainForm& main, const std::string& fileName,
                                                          TChildWindow* source) {
    auto form = std::make_unique<TOrderSelectionForm>(main.Context(), main);
    if (!fileName.empty() && !form->LoadFromFile(fileName)) {
        return nullptr;
    }
    // dynamic_cast gives nullptr for a null source or one that is not a registry window, so only a
    // registry window seeds the selection.
    form->SetSourceRegistry(dynamic_cast<TOrderListForm*>(source));
    return form.release();
}

TChildWindow* TKorvenaChildFactory::CreateRegistryWindow(TMainForm& main) {
    return new TOrderListForm(main.Context(), main);
}

} // namespace kvf
