#pragma once
// What killed runs leave behind: temporary files of interrupted writes beside
// their targets, and empty temporary folders of runs that are gone. A run
// holds a lock on its own temporary folder while it lives, so that the
// others can tell its folder from a dead run's.

#include <string>
#include <vector>

namespace kvf {

struct TkvfPaths;

// The lock on a run's temporary folder, held while the object lives.
class RunFolderLock {
public:
    explicit RunFolderLock(const std::string& folder);
    ~RunFolderLock();
    RunFolderLock(const RunFolderLock&) = delete;
    RunFolderLock& operator=(const RunFolderLock&) = delete;

private:
    int fd_ = -1;
};

// A run's folder taken by this program alone: an exclusive lock, taken
// without waiting and held while the object lives. Not held when another
// program (or another claim) holds the folder, or it cannot be opened.
class RunFolderClaim {
public:
    explicit RunFolderClaim(const std::string& folder);
    ~RunFolderClaim();
    RunFolderClaim(const RunFolderClaim&) = delete;
    RunFolderClaim& operator=(const RunFolderClaim&) = delete;

    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Whether a running program holds the lock on the folder.
bool RunFolderInUse(const std::string& folder);

// Removes the empty run folders (named by a run number) beside this run's
// temporary folder that no running program holds, and the temporary files
// older than a day in every folder of the configuration the programs write
// and in `otherFolders` (the per-user registry's folder). This run's own
// folder and everything not recognisably left by a run stay; errors are ignored.
void RemoveRunLeftovers(const TkvfPaths& paths, const std::vector<std::string>& otherFolders);

} // namespace kvf
