// TOrderForm: undo and redo of the order's changes, the items that name the
// steps, and the changed mark that follows the history.

#include "ui/windows/order_form.h"

#include "base/prompter.h"
#include "model/order.h"
#include "model/order_history.h"
#include "qt/qt_text.h"
#include "ui/windows/app_context.h"

#include <QAction>

namespace kvf {

// The mark follows the history: undoing back to the saved point clears it, and SetUnsaved sets it
// by forgetting that point.
bool TOrderForm::Unsaved() const {
    return !history_->AtSaved();
}

void TOrderForm::SetUnsaved() {
    history_->ForgetSaved();
}

void TOrderForm::Undo() {
    takeStep(&TOrderHistory::CanUndo, &TOrderHistory::Undo);
}

void TOrderForm::Redo() {
    takeStep(&TOrderHistory::CanRedo, &TOrderHistory::Redo);
}

// Undo and Redo share this through member pointers. take returns the index to select, or a
// negative value to keep the selection. The properties and the view are refreshed even after an
// error.
void TOrderForm::takeStep(bool (TOrderHistory::*can)() const, int (TOrderHistory::*take)()) {
    if (!(*history_.*can)()) {
        return;
    }
    try {
        if (const int focus = (*history_.*take)(); focus >= 0) {
            selected_ = focus;
        }
    } catch (const std::exception& e) {
        ctx_.prompter.Error(e.what());
    }
    // The order's properties may have come back with the step.
    PublishPricingContext();
    RefreshAll();
}

void TOrderForm::updateUndoItems() {
    // A named step reads "caption: name"; with no name, only the caption is shown.
    const auto named = [](const char* caption, const std::string& step) {
        return step.empty() ? QString::fromUtf8(caption)
                            : QString::fromUtf8("%1: %2").arg(QString::fromUtf8(caption), qs(step));
    };
    QAction* undo = Item("UndoItem");
    undo->setText(named("Отменить", history_->UndoName()));
    undo->setEnabled(history_->CanUndo());
    QAction* redo = Item("RedoItem");
    redo->setText(named("Повторить", history_->RedoName()));
    redo->setEnabled(history_->CanRedo());
}

// index must be valid. The old position's image is taken before the slot is overwritten, since the
// assignment destroys it; undo uses that image to bring it back.
void TOrderForm::commitPositionEdit(int index, std::unique_ptr<TkvfConstruction> edited, TStepKind kind) {
    TPositionImage before = PositionImage(order_->Position(index));
    order_->Positions[static_cast<size_t>(index)] = std::move(edited);
    history_->RecordPositionEdit(index, std::move(before), StepName(kind, order_->Position(index).No));
    refreshList();
}

} // namespace kvf
