// TOrderForm: changing a position's shape and sizes ("Изменить размеры..." and
// a double-click on the sketch). The position dialog asks for the new
// outline; the core applies it, keeping each sash's fittings choice; a choice
// that no longer fits goes through the fittings dialog. The order's position
// is replaced only at the end, so every way out before it leaves the old one
// whole, and the old one is at hand when it is replaced.

#include "ui/windows/order_form.h"

#include "base/prompter.h"
#include "catalog/catalog_lookups.h"
#include "config/setup.h"
#include "engine/engine_context.h"
#include "engine/position_resize.h"
#include "model/order.h"
#include "model/order_history.h"
#include "ui/dialogs/simple_pos_prop_dlg.h"
#include "ui/windows/app_context.h"

#include <QEvent>

#include <functional>
#include <memory>
#include <utility>

namespace kvf {

namespace {

// A double-click on the sketch asks for the size change; the sketch's clicks stay with it, so
// the panel under it does not also take them for a request of the order's properties.
class SketchDoubleClick : public QObject {
public:
    SketchDoubleClick(QObject* parent, std::function<bool()> shown, std::function<void()> action)
        : QObject(parent), shown_(std::move(shown)), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!shown_()) {
            return QObject::eventFilter(watched, event);
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            action_();
            return true;
        }
        return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease;
    }

private:
    std::function<bool()> shown_;
    std::function<void()> action_;
};

} // namespace

void TOrderForm::addSizeChange() {
    addItem(orderMenu_, "ResizePosItem", QString::fromUtf8("Изменить размеры..."),
            [this] { ChangePositionSize(); });
    paintBox_->installEventFilter(new SketchDoubleClick(
        paintBox_, [this] { return selected_ >= 0 && selected_ < order_->Count(); },
        [this] { ChangePositionSize(); }));
}

void TOrderForm::ChangePositionSize() {
    if (selected_ < 0 || selected_ >= order_->Count()) {
        return;
    }
    auto catalog = lookups();
    if (!catalog) {
        ctx_.prompter.Error("Каталог фурнитуры не открыт!");
        return;
    }
    auto changed = std::make_unique<TkvfConstruction>(order_.get());
    try {
        changed->CopyFrom(order_->Position(selected_));
    } catch (const std::exception& e) {
        ctx_.prompter.Error(e.what());
        return;
    }
    TkvfShapeSizes sizes;
    if (!ExecuteResizeDlg(ctx_, *order_, *changed, sizes, this)) {
        return;
    }
    try {
        const TResizeOutcome outcome = ResizePosition(
            EngineContext{*ctx_.Dm, *catalog, ctx_.prompter, ctx_.Setup.Debug}, *changed, sizes);
        if (!outcome.ChoiceFits) {
            ctx_.prompter.Warning(outcome.Message + "\r\nВыберите фурнитуру для новых размеров.");
            if (!runFittingsDialog(*changed)) {
                return;
            }
        }
    } catch (const std::exception& e) {
        ctx_.prompter.Error(e.what());
        return;
    }
    commitPositionEdit(selected_, std::move(changed), TStepKind::EditSize);
    updateMenus();
}

} // namespace kvf
