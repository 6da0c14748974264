#pragma once
// FileStamp: what tells one image of a file from the next. A window keeps the
// stamp of the file it loaded or saved; a different stamp at the next save
// means someone else wrote the file meanwhile. Every save of this program
// renames a new file over the old one (WriteFileAtomic), so even a rewrite
// within the same nanosecond and of the same size changes the inode.

#include <cstdint>
#include <optional>
#include <string>

namespace kvf {

struct FileStamp {
    std::int64_t Seconds = 0; // modification time
    std::int64_t Nanoseconds = 0;
    std::uint64_t Size = 0;
    std::uint64_t Inode = 0;
    std::uint64_t Device = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file as it is now (a symbolic link is followed); nothing
// when there is no such file.
std::optional<FileStamp> ReadFileStamp(const std::string& path);

// Whether the file now differs from the image whose stamp is `known`: it
// exists and its stamp is another. A file that is gone has no image to lose,
// and a window that knows no stamp (a new document) has seen nothing to compare.
bool FileChangedSince(const std::string& path, const std::optional<FileStamp>& known);

// Whether two paths name one file: the same text, or the same device and
// inode (through links and "..", or in another letter case on a share that ignores it).
bool SameFile(const std::string& a, const std::string& b);

} // namespace kvf
