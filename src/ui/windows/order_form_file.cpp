// TOrderForm: loading, saving into the orders folder, the number check
// against the registry, "Korvena.lon", registration and the order properties.
// The file's open mark and the question before saving over a file changed by
// someone else are the document guard's (document_guard.h).

#include "ui/windows/order_form.h"

#include "base/error.h"
#include "base/file_stamp.h"
#include "base/prompter.h"
#include "base/text.h"
#include "catalog/tdm.h"
#include "config/last_order_no.h"
#include "config/paths.h"
#include "config/setup.h"
#include "model/order.h"
#include "model/order_history.h"
#include "registry/order_registration.h"
#include "registry/order_registry.h"
#include "ui/dialogs/order_file_dialog.h"
#include "ui/dialogs/order_prop_dlg.h"
#include "ui/windows/app_context.h"
#include "ui/windows/document_guard.h"
#include "ui/windows/main_form.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace kvf {

namespace {

namespace fs = std::filesystem;

// Returns only the last component of the path, so a name chosen in any folder can be placed again
// under the orders folder; for example "/a/b/5.x" gives "5.x".
std::string namePart(const std::string& path) {
    return fs::path(path).filename().string();
}

// Gives an empty string for a bare name such as "5.x", which makeFolder then skips.
std::string folderOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

// Creates every missing level of the folder. Errors are dropped here, so a folder that cannot be
// made shows up only when the write into it fails.
void makeFolder(const std::string& folder) {
    std::error_code ignored;
    if (!folder.empty()) {
        fs::create_directories(folder, ignored);
    }
}

} // namespace

bool TOrderForm::ReadOnly() const {
    return guard_->ReadOnly();
}

QString TOrderForm::caption() const {
    return guard_->Caption(fileName_);
}

// The new order, history and file name replace the form's state only after the load succeeds. A
// failed open or a failed read leaves the window showing what it showed before.
bool TOrderForm::LoadFromFile(const std::string& fileName) {
    if (!guard_->Open(fileName)) {
        return false;
    }
    bool converted = false;
    auto order = std::make_unique<TkvfOrder>();
    if (!order->LoadFromFile(fileName, converted, ctx_.prompter)) {
        return false;
    }
    order_ = std::move(order);
    history_ = std::make_unique<TOrderHistory>(*order_);
    // A converted file differs from what is on disk, so the history forgets its saved point, as
    // SetUnsaved does. The conversion is then written by the next save.
    if (converted) {
        history_->ForgetSaved();
    }
    fileName_ = fileName;
    isNew_ = false;
    // These keep the values as they stand in the file. savePlain compares savedNo_ to decide on
    // the rename question, and Register passes it on as the number the registry row may still
    // carry.
    savedNo_ = order_->OrderNo;
    savedCustomer_ = order_->Customer;
    savedObject_ = order_->ObjectName;
    // Indices of the previous order mean nothing for the new one, so no position stays selected.
    selected_ = -1;
    PublishPricingContext();
    RefreshAll();
    return true;
}

// When this is false, the duplicate check, the registry's follow of a rename and registration are
// all skipped without a message, except when Register is asked by the user.
bool TOrderForm::registryAvailable() const {
    return ctx_.Dm != nullptr && ctx_.Dm->DB_Registry.IsOpen();
}

// An empty number is always refused. A registry lookup runs only for a new order, because a saved
// file already owns its row. For example, a new order numbered "123" whose number is found in the
// registry gets the error and false, and SaveToFile then posts the properties dialog.
bool TOrderForm::numberCheck() {
    if (order_->OrderNo.empty()) {
        ctx_.prompter.Error("Не указан номер заказа!");
        return false;
    }
    if (!isNew_ || !registryAvailable()) {
        return true;
    }
    try {
        if (auto regDate = FindRegisteredOrder(ctx_.Dm->T_OrderList, order_->OrderNo)) {
            ctx_.prompter.Error(AlreadyRegisteredMessage(order_->OrderNo, *regDate));
            return false;
        }
    } catch (const std::exception& e) {
        // An unreadable registry must not keep the order from being saved.
        ctx_.prompter.Error(e.what());
    }
    return true;
}

// The folder is created first, so a target in a folder that does not exist yet can still be
// written.
bool TOrderForm::writeOrder(const std::string& path) {
    makeFolder(folderOf(path));
    return order_->SaveToFile(path, ctx_.prompter);
}

// A failure is only reported: the order is already on disk, so the save still counts as done.
void TOrderForm::writeLastOrderNo() {
    try {
        WriteLastOrderNo(LastOrderNoFolder(ctx_.Paths.OrdersDir, ctx_.ExeFolder), order_->OrderNo);
    } catch (const std::exception& e) {
        ctx_.prompter.Error(e.what());
    }
}

// The properties dialog is queued rather than run here, so it opens after this save call has
// returned to its caller.
bool TOrderForm::SaveToFile(const std::string& fileName) {
    if (!numberCheck()) {
        PostOrderPropertiesRequest();
        return false;
    }
    // Writing back into the form's own file takes one of two paths. It goes through saveCopy,
    // which asks for another name, when the guard holds the file read-only, and through savePlain
    // otherwise. A new order or a different name goes to saveAs.
    const bool over = !isNew_ && fileName == fileName_;
    const bool saved = over && guard_->ReadOnly() ? saveCopy() : over ? savePlain() : saveAs(fileName);
    // The caption, the saved mark and auto-registration follow only a save that wrote the file.
    if (saved) {
        afterSave();
    }
    return saved;
}

// With an orders folder set, only the chosen file's name is kept. For example, OrdersDir
// "D:/orders" and "C:/tmp/5.x" give "D:/orders/5.x". The check for the form's own file is
// therefore made again on the moved target.
bool TOrderForm::saveAs(const std::string& fileName) {
    const std::string& orders = ctx_.Paths.OrdersDir;
    const std::string target = orders.empty() ? fileName : orders + "/" + namePart(fileName);
    const bool over = !isNew_ && SameFile(target, fileName_);
    if (over && guard_->ReadOnly()) {
        guard_->RefuseOriginal(fileName_);
        return false;
    }
    if (over) {
        // A value means the guard ended the save itself, either through the saveCopy callback or
        // by stopping it, and that value is the result. An empty optional lets the write go on.
        if (const std::optional<bool> ended = guard_->BeforeSave(target, [this] { return saveCopy(); })) {
            return *ended;
        }
    }
    if (!writeOrder(target)) {
        return false;
    }
    // The form takes the new name only after the write succeeded, so a failed write keeps the old
    // file as the window's file.
    fileName_ = target;
    isNew_ = false;
    guard_->Moved(fileName_);
    writeLastOrderNo();
    return true;
}

// The dialog opens in the orders folder with a copy name built from the current file's name. An
// empty answer is a cancel and gives false. The chosen name then goes through saveAs, with its own
// checks.
bool TOrderForm::saveCopy() {
    const std::string target = ChooseSaveFileName(this, SavedFileKind::Order, ctx_.Paths.OrdersDir,
                                                  TDocumentGuard::CopyName(namePart(fileName_)));
    return !target.empty() && saveAs(target);
}

// The current file is written in place first, and only then moved to the target name. The moved
// file therefore always carries the new content.
bool TOrderForm::savePlain() {
    if (const std::optional<bool> ended = guard_->BeforeSave(fileName_, [this] { return saveCopy(); })) {
        return *ended;
    }
    const bool renumbered = !SameText(savedNo_, order_->OrderNo);
    std::string target = fileName_;
    if (renumbered &&
        ctx_.prompter.Confirm("Изменился номер заказа. Переименовать файл согласно нового номера?")) {
        target = ChooseSaveFileName(this, SavedFileKind::Order, ctx_.Paths.OrdersDir, DefaultFileName());
        if (target.empty()) {
            return false;
        }
    }
    // The target is moved under the orders folder just as in saveAs, so a rename from the dialog
    // keeps the file there.
    if (!ctx_.Paths.OrdersDir.empty()) {
        target = ctx_.Paths.OrdersDir + "/" + namePart(target);
    }
    if (!writeOrder(fileName_)) {
        return false;
    }
    guard_->Saved(fileName_);
    // A move happens only when the renumber question or the orders folder changed the name.
    if (!SameText(target, fileName_)) {
        makeFolder(folderOf(target));
        if (fs::exists(target) &&
            !ctx_.prompter.Confirm("Файл " + target + " уже существует! Переписать поверх?")) {
            return false;
        }
        // The rename replaces an existing target in one step, so it is never lost before the move.
        std::error_code error;
        fs::rename(fileName_, target, error);
        // A failed move is reported, but the save still returns true: the order was written under
        // its old name, and fileName_ stays on it.
        if (error) {
            ctx_.prompter.Error("Ошибка переноса файла заказа согласно статуса!");
        } else {
            const std::string from = fileName_;
            fileName_ = target;
            guard_->Moved(fileName_);
            // The registry row still names the old file, so it is pointed at the new one.
            registryFollowsRename(from);
        }
    }
    // The stored last number changes only when this save changed the order's number.
    if (renumbered) {
        writeLastOrderNo();
    }
    return true;
}

// Both paths are turned into their stored form relative to the orders folder before the row is
// moved. Errors are only reported, since the file itself has already been moved.
void TOrderForm::registryFollowsRename(const std::string& from) {
    if (!registryAvailable()) {
        return;
    }
    try {
        const std::string& orders = ctx_.Paths.OrdersDir;
        MoveRegisteredFile(ctx_.Dm->T_OrderList, orders, StoredOrderFile(orders, from),
                           StoredOrderFile(orders, fileName_));
    } catch (const std::exception& e) {
        ctx_.prompter.Error(e.what());
    }
}

// The caption is refreshed because a save may have changed the file name. savedNo_ is updated only
// after Register, so auto-registration still passes the number the file had before this save and
// can find the old row.
void TOrderForm::afterSave() {
    setWindowTitle(caption());
    history_->MarkSaved();
    RefreshAll();
    if (ctx_.Setup.AutoReg) {
        Register(false);
    }
    savedNo_ = order_->OrderNo;
    savedCustomer_ = order_->Customer;
    savedObject_ = order_->ObjectName;
}

// ask separates the menu command from the silent call made after a save. Only the asked form
// confirms, reports a closed registry, offers to save first and reports an updated row.
void TOrderForm::Register(bool ask) {
    if (ask && !ctx_.prompter.Confirm("Зарегистрировать заказ / обновить данные в реестре?")) {
        return;
    }
    if (!registryAvailable()) {
        if (ask) {
            ctx_.prompter.Error("Реестр заказов не открыт!");
        }
        return;
    }
    // The registry lists saved files: changes, or a file gone meanwhile, are saved first.
    const bool saved = !isNew_ && !Unsaved() && fs::is_regular_file(fileName_);
    // The offer to save is made only when the order has a number. After a successful save with
    // auto-registration on, afterSave has already registered the order, so returning here avoids a
    // second registration.
    if (ask && !saved && !order_->OrderNo.empty()) {
        if (!ctx_.prompter.Confirm("Заказ не сохранен. Сохранить его перед регистрацией?") ||
            !main_.SaveChild(*this)) {
            return;
        }
        if (ctx_.Setup.AutoReg) {
            return; // the save has registered it
        }
    }
    try {
        // A value in previousNo means an existing row was updated; its number is shown to the user
        // only when asked.
        const std::optional<std::string> previousNo =
            RegisterOrder(ctx_.Dm->T_OrderList, *order_, savedNo_, ctx_.Paths.OrdersDir,
                          StoredOrderFile(ctx_.Paths.OrdersDir, fileName_));
        if (ask && previousNo) {
            ctx_.prompter.Information(RowUpdatedMessage(fileName_, *previousNo));
        }
    } catch (const std::exception& e) {
        ctx_.prompter.Error(e.what());
    }
}

// Queued, so the dialog runs once the current event handling has finished, for example after a
// refused save has returned.
void TOrderForm::PostOrderPropertiesRequest() {
    QMetaObject::invokeMethod(
        this, [this] { OrderPropertiesRequest(); }, Qt::QueuedConnection);
}

// The head snapshot is taken before the dialog, so an accepted dialog becomes one undo step. When
// a prices-affecting setting changed and there are positions, a recalculation is queued. The
// status bar and menus are refreshed even on cancel.
void TOrderForm::OrderPropertiesRequest() {
    bool pricesChanged = false;
    // The dialog changes the order's own items only.
    const TOrderSnapshot before(*order_, TOrderSnapshot::Scope::Head);
    if (ExecuteOrderPropDlg(ctx_, *order_, pricesChanged, this)) {
        PublishPricingContext();
        history_->RecordChanges(before, StepName(TStepKind::OrderProperties));
        if (order_->Count() > 0 && pricesChanged) {
            ctx_.prompter.Warning(
                "Были изменены настройки, влияющие на цену изделий.\r\nДля корректной работы "
                "необходимо пересчитать заказ!");
            PostRecalcRequest();
        }
        refreshList();
    }
    refreshStatusBar();
    updateMenus();
}

} // namespace kvf
