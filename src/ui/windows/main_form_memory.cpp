// The main window's memory between runs: the recent files of the "Файл"
// menu, the main window's place and the size of each kind of child window.
#include "ui/windows/main_form.h"

#include "base/error.h"
#include "base/prompter.h"
#include "config/desktop_memory.h"
#include "config/registry.h"
#include "ui/windows/app_context.h"
#include "ui/windows/child_factory.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>

namespace kvf {

namespace {

// The key under which the main window's place is stored; each child kind gets its own key from
// childPlaceName.
const char* const kMainWindowPlace = "MainForm";

// Maps a child kind to its registry key, so every window of one kind shares one remembered size; a
// kind not listed falls back to "Child".
const char* childPlaceName(ChildKind kind) {
    switch (kind) {
    case ChildKind::Order:
        return "OrderForm";
    case ChildKind::Registry:
        return "OrderListForm";
    case ChildKind::Selection:
        return "OrderSelectionForm";
    }
    return "Child";
}

// Remembering is a convenience: a registry file that cannot be read or
// written (reported at start) costs the remembered values, never the work.
template <class Action> void quietly(Action action) {
    // Only KvfError is swallowed; any other exception still reaches the caller.
    try {
        action();
    } catch (const KvfError&) {
    }
}

// Stores a child window's size when it closes (not while maximized or
// minimized: that size is the frame's, not the window's).
class ChildSizeKeeper : public QObject {
public:
    // Parented to the sub-window, so the filter is deleted with that window and needs no other
    // owner.
    ChildSizeKeeper(Registry& registry, ChildKind kind, QMdiSubWindow* window)
        : QObject(window), registry_(registry), kind_(kind) {}

protected:
    // Acts only on the Close event of a sub-window in its normal state and stores its geometry
    // inside the MDI area; returning false lets the close go on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QMdiSubWindow*>(watched);
        if (event->type() == QEvent::Close && window != nullptr && !window->isMaximized() &&
            !window->isMinimized()) {
            const QRect place = window->geometry();
            quietly([&] {
                WriteWindowPlace(registry_, childPlaceName(kind_),
                                 {place.x(), place.y(), place.width(), place.height()});
            });
        }
        return false;
    }

private:
    Registry& registry_;
    ChildKind kind_;
};

} // namespace

// Rebuilt from the registry on each call; entries are numbered from 1 with "&" so the first digit
// is the mnemonic, and each action keeps its path in its data. A failed read leaves the list
// empty, which shows the disabled "(нет)" entry.
void TMainForm::FillRecentMenu() {
    recentMenu_->clear();
    std::vector<std::string> files;
    quietly([&] { files = ReadRecentFiles(ctx_.registry); });
    int number = 0;
    for (const std::string& file : files) {
        const QString path = QString::fromStdString(file);
        QAction* item = recentMenu_->addAction(QString("&%1 %2").arg(++number).arg(path));
        item->setObjectName(QString("RecentFile%1").arg(number));
        item->setData(path);
        connect(item, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    if (files.empty()) {
        recentMenu_->addAction(QString::fromUtf8("(нет)"))->setEnabled(false);
    }
}

// The kind comes from the suffix alone: anything not ending in ".kfs370" is opened as an order.
void TMainForm::OpenRecentFile(const QString& file) {
    if (!QFileInfo(file).isFile()) {
        ctx_.prompter.Error("Файл не найден!\r\nФайл: " + file.toStdString());
        // A missing file is dropped from the list so it stops appearing in the menu.
        quietly([&] { RemoveRecentFile(ctx_.registry, file.toStdString()); });
        return;
    }
    const ChildKind kind =
        file.endsWith(".kfs370", Qt::CaseInsensitive) ? ChildKind::Selection : ChildKind::Order;
    if (!ctx_.Children || !ctx_.Children->Supports(kind)) {
        return;
    }
    TChildWindow* child = nullptr;
    {
        // The busy cursor covers only the window's creation, so it is gone before AddChild and the
        // registry write.
        BusyCursor busy(ctx_.prompter);
        child = kind == ChildKind::Order
                    ? ctx_.Children->CreateOrderWindow(*this, file.toStdString())
                    : ctx_.Children->CreateSelectionWindow(*this, file.toStdString(), nullptr);
    }
    if (child != nullptr) {
        AddChild(child);
        // The file moves to the front only when a window was created; a failed creation leaves the
        // list as it was.
        RememberFile(file.toStdString());
    }
}

void TMainForm::RememberFile(const std::string& file) {
    // Made absolute, so the menu shows a full path however the file was named.
    const QString absolute = QFileInfo(QString::fromStdString(file)).absoluteFilePath();
    quietly([&] { AddRecentFile(ctx_.registry, absolute.toStdString()); });
}

void TMainForm::restoreWindowPlace() {
    std::optional<WindowPlace> place;
    quietly([&] { place = ReadWindowPlace(ctx_.registry, kMainWindowPlace); });
    if (!place) {
        return;
    }
    // A place saved on a second screen that is now disconnected has a centre on no screen, so
    // screenAt gives nullptr and only the size is restored.
    const QRect rect(place->X, place->Y, place->Width, place->Height);
    // A place on a screen that is no longer there keeps the default place, with the size.
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (screen == nullptr) {
        resize(rect.size());
        return;
    }
    // If the saved rectangle misses the screen's available area, it goes to (0,0) with its size
    // kept.
    setGeometry(rect.intersected(screen->availableGeometry()).isEmpty() ? QRect(QPoint(0, 0), rect.size())
                                                                        : rect);
}

void TMainForm::storeWindowPlace() {
    // For a maximized or minimized window the normal geometry is stored, so the next start gets
    // the restored size; a zero or negative size never overwrites a stored place.
    const QRect rect = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    if (rect.width() <= 0 || rect.height() <= 0) {
        return;
    }
    quietly([&] {
        WriteWindowPlace(ctx_.registry, kMainWindowPlace, {rect.x(), rect.y(), rect.width(), rect.height()});
    });
}

void TMainForm::restoreChildSize(TChildWindow* child, QMdiSubWindow* window) {
    // The keeper writes the size back on close; only the stored width and height are used here,
    // and the position is left to the MDI area.
    window->installEventFilter(new ChildSizeKeeper(ctx_.registry, child->Kind(), window));
    std::optional<WindowPlace> place;
    quietly([&] { place = ReadWindowPlace(ctx_.registry, childPlaceName(child->Kind())); });
    if (place) {
        window->resize(place->Width, place->Height);
    }
}

} // namespace kvf
