/*
 * Shows a modal dialog naming the busy database or file while a wait is reported, and destroys it
 * when the wait ends. Each KeepWaiting poll runs the event loop so the cancel button, or closing
 * the dialog, can set cancelled_; the poll then returns false. The constructor registers this
 * object as the wait listener, and the destructor clears it.
 */
#include "ui/windows/wait_note.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvf {

TWaitNote::TWaitNote() {
    SetWaitListener(this);
}

TWaitNote::~TWaitNote() {
    SetWaitListener(nullptr);
}

void TWaitNote::WaitStarted(WaitKind kind, const std::string& path) {
    // Reset on every start so a cancel from an earlier wait does not end this one.
    cancelled_ = false;
    note_ = std::make_unique<QDialog>(QApplication::activeWindow());
    note_->setObjectName("WaitNote");
    note_->setWindowTitle(QString::fromUtf8("Ожидание другой программы"));
    note_->setWindowModality(Qt::ApplicationModal);
    const char* what = kind == WaitKind::Database
                           ? "База данных занята другой программой.\nОжидание её освобождения...\n"
                           : "Файл занят другой программой.\nОжидание его освобождения...\n";
    auto* text = new QLabel(QString::fromUtf8(what) + QString::fromStdString(path), note_.get());
    text->setObjectName("WaitLab");
    auto* cancel = new QPushButton(QString::fromUtf8("Отмена"), note_.get());
    cancel->setObjectName("CancelBut");
    QObject::connect(cancel, &QPushButton::clicked, note_.get(), [this] { cancelled_ = true; });
    // Closing the note is cancelling the wait too.
    QObject::connect(note_.get(), &QDialog::rejected, note_.get(), [this] { cancelled_ = true; });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(note_.get());
    layout->addWidget(text);
    layout->addLayout(buttons);
    note_->show();
}

bool TWaitNote::KeepWaiting() {
    // Running the event loop here is what lets the dialog paint and lets a click or close reach
    // the lambdas that set cancelled_.
    QApplication::processEvents();
    return !cancelled_;
}

void TWaitNote::WaitEnded() {
    // Destroying the dialog also deletes the label, button and layouts it parents, and Note()
    // returns nullptr again.
    note_.reset();
}

} // namespace kvf
