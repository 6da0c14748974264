// TMainForm: opening files given by name and files dropped on the window.
#include "base/prompter.h"
#include "ui/windows/app_context.h"
#include "ui/windows/child_factory.h"
#include "ui/windows/main_form.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace kvf {

namespace {

// The kind of window a file opens in; nothing for other files.
std::optional<ChildKind> kindOfFile(const QString& file) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    // ".kfo": an order the registry moved into the archive or recycled folder.
    if (suffix == "kfo370" || suffix == "kfo") {
        return ChildKind::Order;
    }
    if (suffix == "kfs370") {
        return ChildKind::Selection;
    }
    return std::nullopt;
}

// The local files of a drag; empty when it carries anything else.
QStringList droppedFiles(const QMimeData* data) {
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return {};
        }
        files << url.toLocalFile();
    }
    return files;
}

} // namespace

void TMainForm::OpenFileList(const QStringList& files) {
    BusyCursor busy(ctx_.prompter);
    for (const QString& name : files) {
        const QString file = QFileInfo(name).absoluteFilePath();
        const std::optional<ChildKind> kind = kindOfFile(file);
        if (!kind) {
            ctx_.prompter.Warning("Файл " + file.toStdString() + " не является заказом или выборкой!");
            continue;
        }
        TChildWindow* open = nullptr;
        for (TChildWindow* child : Children()) {
            if (child->Kind() == *kind &&
                QFileInfo(QString::fromStdString(child->FileName())) == QFileInfo(file)) {
                open = child;
            }
        }
        if (open != nullptr) {
            if (auto* window = qobject_cast<QMdiSubWindow*>(open->Widget()->parentWidget())) {
                MdiArea()->setActiveSubWindow(window);
            }
            continue;
        }
        if (!QFileInfo(file).isFile()) {
            ctx_.prompter.Error("Файл " + file.toStdString() + " не найден!");
            continue;
        }
        if (!ctx_.Children || !ctx_.Children->Supports(*kind)) {
            continue;
        }
        TChildWindow* child = *kind == ChildKind::Order
                                  ? ctx_.Children->CreateOrderWindow(*this, file.toStdString())
                                  : ctx_.Children->CreateSelectionWindow(*this, file.toStdString(), nullptr);
        if (child != nullptr) {
            AddChild(child);
        }
    }
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (!files.isEmpty() &&
        std::all_of(files.begin(), files.end(), [](const QString& f) { return kindOfFile(f); })) {
        event->acceptProposedAction();
    }
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Opened after the drop has ended, so the source of the drag is not held by a message box.
    QMetaObject::invokeMethod(
        this, [this, files] { OpenFileList(files); }, Qt::QueuedConnection);
}

} // namespace kvf
