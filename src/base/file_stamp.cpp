/*
 * Takes a file's modification time, size, inode and device from stat, and compares such stamps
 * both to detect a rewrite and to tell whether two paths reach one file.
 */
#include "base/file_stamp.h"

#include <sys/stat.h>

namespace kvf {

std::optional<FileStamp> ReadFileStamp(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.Seconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    stamp.Nanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    stamp.Size = static_cast<std::uint64_t>(status.st_size);
    stamp.Inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.Device = static_cast<std::uint64_t>(status.st_dev);
    return stamp;
}

bool FileChangedSince(const std::string& path, const std::optional<FileStamp>& known) {
    if (!known)
        return false;
    const std::optional<FileStamp> now = ReadFileStamp(path);
    // A file that is gone now reads as unchanged.
    return now && *now != *known;
}

bool SameFile(const std::string& a, const std::string& b) {
    // Equal text answers without stat, so two equal paths match even when no such file exists.
    if (a == b)
        return true;
    const std::optional<FileStamp> first = ReadFileStamp(a);
    const std::optional<FileStamp> second = ReadFileStamp(b);
    return first && second && first->Device == second->Device && first->Inode == second->Inode;
}

} // namespace kvf
