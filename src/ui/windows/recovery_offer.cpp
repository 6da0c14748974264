/*
 * Finds the recovery copies left in the autosave run's folder, lets the user pick a choice for
 * each in TRecoveryDlg, and then opens, deletes or keeps each copy in the dialog's row order. An
 * opened copy goes into a new child window of its kind, and it is discarded only after that window
 * has opened it and the autosave has written a fresh copy for it. Any step that fails leaves the
 * copy for the next start. An exception from the scan, the dialog or an opening ends the loop and
 * is shown as an error.
 */
#include "ui/windows/recovery_offer.h"

#include "base/prompter.h"
#include "config/recovery_folder.h"
#include "ui/dialogs/recovery_dlg.h"
#include "ui/windows/app_context.h"
#include "ui/windows/autosave.h"
#include "ui/windows/main_form.h"
#include "ui/windows/order_form.h"
#include "ui/windows/order_list_form.h"
#include "ui/windows/order_selection_form.h"

#include <memory>

namespace kvf {

namespace {

// Opens the copy in a new window of its kind; true once this run has a copy of its own for it.
bool openCopy(TMainForm& main, const RecoveredCopy& copy) {
    TAppContext& ctx = main.Context();
    const bool order = copy.Info.Kind == RecoveryKind::Order;
    if (ctx.Children == nullptr || !ctx.Children->Supports(order ? ChildKind::Order : ChildKind::Selection)) {
        return false;
    }
    // The window is created without a file; its content comes only from OpenRecovered below.
    TChildWindow* child = order ? ctx.Children->CreateOrderWindow(main, {})
                                : ctx.Children->CreateSelectionWindow(main, {}, nullptr);
    if (child == nullptr) {
        return false;
    }
    // Until the copy has opened, this pointer owns the widget, so each early return deletes the
    // half-built window.
    std::unique_ptr<QWidget> window(child->Widget());
    bool opened = false;
    if (auto* form = dynamic_cast<TOrderForm*>(child)) {
        opened = form->OpenRecovered(copy.ImageFile, copy.Info.RealFile);
    } else if (auto* form = dynamic_cast<TOrderSelectionForm*>(child)) {
        opened = form->OpenRecovered(copy.ImageFile, copy.Info.RealFile);
    }
    if (!opened) {
        return false;
    }
    // Ownership passes to the main window only after a successful open.
    window.release();
    main.AddChild(child);
    // The result is that of SaveNow, so the old copy is deleted only when the new window's own
    // copy was written.
    return main.AutoSave().SaveNow(*child);
}

} // namespace

void OfferRecoveredDocuments(TMainForm& main) {
    try {
        RecoveredCopies found(main.AutoSave().Run().Folder());
        if (found.Copies().empty()) {
            return;
        }
        TRecoveryDlg dialog(found.Copies(), &main);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        // The dialog was built from the same list, so its row number indexes found.Copies()
        // directly.
        for (int row = 0; row < static_cast<int>(found.Copies().size()); ++row) {
            const RecoveredCopy& copy = found.Copies()[static_cast<size_t>(row)];
            switch (dialog.Choice(row)) {
            case RecoveryChoice::Open:
                // A copy that could not be opened stays for the next start.
                if (openCopy(main, copy)) {
                    found.Discard(copy);
                }
                break;
            case RecoveryChoice::Discard:
                found.Discard(copy);
                break;
            case RecoveryChoice::Keep:
                break;
            }
        }
    } catch (const std::exception& e) {
        main.Context().prompter.Error(e.what());
    }
}

void PostRecoveryOffer(TMainForm& main) {
    // The queued call runs only after control returns to the event loop, behind events posted
    // earlier; `main` is captured by reference and must still exist then.
    QMetaObject::invokeMethod(
        &main, [&main] { OfferRecoveredDocuments(main); }, Qt::QueuedConnection);
}

} // namespace kvf
