#pragma once
// TAutoSave: the recovery copies of the main window's orders and selections.
// Every AutoSaveMinutes (a setting of "Параметры"; 0 writes none) it writes a
// copy of each order and selection window with unsaved changes into this
// run's part of the user's recovery folder (config/recovery_folder.h), and
// again only when the document or its file changed since its last copy. A
// document saved or closed loses its copy; a normal end of the program (the
// main window closed) removes them all. A run that ends any other way leaves
// them for the next start's offer (recovery_offer.h).
//
// The main window owns it as a member, so that on its way down the copies'
// owner goes before the child windows: children destroyed with the main window
// (not closed) keep their copies.

#include "config/recovery_folder.h"

#include <QObject>

#include <map>
#include <string>

class QTimer;

namespace kvf {

class TChildWindow;
class TMainForm;

class TAutoSave : public QObject {
    Q_OBJECT
public:
    // folder: the user's recovery folder. The timer starts with the setting's interval.
    TAutoSave(TMainForm& main, std::string folder);
    ~TAutoSave() override;

    // Restarts the timer with the setting's interval, or stops it for 0.
    void ApplyInterval();
    QTimer* Timer() const { return timer_; }
    const RecoveryRun& Run() const { return run_; }

    // The timer's pass: the copies of the changed documents that have changed
    // since their last copy are written, those of documents no longer changed
    // removed. Skipped while a modal dialog is up (a document may be half edited).
    void SaveChanged();
    // Writes the copy of the window's document now, if it has unsaved changes;
    // false when it could not be written (reported).
    bool SaveNow(TChildWindow& child);
    // The window's document was saved: its copy goes.
    void Saved(TChildWindow& child);
    // The main window closed normally: every copy of this run goes, and no more are written.
    void EndOfRun();

private:
    struct Copy {
        int Slot = 0;
        bool Written = false;
        RecoveryInfo Info;
        std::string Image;
    };
    // Writes the window's copy unless it is the same as the last one (`always`: also then).
    bool save(TChildWindow& child, bool always);
    void removeCopy(const QObject* window);
    void reportFailure(const std::exception& e);

    TMainForm& main_;
    RecoveryRun run_;
    QTimer* timer_;
    std::map<const QObject*, Copy> copies_;
    int nextSlot_ = 1;
    bool ended_ = false;
    // A failure is reported once, until a copy is written again.
    bool failing_ = false;
};

} // namespace kvf
