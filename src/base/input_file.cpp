/*
 * Opens or inspects a file before it is read whole, and refuses anything that is not a regular
 * file of at most kMaxInputFileSize bytes with a KvfError naming the path. OpenInputFile tests the
 * descriptor it has just opened, CheckInputFile tests the path with stat, and CheckInputSize tests
 * a count of bytes taken while reading. The first two share problem() for the type and size tests,
 * and all three share refuse() for the message.
 */
#include "base/input_file.h"

#include "base/error.h"
#include "base/system_error_text.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kvf {

namespace {

[[noreturn]] void refuse(const std::string& path, const std::string& reason) {
    throw KvfError("Ошибка чтения файла \"" + path + "\"\r\n(" + reason + ")");
}

std::string tooLarge() {
    // The limit is shown in whole megabytes: 256 MiB gives "256".
    return "файл больше " + std::to_string(kMaxInputFileSize / (1024 * 1024)) + " МБ, это не файл программы";
}

std::optional<std::string> problem(const struct stat& info) {
    if (S_ISDIR(info.st_mode))
        return SystemErrorText(EISDIR);
    if (!S_ISREG(info.st_mode))
        return std::string("это не обычный файл, а устройство, канал или сокет");
    if (static_cast<std::uint64_t>(info.st_size) > kMaxInputFileSize)
        return tooLarge();
    return std::nullopt;
}

} // namespace

int OpenInputFile(const std::string& path) {
    // Without O_NONBLOCK, opening a named pipe waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        refuse(path, SystemErrorText(errno));
    struct stat info {};
    // fstat on the open descriptor tests the very file that was opened, not whatever the path may
    // name a moment later.
    if (::fstat(fd, &info) != 0) {
        // errno is saved first because close may overwrite it.
        const int error = errno;
        ::close(fd);
        refuse(path, SystemErrorText(error));
    }
    if (const std::optional<std::string> reason = problem(info)) {
        ::close(fd);
        refuse(path, *reason);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void CheckInputFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        refuse(path, SystemErrorText(errno));
    if (const std::optional<std::string> reason = problem(info))
        refuse(path, *reason);
}

void CheckInputSize(const std::string& path, std::uint64_t bytesRead) {
    if (bytesRead > kMaxInputFileSize)
        refuse(path, tooLarge());
}

} // namespace kvf
