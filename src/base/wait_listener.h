#pragma once
// The face of the running program that tells the user when a call waits for
// another program: a database call for SQLite's lock, a change of a shared
// file for its lock file (base/file_lock.h). The window shows a note with a
// cancel button, the command-line tool a line on its error stream.

#include <chrono>
#include <string>

namespace kvf {

// What a call waits for.
enum class WaitKind { Database, File };

class WaitListener {
public:
    virtual ~WaitListener() = default;
    // A call has waited kWaitNoteAfter for the database or file at `path`.
    virtual void WaitStarted(WaitKind kind, const std::string& path) = 0;
    // Asked regularly while the wait goes on; false gives up waiting, and the
    // call fails as it fails when its time runs out.
    virtual bool KeepWaiting() = 0;
    // The call that waited has returned, whichever way.
    virtual void WaitEnded() = 0;
};

inline constexpr std::chrono::milliseconds kWaitNoteAfter{1000};

// The listener every waiting call of this process tells (nullptr: none). The
// caller keeps it alive until it is replaced.
void SetWaitListener(WaitListener* listener);
WaitListener* CurrentWaitListener();

} // namespace kvf
