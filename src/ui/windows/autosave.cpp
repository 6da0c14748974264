/*
 * Keeps recovery copies of the main window's order and selection windows. The timer calls
 * SaveChanged, which runs save over every child window; save turns the window into a Document
 * through documentOf and describe, then writes it to the RecoveryRun slot given to that window.
 * copies_ maps each window's QObject to its slot and to the info and image last written, so an
 * unchanged document costs no write and a document no longer changed loses its copy. A window's
 * destroyed signal removes and forgets its entry, and EndOfRun stops all writing for good.
 */
#include "ui/windows/autosave.h"

#include "base/prompter.h"
#include "base/typed_stream.h"
#include "config/setup.h"
#include "model/order.h"
#include "model/order_selection.h"
#include "model/record_versions.h"
#include "ui/windows/app_context.h"
#include "ui/windows/main_form.h"
#include "ui/windows/order_form.h"
#include "ui/windows/order_list_form.h"
#include "ui/windows/order_selection_form.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace kvf {

namespace {

// What a window's copy is made of; the image only when there are unsaved changes.
struct Document {
    bool Changed = false;
    RecoveryInfo Info;
    std::string Image;
};

// Only the non-empty parts are joined: kind "Заказ", number "12" and an empty name give "Заказ №
// 12"; empty number and name give the kind alone.
std::string title(const char* kind, const std::string& number, const std::string& name) {
    std::string text = kind;
    if (!number.empty()) {
        text += " № " + number;
    }
    if (!name.empty()) {
        text += ", " + name;
    }
    return text;
}

// The copy of a document: its image is the bytes SaveToFile would write,
// made through a stream that shows no message.
template <class Record>
Document describe(TChildWindow& child, bool changed, RecoveryKind kind, std::string heading, Record& record,
                  const char* version) {
    Document document;
    document.Changed = changed;
    document.Info.Kind = kind;
    // A window never saved has no real file, so RealFile stays empty.
    document.Info.RealFile = child.IsNew() ? std::string() : child.FileName();
    document.Info.Title = std::move(heading);
    if (changed) {
        // Version is set before streaming so that the image carries the current format version, as
        // a real save would.
        record.Version = version;
        TSpecStream stream;
        record.SaveToStream(stream);
        document.Image = stream.Bytes();
    }
    return document;
}

// The document of an order or selection window; nothing for other windows.
std::optional<Document> documentOf(TChildWindow& child) {
    // Order forms are tried first, then selection forms; a registry window matches neither and
    // yields nothing, which save counts as success.
    if (auto* form = dynamic_cast<TOrderForm*>(&child)) {
        TkvfOrder& order = form->Order();
        return describe(child, form->Unsaved(), RecoveryKind::Order,
                        title("Заказ", order.OrderNo, order.Customer), order, kCurrentOrderVersion);
    }
    if (auto* form = dynamic_cast<TOrderSelectionForm*>(&child)) {
        TkvfOrderSelection& selection = form->Selection();
        return describe(child, form->Modified(), RecoveryKind::Selection,
                        title("Выборка", selection.SelNo, selection.SelName), selection,
                        kCurrentSelectionVersion);
    }
    return std::nullopt;
}

} // namespace

TAutoSave::TAutoSave(TMainForm& main, std::string folder)
    : main_(main), run_(std::move(folder)), timer_(new QTimer(this)) {
    timer_->setObjectName("AutoSaveTimer");
    connect(timer_, &QTimer::timeout, this, &TAutoSave::SaveChanged);
    ApplyInterval();
}

TAutoSave::~TAutoSave() = default;

void TAutoSave::ApplyInterval() {
    // The clamp keeps the setting between 0 and 1440 minutes, so minutes * 60 * 1000 is at most
    // 86,400,000 ms and fits an int; a negative setting becomes 0 and stops the timer.
    const int minutes = std::clamp(main_.Context().Setup.AutoSaveMinutes, 0, 24 * 60);
    if (minutes == 0 || ended_) {
        timer_->stop();
    } else {
        timer_->start(minutes * 60 * 1000);
    }
}

void TAutoSave::SaveChanged() {
    // A skipped pass is not retried early; the next attempt comes a full interval later.
    if (ended_ || QApplication::activeModalWidget() != nullptr) {
        return;
    }
    for (TChildWindow* child : main_.Children()) {
        save(*child, false);
    }
}

bool TAutoSave::SaveNow(TChildWindow& child) {
    // After EndOfRun this reports success without writing, so callers go on as if the copy
    // existed.
    return ended_ || save(child, true);
}

void TAutoSave::Saved(TChildWindow& child) {
    removeCopy(child.Widget());
}

void TAutoSave::EndOfRun() {
    ended_ = true;
    timer_->stop();
    copies_.clear();
    run_.End();
}

bool TAutoSave::save(TChildWindow& child, bool always) {
    std::optional<Document> document;
    try {
        // documentOf can throw while streaming the record; that counts as a failed write.
        document = documentOf(child);
    } catch (const std::exception& e) {
        reportFailure(e);
        return false;
    }
    if (!document) {
        return true;
    }
    const QObject* window = child.Widget();
    if (!document->Changed) {
        removeCopy(window);
        return true;
    }
    // The entry is created on the first changed state only, and each new window takes the next
    // slot number; slots are not reused within the run.
    auto [found, added] = copies_.try_emplace(window);
    Copy& copy = found->second;
    if (added) {
        copy.Slot = nextSlot_++;
        // A window closed loses its copy. One destroyed with its main window keeps it: the main
        // window destroys this object before its children.
        connect(window, &QObject::destroyed, this, [this, window] {
            removeCopy(window);
            copies_.erase(window);
        });
    }
    // The comparison covers title, file and image, so a rename or a new file name also rewrites
    // the copy; SaveNow passes always and writes even when nothing differs.
    if (!always && copy.Written && copy.Info == document->Info && copy.Image == document->Image) {
        return true;
    }
    try {
        // On a failed write the entry keeps its old state, so the next pass compares against the
        // last good copy and tries again.
        run_.Write(copy.Slot, document->Info, document->Image);
    } catch (const std::exception& e) {
        reportFailure(e);
        return false;
    }
    // Clearing the flag lets a later failure be reported again.
    failing_ = false;
    copy.Written = true;
    copy.Info = std::move(document->Info);
    copy.Image = std::move(document->Image);
    return true;
}

void TAutoSave::removeCopy(const QObject* window) {
    const auto found = copies_.find(window);
    if (found != copies_.end() && found->second.Written) {
        // Only the written file goes; the entry and its slot stay, so a later change writes the
        // same slot again.
        run_.Remove(found->second.Slot);
        found->second.Written = false;
    }
}

void TAutoSave::reportFailure(const std::exception& e) {
    if (!failing_) {
        failing_ = true;
        main_.Context().prompter.Error(std::string("Не удалось записать копию для восстановления!\r\n(") +
                                       e.what() + ")");
    }
}

} // namespace kvf
