#include "base/atomic_file.h"

#include "base/error.h"
#include "base/input_file.h"
#include "base/names.h"
#include "base/system_error_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kvf {

namespace {

std::string reason(int error) {
    return SystemErrorText(error);
}

[[noreturn]] void writeFailed(const std::string& path, int error) {
    throw KvfError("Ошибка записи файла \"" + path + "\"\r\n(" + reason(error) + ")");
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path names after following its symbolic links, so that the new
// image replaces the link's target and the link stays; the path itself when
// it is no link. A link that points nowhere names the file it would create.
std::string linkTarget(const std::string& path) {
    std::string file = path;
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return file;
        if (hops >= 40)
            writeFailed(path, ELOOP);
        std::string target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
        const ssize_t length = ::readlink(file.c_str(), target.data(), target.size());
        if (length < 0)
            writeFailed(path, errno);
        target.resize(static_cast<size_t>(length));
        file = target.front() == '/' ? target : folderOf(file) + "/" + target;
    }
}

// Claims a fresh temporary name beside the target with `claim`, which fails
// with EEXIST when the name is taken, so no other file is ever overwritten.
template <typename Claim> std::string claimTemporaryName(const std::string& path, Claim claim) {
    std::random_device seed;
    std::mt19937 engine(seed());
    for (int attempt = 0;; ++attempt) {
        std::string temporary = path + ".~" + std::to_string(engine() % 1000000000u) + ".tmp";
        if (claim(temporary))
            return temporary;
        if (errno != EEXIST || attempt > 100)
            writeFailed(path, errno);
    }
}

// Writes the new image of `path` (no link) completely into a temporary file
// and returns that file's name; nothing is left behind on failure.
std::string stage(const std::string& path, std::string_view bytes) {
    if (!FileWritable(path))
        throw KvfError("Ошибка записи файла \"" + path +
                       "\"\r\n(файл доступен только для чтения: разрешите запись в него и повторите)");
    // The umask applies to the new file as to any other.
    int fd = -1;
    const std::string temporary = claimTemporaryName(path, [&fd](const std::string& name) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        writeFailed(path, error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        writeFailed(path, error);
    }
    return temporary;
}

// Makes the renames in a folder durable; a failure here leaves complete files either way.
void syncFolder(const std::string& path) {
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

bool FileWritable(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return true;
    if (::geteuid() == 0)
        return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
    return ::access(path.c_str(), W_OK) == 0;
}

void WriteFileAtomic(const std::string& linkOrFile, std::string_view bytes) {
    const std::string path = linkTarget(linkOrFile);
    const std::string temporary = stage(path, bytes);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        writeFailed(path, error);
    }
    syncFolder(path);
}

bool CreateFileAtomic(const std::string& linkOrFile, std::string_view bytes) {
    const std::string path = linkTarget(linkOrFile);
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0)
        return false;
    const std::string temporary = stage(path, bytes);
    const int error = MoveWithoutReplacing(temporary, path);
    if (error != 0) {
        ::unlink(temporary.c_str());
        if (error == EEXIST)
            return false;
        writeFailed(path, error);
    }
    syncFolder(path);
    return true;
}

int MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A file system without the no-replace rename: a hard link claims the name.
        if (::link(from.c_str(), to.c_str()) != 0)
            return errno;
        ::unlink(from.c_str());
        return 0;
    }
    if (error != EXDEV)
        return error;
    // Another file system: a complete copy under a temporary name claims the target.
    const std::string temp = to + ".~" + UniqueName(4);
    std::error_code ec;
    if (!std::filesystem::copy_file(from, temp, ec))
        return ec.value() ? ec.value() : EIO;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno;
        std::filesystem::remove(temp, ec);
        return error;
    }
    std::filesystem::remove(from, ec);
    return 0;
}

void WriteFilesAtomic(const std::vector<std::pair<std::string, std::string>>& files) {
    struct Step {
        std::string path;
        std::string temporary;
        std::string backup; // a second name of the old file while the set is replaced
        bool replaced = false;
    };
    std::vector<Step> steps;
    const auto discard = [&steps] {
        for (Step& step : steps) {
            if (step.replaced) {
                if (step.backup.empty())
                    ::unlink(step.path.c_str());
                else
                    ::rename(step.backup.c_str(), step.path.c_str());
            } else {
                ::unlink(step.temporary.c_str());
                if (!step.backup.empty())
                    ::unlink(step.backup.c_str());
            }
        }
    };
    try {
        for (const auto& [target, bytes] : files) {
            Step step;
            step.path = linkTarget(target);
            step.temporary = stage(step.path, bytes);
            steps.push_back(std::move(step));
        }
        // A second name keeps each old image until the whole set is in place:
        // a hard link, or a copy where the file system has none.
        for (Step& step : steps) {
            struct stat old {};
            if (::stat(step.path.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
                continue;
            try {
                step.backup = claimTemporaryName(step.path, [&step](const std::string& name) {
                    return ::link(step.path.c_str(), name.c_str()) == 0;
                });
            } catch (const KvfError&) {
                step.backup = stage(step.path, ReadFileBytes(step.path));
            }
        }
        for (Step& step : steps) {
            if (::rename(step.temporary.c_str(), step.path.c_str()) != 0)
                writeFailed(step.path, errno);
            step.replaced = true;
        }
    } catch (...) {
        discard();
        throw;
    }
    for (const Step& step : steps) {
        if (!step.backup.empty())
            ::unlink(step.backup.c_str());
        syncFolder(step.path);
    }
}

bool IsTemporaryFileName(std::string_view name) {
    const size_t mark = name.rfind(".~");
    if (mark == std::string_view::npos || mark == 0)
        return false;
    std::string_view number = name.substr(mark + 2);
    if (!number.ends_with(".tmp"))
        return false;
    number.remove_suffix(4);
    return !number.empty() &&
           std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void RemoveStaleTemporaryFiles(const std::string& folder, std::chrono::seconds age) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error)
        return;
    const fs::file_time_type before = fs::file_time_type::clock::now() - age;
    for (const fs::directory_entry& entry : entries) {
        if (!IsTemporaryFileName(entry.path().filename().string()) || !entry.is_regular_file(error) ||
            entry.is_symlink(error))
            continue;
        const fs::file_time_type changed = entry.last_write_time(error);
        if (!error && changed < before)
            fs::remove(entry.path(), error);
    }
}

std::string ReadFileBytes(const std::string& path) {
    const int fd = OpenInputFile(path);
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            throw KvfError("Ошибка чтения файла \"" + path + "\"\r\n(" + reason(error) + ")");
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(got));
        if (bytes.size() > kMaxInputFileSize) {
            ::close(fd);
            CheckInputSize(path, bytes.size());
        }
    }
    ::close(fd);
    return bytes;
}

} // namespace kvf
