#pragma once
// Another program holding a lock for a while: a Python script run as
// `python3 -c SCRIPT TARGET MARKER MILLISECONDS` that takes its lock of
// TARGET, makes the file MARKER, keeps the lock for the milliseconds and
// lets go. The object waits until the marker is there; at its end the
// process is stopped.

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

class HoldingProcess {
public:
    HoldingProcess(const std::string& script, const std::string& target, double seconds)
        : held_(target + ".held") {
        // Whole milliseconds: a double's text would follow the locale (a comma in Russian).
        const std::string duration = std::to_string(std::llround(seconds * 1000));
        pid_ = ::fork();
        EXPECT_GE(pid_, 0) << "fork failed";
        if (pid_ == 0) {
            ::execl("/usr/bin/python3", "python3", "-c", script.c_str(), target.c_str(), held_.c_str(),
                    duration.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        while (pid_ > 0 && !std::filesystem::exists(held_)) {
            if (::waitpid(pid_, nullptr, WNOHANG) != 0)
                pid_ = -1; // gone already
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(std::filesystem::exists(held_)) << "the holder did not lock " << target;
    }
    ~HoldingProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove(held_, ignored);
    }
    HoldingProcess(const HoldingProcess&) = delete;
    HoldingProcess& operator=(const HoldingProcess&) = delete;

    // Waits until the holder has let go by itself.
    void Wait() {
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    std::string held_;
    pid_t pid_ = -1;
};

} // namespace kvf::test
