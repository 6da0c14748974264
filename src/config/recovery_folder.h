#pragma once
// The recovery folder of the user: copies of documents with unsaved changes,
// written every few minutes by each running program, so that a crash or a
// power cut loses at most those minutes. It is the folder "recovery" beside
// the user's registry file, never the server folder.
//
//   recovery/
//     run-XXXXXX/            the copies of one run of the program
//       N.kfo370, N.kfs370   the image of document N, as its file would be saved
//       N.info               its description (RecoveryInfo, recovery_info.h)
//
// A run holds an exclusive lock on its folder while it lives (RunFolderClaim,
// run_leftovers.h); the kernel drops it however the program ends, kill -9
// included. A normal end removes the run's folder with its copies, so a run
// folder whose lock can be taken holds the copies of an abnormal end, and the
// copies of a program still running (this one or another of the same user)
// are never offered. Each file is written atomically, the image before its
// description; a copy with a part missing or unreadable is reported as
// damaged, not skipped.

#include "config/recovery_info.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kvf {

class RunFolderClaim;

// The recovery folder beside the registry file `registryFile`.
std::string RecoveryFolderOf(const std::string& registryFile);

// This run's copies. Nothing is made on disk before the first copy; the
// folder is made under a temporary name, locked, then renamed into place, so
// that no other start ever sees it unlocked.
class RecoveryRun {
public:
    explicit RecoveryRun(std::string folder);
    // The lock goes and the copies stay: only End removes them.
    ~RecoveryRun();
    RecoveryRun(const RecoveryRun&) = delete;
    RecoveryRun& operator=(const RecoveryRun&) = delete;

    const std::string& Folder() const { return folder_; }
    // The folder of this run's copies; empty before the first copy.
    const std::string& RunFolder() const { return runFolder_; }

    // Writes (replaces) copy number `slot`; the description's Time, Pid and
    // Host are this program's, now. KvfError when it cannot be written.
    void Write(int slot, RecoveryInfo info, std::string_view image);
    void Remove(int slot);
    // A normal end: the run's folder goes with every copy in it.
    void End();

private:
    void begin();

    std::string folder_;
    std::string runFolder_;
    std::unique_ptr<RunFolderClaim> claim_;
};

struct RecoveredCopy {
    RecoveryInfo Info;
    std::string ImageFile; // empty when missing
    std::string InfoFile;  // empty when missing
    // Why it cannot be opened (a damaged copy); empty for a whole one.
    std::string Problem;
};

// The copies of runs that are gone, for the offer at start-up, oldest first.
// The object holds those runs' folders while it lives, so that two starts at
// once do not offer the same copies; at its end a run's folder with no copy
// left is removed.
class RecoveredCopies {
public:
    explicit RecoveredCopies(const std::string& folder);
    ~RecoveredCopies();
    RecoveredCopies(const RecoveredCopies&) = delete;
    RecoveredCopies& operator=(const RecoveredCopies&) = delete;

    const std::vector<RecoveredCopy>& Copies() const { return copies_; }
    // Removes the copy's files; it stays in Copies.
    void Discard(const RecoveredCopy& copy);

private:
    struct GoneRun {
        std::string Folder;
        std::unique_ptr<RunFolderClaim> Claim;
    };
    void collect(const std::string& runFolder);

    std::vector<GoneRun> runs_;
    std::vector<RecoveredCopy> copies_;
};

} // namespace kvf
