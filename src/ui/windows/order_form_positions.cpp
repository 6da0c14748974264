// TOrderForm: adding, editing, deleting, reordering, re-pricing, merging,
// copying and pasting positions.

#include "ui/windows/order_form.h"

#include "base/prompter.h"
#include "catalog/catalog_lookups.h"
#include "config/paths.h"
#include "config/setup.h"
#include "engine/engine_context.h"
#include "engine/order_recalc.h"
#include "model/order.h"
#include "model/order_history.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/set_furn_dlg.h"
#include "ui/dialogs/simple_pos_prop_dlg.h"
#include "ui/widgets/position_clipboard.h"
#include "ui/widgets/position_list.h"
#include "ui/widgets/sort_indicator.h"
#include "ui/windows/app_context.h"
#include "ui/windows/main_form.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProgressDialog>
#include <QWidget>

namespace kvf {

// The new position is owned by the unique_ptr until both dialogs accept. Otherwise it is destroyed
// here and the order never sees it. A set positionDialog_ hook replaces the simple properties
// dialog.
void TOrderForm::NewPosition() {
    auto position = std::make_unique<TkvfConstruction>(order_.get());
    const bool accepted = positionDialog_ ? positionDialog_(*position, this)
                                          : ExecuteSimplePosPropDlg(ctx_, *order_, *position, this);
    if (accepted && runFittingsDialog(*position)) {
        const TkvfConstruction& added = order_->AppendPosition(std::move(position));
        // The appended position is the last one, so it becomes the selection, and one inserted row
        // is recorded for undo.
        selected_ = order_->Count() - 1;
        history_->RecordInserted(selected_, 1, StepName(TStepKind::NewPosition, added.No));
        refreshList();
    }
    updateMenus();
}

// A set fittingsDialog_ hook replaces the fittings dialog. New positions, edits and size changes
// all go through here.
bool TOrderForm::runFittingsDialog(TkvfConstruction& position) {
    return fittingsDialog_ ? fittingsDialog_(position, this) : ExecuteSetFurnDlg(ctx_, position, this);
}

// The dialog works on a copy, and commitPositionEdit swaps it in only on accept. A failed copy or
// a cancel leaves the order's position untouched.
void TOrderForm::EditPosition() {
    if (selected_ < 0 || selected_ >= order_->Count()) {
        return;
    }
    auto copy = std::make_unique<TkvfConstruction>(order_.get());
    try {
        copy->CopyFrom(order_->Position(selected_));
    } catch (const std::exception& e) {
        ctx_.prompter.Error(e.what());
        return;
    }
    if (runFittingsDialog(*copy)) {
        commitPositionEdit(selected_, std::move(copy), TStepKind::EditPosition);
    }
    updateMenus();
}

void TOrderForm::DeletePosition() {
    if (selected_ < 0 || selected_ >= order_->Count() || !ctx_.prompter.Confirm("Удалить позицию?")) {
        return;
    }
    // The images and the step name are taken before the delete, because the position no longer
    // exists afterwards and undo needs them to put it back.
    std::vector<TPlacedImage> removed = PlacedImages(*order_, {selected_});
    const std::string name = StepName(TStepKind::DeletePosition, order_->Position(selected_).No);
    order_->DeletePosition(selected_);
    selected_ = -1;
    history_->RecordRemoved(std::move(removed), name);
    refreshList();
    updateMenus();
}

void TOrderForm::ClearOrder() {
    if (!ctx_.prompter.Confirm("Удалить все позиции?")) {
        return;
    }
    // Every position's image is kept, so one undo brings back the whole list.
    std::vector<TPlacedImage> removed = PlacedImages(*order_);
    order_->ClearPositions();
    selected_ = -1;
    history_->RecordRemoved(std::move(removed), StepName(TStepKind::ClearOrder));
    refreshList();
    updateMenus();
}

// Queued, so a caller that has just shown a warning finishes before the confirmation for
// recalculation appears.
void TOrderForm::PostRecalcRequest() {
    QMetaObject::invokeMethod(
        this, [this] { RecalcRequest(); }, Qt::QueuedConnection);
}

void TOrderForm::RecalcRequest() {
    Recalculate();
}

// Returns false on a declined confirmation or a missing catalog, and also when the recalculation
// throws. The progress window runs from 0 to the position count and appears only if the work takes
// longer than 300 ms.
bool TOrderForm::Recalculate() {
    if (!ctx_.prompter.Confirm("Пересчитать выделенные изделия с текущими установками?")) {
        return false;
    }
    auto catalog = lookups();
    if (!catalog) {
        return false;
    }
    QProgressDialog progress(QString::fromUtf8("Пересчет заказа..."), QString::fromUtf8("Отмена"), 0,
                             order_->Count(), this);
    progress.setObjectName("RecalcProgress");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // The window re-prices the positions that are part of the order.
    RecalcOptions options;
    options.PricesOnly = true;
    options.IncludedOnly = true;
    const TOrderSnapshot before(*order_);
    // Returning false once the user presses cancel tells RecalcOrder to stop.
    options.Progress = [&](int index) {
        if (progress.wasCanceled()) {
            return false;
        }
        progress.setValue(index);
        return true;
    };
    bool ok = true;
    try {
        RecalcOrder(EngineContext{*ctx_.Dm, *catalog, ctx_.prompter, ctx_.Setup.Debug}, *order_, options);
    } catch (const std::exception& e) {
        progress.hide();
        ctx_.prompter.Error(e.what());
        ok = false;
    }
    // The changes are recorded even after an exception, so prices changed before the failure can
    // still be undone.
    history_->RecordChanges(before, StepName(TStepKind::Recalculation));
    // Setting the maximum value closes the progress window, since QProgressDialog resets on
    // reaching its maximum by default.
    progress.setValue(order_->Count());
    refreshList();
    updateMenus();
    return ok;
}

void TOrderForm::SortByNo() {
    // The order before sorting is kept so that undo can restore it; the header then shows the
    // sorted column.
    const auto before = PositionOrder(*order_);
    order_->SortByNo();
    history_->RecordReorder(before, StepName(TStepKind::SortByNo));
    refreshList();
    ShowSortIndicator(listView_->header(), TPositionList::NoColumn);
    updateMenus();
}

void TOrderForm::SortByName() {
    const auto before = PositionOrder(*order_);
    order_->SortByName();
    history_->RecordReorder(before, StepName(TStepKind::SortByName));
    refreshList();
    ShowSortIndicator(listView_->header(), TPositionList::NameColumn);
    updateMenus();
}

// from must be a valid index and to non-negative. to is clamped after the erase, so a move beyond
// the end makes the position last. For example, with 3 positions, a move from 0 to 5 leaves 2
// after the erase, so to becomes 2.
void TOrderForm::MovePosition(int from, int to) {
    auto& positions = order_->Positions;
    if (from < 0 || from >= order_->Count() || to < 0 || from == to) {
        return;
    }
    const auto before = PositionOrder(*order_);
    auto moved = std::move(positions[static_cast<size_t>(from)]);
    positions.erase(positions.begin() + from);
    to = std::min(to, static_cast<int>(positions.size()));
    positions.insert(positions.begin() + to, std::move(moved));
    selected_ = to;
    history_->RecordReorder(before, StepName(TStepKind::MovePosition, order_->Position(to).No));
    refreshList();
    updateMenus();
}

// Only the first of the main window's open filters is offered, and only the first chosen file is
// used. Errors from merging are shown with that file's name.
void TOrderForm::MergeFromFile() {
    FileDialogSetup setup;
    setup.Caption = QString::fromUtf8("Открыть...");
    setup.ObjectName = "OpenOrderDlg";
    setup.Filters = {TMainForm::OpenFilters().front()};
    setup.Start = QString::fromStdString(ctx_.Paths.OrdersDir);
    const QStringList chosen = ChooseFilesToOpen(this, setup, false);
    if (chosen.isEmpty()) {
        return;
    }
    const std::string file = chosen.front().toStdString();
    TkvfOrder source;
    bool converted = false;
    if (source.LoadFromFile(file, converted, ctx_.prompter)) {
        try {
            MergeOrder(source);
        } catch (const std::exception& e) {
            ctx_.prompter.Error("Ошибка добаления изделий из файла [" + file + "]!\r\n(" + e.what() + ")");
        }
    }
}

void TOrderForm::MergeOrder(const TkvfOrder& source) {
    // All copies are made before any is appended, so a failure leaves the order as it was.
    std::vector<std::unique_ptr<TkvfConstruction>> copies;
    for (const auto& position : source.Positions) {
        auto copy = std::make_unique<TkvfConstruction>(order_.get());
        copy->CopyFrom(*position);
        copies.push_back(std::move(copy));
    }
    // first is the index of the first merged position, so the whole merge is one inserted block
    // for undo.
    const int first = order_->Count();
    for (auto& copy : copies) {
        order_->AppendPosition(std::move(copy));
    }
    history_->RecordInserted(first, static_cast<int>(copies.size()), StepName(TStepKind::MergeFromFile));
    refreshList();
    updateMenus();
    // Merged positions were priced under another order's settings, so a recalculation is queued
    // whenever the order has positions.
    if (order_->Count() > 0) {
        ctx_.prompter.Warning("Для корректной работы необходимо пересчитать заказ!");
        PostRecalcRequest();
    }
}

// Selected indices at or past the count are skipped. With nothing left, the clipboard keeps its
// previous content. The released mime data is owned by the clipboard from then on.
void TOrderForm::CopyPositions() {
    std::vector<const TkvfConstruction*> positions;
    for (int index : listView_->SelectedIndices()) {
        if (index < order_->Count()) {
            positions.push_back(&order_->Position(index));
        }
    }
    if (positions.empty()) {
        return;
    }
    QApplication::clipboard()->setMimeData(PositionsToMime(positions).release());
}

// Returns false when the clipboard holds no positions for this order.
bool TOrderForm::PastePositions() {
    auto positions = PositionsFromMime(QApplication::clipboard()->mimeData(), *order_);
    if (positions.empty()) {
        return false;
    }
    // Labels stay unique: each pasted position is labelled as a new one would be.
    const int first = order_->Count();
    for (auto& position : positions) {
        // NextFreeNo is asked again for each position after the previous one was appended. Each
        // pasted position therefore gets a number not yet used, including by the ones pasted just
        // before it.
        position->No = order_->NextFreeNo();
        order_->AppendPosition(std::move(position));
    }
    selected_ = order_->Count() - 1;
    // count names the step: a single paste is named by its position's number, several by a general
    // name.
    const int count = order_->Count() - first;
    history_->RecordInserted(first, count,
                             count == 1 ? StepName(TStepKind::PastePosition, order_->Position(first).No)
                                        : StepName(TStepKind::PastePositions));
    refreshList();
    updateMenus();
    return true;
}

} // namespace kvf
