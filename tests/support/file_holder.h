#pragma once
// Another program holding a file's lock (base/file_lock.h): a Python process
// that takes the flock of "<file>.lock", keeps it for the given time and lets
// go. The object waits until the lock is taken; at its end the process is stopped.

#include "base/file_lock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kvf::test {

class FileHolder {
public:
    FileHolder(const std::string& file, double seconds) : held_(file + ".held") {
        const std::string script = "import fcntl, sys, time\n"
                                   "f = open(sys.argv[1], 'a')\n"
                                   "fcntl.flock(f, fcntl.LOCK_EX)\n"
                                   "open(sys.argv[2], 'w').close()\n"
                                   "time.sleep(int(sys.argv[3]) / 1000)\n";
        // Whole milliseconds: a double's text would follow the locale.
        const std::string duration = std::to_string(std::llround(seconds * 1000));
        const std::string lockFile = FileLock::LockFileName(file);
        pid_ = ::fork();
        EXPECT_GE(pid_, 0) << "fork failed";
        if (pid_ == 0) {
            ::execl("/usr/bin/python3", "python3", "-c", script.c_str(), lockFile.c_str(), held_.c_str(),
                    duration.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        while (pid_ > 0 && !std::filesystem::exists(held_)) {
            if (::waitpid(pid_, nullptr, WNOHANG) != 0)
                pid_ = -1; // gone already
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(std::filesystem::exists(held_)) << "the holder did not lock " << file;
    }
    ~FileHolder() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove(held_, ignored);
    }
    FileHolder(const FileHolder&) = delete;
    FileHolder& operator=(const FileHolder&) = delete;

private:
    std::string held_;
    pid_t pid_ = -1;
};

} // namespace kvf::test
