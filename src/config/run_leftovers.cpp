/*
 * Uses flock locks on run folders to tell folders of running programs from those of dead runs. A
 * running program keeps a shared lock on its folder through RunFolderLock. RunFolderClaim and
 * RunFolderInUse both try an exclusive lock without waiting, which fails while any other holder
 * exists. RemoveRunLeftovers first clears stale temporary files in the configuration folders. It
 * then removes sibling run folders of this run's temporary folder that are empty, more than a
 * minute old and not locked.
 */
#include "config/run_leftovers.h"

#include "base/atomic_file.h"
#include "config/paths.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace kvf {

namespace fs = std::filesystem;

namespace {

// A folder made a moment ago may belong to a run that has not locked it yet.
constexpr std::chrono::minutes kYoungFolder{1};

} // namespace

RunFolderLock::RunFolderLock(const std::string& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // The shared lock waits while a claim holds the folder exclusively, and it coexists with other
    // shared holders. When the open fails, fd_ stays negative and nothing is held.
    if (fd_ >= 0)
        ::flock(fd_, LOCK_SH);
}

RunFolderLock::~RunFolderLock() {
    // Closing the descriptor drops the flock lock taken on it.
    if (fd_ >= 0)
        ::close(fd_);
}

RunFolderClaim::RunFolderClaim(const std::string& folder)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    // LOCK_NB makes a held folder fail at once rather than wait; fd_ is then reset so Held()
    // reports false.
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RunFolderClaim::~RunFolderClaim() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool RunFolderInUse(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The exclusive attempt fails while any other descriptor holds a shared or exclusive lock;
    // when it succeeds, the close below releases it at once.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

void RemoveRunLeftovers(const TkvfPaths& paths, const std::vector<std::string>& otherFolders) {
    std::vector<std::string> folders = {paths.CatalogDir,   paths.ServerDir,   paths.OrdersDir,
                                        paths.SelectionDir, paths.RecycledDir, paths.ArchiveDir,
                                        paths.RegistryDir,  paths.ExportDir,   paths.ReportDir};
    folders.insert(folders.end(), otherFolders.begin(), otherFolders.end());
    for (const std::string& folder : folders)
        if (!folder.empty())
            RemoveStaleTemporaryFiles(folder);

    if (paths.TempDir.empty())
        return;
    const fs::path own = fs::path(paths.TempDir);
    std::error_code error;
    fs::directory_iterator entries(own.parent_path(), error);
    if (error)
        return;
    // Cut-off time: a folder last written 30 seconds ago is newer than now minus one minute, so it
    // is skipped.
    const fs::file_time_type young = fs::file_time_type::clock::now() - kYoungFolder;
    for (const fs::directory_entry& entry : entries) {
        const fs::path& folder = entry.path();
        // The one error_code is shared by these checks, so any failed check skips the folder.
        if (folder == own || !IsRunNumber(folder.filename().string()) || entry.is_symlink(error) ||
            !entry.is_directory(error) || !fs::is_empty(folder, error) || error)
            continue;
        const fs::file_time_type changed = fs::last_write_time(folder, error);
        if (error || changed > young || RunFolderInUse(folder.string()))
            continue;
        // rmdir refuses a folder that a run has just put something into.
        ::rmdir(folder.c_str());
    }
}

} // namespace kvf
