#include "base/file_lock.h"

#include "base/error.h"
#include "base/system_error_text.h"
#include "base/wait_listener.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace kvf {

namespace {

// How often a waiting lock is tried again and the listener asked.
constexpr std::chrono::milliseconds kLockPoll{10};

[[noreturn]] void busy(const std::string& file) {
    throw KvfError("Файл \"" + file + "\" занят другой программой; изменение не записано, повторите позже");
}

// Tells the listener that a noted wait is over, on every way out of the wait.
class NotedWait {
public:
    NotedWait() = default;
    ~NotedWait() {
        if (listener_ != nullptr)
            listener_->WaitEnded();
    }
    NotedWait(const NotedWait&) = delete;
    NotedWait& operator=(const NotedWait&) = delete;

    // False when the listener gives up.
    bool KeepWaiting(const std::string& file) {
        if (listener_ == nullptr) {
            listener_ = CurrentWaitListener();
            if (listener_ == nullptr)
                return true;
            listener_->WaitStarted(WaitKind::File, file);
        }
        return listener_->KeepWaiting();
    }

private:
    WaitListener* listener_ = nullptr;
};

} // namespace

std::string FileLock::LockFileName(const std::string& file) {
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    return (error ? file : resolved.string()) + ".lock";
}

FileLock::FileLock(const std::string& file, std::chrono::milliseconds timeout) {
    const std::string lockFile = LockFileName(file);
    // Read access is enough for flock, so a lock file another user made stays usable.
    fd_ = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw KvfError("Ошибка записи файла \"" + file + "\"\r\n(файл блокировки \"" + lockFile +
                       "\" не открывается: " + SystemErrorText(errno) + ")");
    const auto start = std::chrono::steady_clock::now();
    NotedWait wait;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        const auto waited = std::chrono::steady_clock::now() - start;
        if (error != EWOULDBLOCK || waited >= timeout ||
            (waited >= kWaitNoteAfter && !wait.KeepWaiting(file))) {
            ::close(fd_);
            if (error != EWOULDBLOCK)
                throw KvfError("Ошибка записи файла \"" + file + "\"\r\n(файл блокировки \"" + lockFile +
                               "\" не блокируется: " + SystemErrorText(error) + ")");
            busy(file);
        }
        std::this_thread::sleep_for(kLockPoll);
    }
}

FileLock::~FileLock() {
    ::close(fd_);
}

} // namespace kvf
