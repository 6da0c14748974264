#pragma once
// TWaitNote: what the window shows while a call waits for another program: a
// database call for its lock, a change of a shared file (the settings, a
// selection) for the file's lock. After a second a small window "Ожидание
// другой программы" says which database or file is busy and has a cancel
// button; it goes again as soon as the call returns. Cancel makes the
// waiting call fail as busy.

#include "base/wait_listener.h"

#include <QDialog>

#include <memory>

namespace kvf {

class TWaitNote : public WaitListener {
public:
    // Tells every waiting call of the program while the object lives.
    TWaitNote();
    ~TWaitNote() override;
    TWaitNote(const TWaitNote&) = delete;
    TWaitNote& operator=(const TWaitNote&) = delete;

    void WaitStarted(WaitKind kind, const std::string& path) override;
    // Lets the note (and only the note, it is modal) take the user's clicks.
    bool KeepWaiting() override;
    void WaitEnded() override;

    // The note while a wait is shown; nullptr otherwise.
    QDialog* Note() const { return note_.get(); }

private:
    std::unique_ptr<QDialog> note_;
    bool cancelled_ = false;
};

} // namespace kvf
