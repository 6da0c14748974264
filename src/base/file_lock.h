#pragma once
// FileLock: the exclusive lock of a file that several programs read, change
// and write whole (the per-user registry file, the settings file, a selection
// file). Whoever changes such a file takes its lock, reads the file afresh
// under it, changes and writes it, and only then lets go; a program that only
// reads needs no lock, since every write replaces the file in one rename.
//
// The lock is an flock on "<file>.lock" beside the file (beside the file a
// symbolic link names), made when missing and never removed: a program that
// opened the old lock file before a removal would hold a lock nobody else
// takes. It belongs to the object's own open file, so two objects in one
// process exclude each other as two programs do; a thread that holds one must
// not take a second lock of the same file.

#include <chrono>
#include <string>

namespace kvf {

// How long a change waits for another program before it gives up; as long
// as the registry database waits.
inline constexpr std::chrono::milliseconds kFileLockTimeout{60000};

class FileLock {
public:
    // Waits until the lock is had. A wait longer than kWaitNoteAfter is told
    // to the process's wait listener (base/wait_listener.h), which is asked
    // whether to keep waiting; giving up or running out of `timeout` raises
    // KvfError naming the file, as does a lock file that cannot be opened.
    explicit FileLock(const std::string& file, std::chrono::milliseconds timeout = kFileLockTimeout);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The lock file of `file`: "<file>.lock" beside the file it names.
    static std::string LockFileName(const std::string& file);

private:
    int fd_ = -1;
};

} // namespace kvf
