#pragma once
// Another program holding an SQLite database: a Python process that takes an
// exclusive lock on the file, keeps it for the given time and lets go. The
// object waits until the lock is taken; at its end the process is stopped.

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

class DatabaseHolder {
public:
    DatabaseHolder(const std::string& database, double seconds) : held_(database + ".held") {
        const std::string script = "import sqlite3, sys, time\n"
                                   "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                   "c.execute('BEGIN EXCLUSIVE')\n"
                                   "open(sys.argv[2], 'w').close()\n"
                                   "time.sleep(int(sys.argv[3]) / 1000)\n"
                                   "c.execute('COMMIT')\n";
        // Whole milliseconds: a double's text would follow the locale (a comma in Russian).
        const std::string duration = std::to_string(std::llround(seconds * 1000));
        pid_ = ::fork();
        EXPECT_GE(pid_, 0) << "fork failed";
        if (pid_ == 0) {
            ::execl("/usr/bin/python3", "python3", "-c", script.c_str(), database.c_str(), held_.c_str(),
                    duration.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        while (pid_ > 0 && !std::filesystem::exists(held_)) {
            if (::waitpid(pid_, nullptr, WNOHANG) != 0)
                pid_ = -1; // gone already
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(std::filesystem::exists(held_)) << "the holder did not lock " << database;
    }
    ~DatabaseHolder() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove(held_, ignored);
    }
    DatabaseHolder(const DatabaseHolder&) = delete;
    DatabaseHolder& operator=(const DatabaseHolder&) = delete;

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
