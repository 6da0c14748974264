/*
 * Registers itself as the database wait listener for its lifetime. WaitStarted builds and shows a
 * modal note, the waiting call polls KeepWaiting, which pumps events so Cancel or closing can set
 * cancelled_, and WaitEnded destroys the note.
 */
#include "ui/windows/database_wait_note.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvf {

TDatabaseWaitNote::TDatabaseWaitNote() {
    SetDatabaseWaitListener(this);
}

TDatabaseWaitNote::~TDatabaseWaitNote() {
    SetDatabaseWaitListener(nullptr);
}

void TDatabaseWaitNote::WaitStarted(const std::string& path) {
    // Reset at each wait so a cancel from an earlier wait does not end this one.
    cancelled_ = false;
    // Parented to the active window so it appears over it; note_ owns it, and its label and button
    // go with it.
    note_ = std::make_unique<QDialog>(QApplication::activeWindow());
    note_->setObjectName("DatabaseWaitNote");
    note_->setWindowTitle(QString::fromUtf8("Ожидание другой программы"));
    note_->setWindowModality(Qt::ApplicationModal);
    auto* text =
        new QLabel(QString::fromUtf8("База данных занята другой программой.\nОжидание её освобождения...\n") +
                       QString::fromStdString(path),
                   note_.get());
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

bool TDatabaseWaitNote::KeepWaiting() {
    // Without this pump the modal note would never repaint or receive the Cancel click during the
    // blocking wait.
    QApplication::processEvents();
    return !cancelled_;
}

void TDatabaseWaitNote::WaitEnded() {
    note_.reset();
}

} // namespace kvf
