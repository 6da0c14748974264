#pragma once
// TDatabaseWaitNote: what the window shows while a database call waits for
// another program's lock: after a second a small window "Ожидание другой
// программы" with the database and a cancel button, gone again as soon as
// the call returns. Cancel makes the waiting call fail as busy.

#include "catalog/database.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;

namespace kvf {

class TDatabaseWaitNote : public DatabaseWaitListener {
public:
    // Tells every database of the program while the object lives.
    TDatabaseWaitNote();
    ~TDatabaseWaitNote() override;
    TDatabaseWaitNote(const TDatabaseWaitNote&) = delete;
    TDatabaseWaitNote& operator=(const TDatabaseWaitNote&) = delete;

    void WaitStarted(const std::string& path) override;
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
