// The lock of a shared file: objects in one process and another program
// exclude each other, a long wait is told to the wait listener, which may
// give up, and the lock file stays beside the file.

#include "base/file_lock.h"

#include "base/atomic_file.h"
#include "base/error.h"
#include "base/wait_listener.h"

#include "support/file_holder.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace kvf {
namespace {

namespace fs = std::filesystem;

// busy is the exact message expected whenever the lock cannot be had.
class SeatsFileLockTest : public ::testing::Test {
protected:
    test::TempFolder temp{"kvf-lock"};
    std::string file = (temp.Path() / "registry.reg").string();
    std::string busy =
        "Файл \"" + file + "\" занят другой программой; изменение не записано, повторите позже";
};

// Records what it hears and gives up after `patience` questions.
class RecordingListener : public WaitListener {
public:
    // Registers itself as the program's wait listener for its lifetime.
    explicit RecordingListener(int patience) : patience_(patience) { SetWaitListener(this); }
    ~RecordingListener() override { SetWaitListener(nullptr); }
    void WaitStarted(WaitKind kind, const std::string& path) override {
        events.push_back(std::string(kind == WaitKind::File ? "file " : "database ") + path);
        started = std::chrono::steady_clock::now();
    }
    // With patience 5 the first four calls return true and the fifth returns false, ending the
    // wait.
    bool KeepWaiting() override { return --patience_ > 0; }
    void WaitEnded() override { events.push_back("ended"); }

    std::vector<std::string> events;
    std::chrono::steady_clock::time_point started;

private:
    int patience_;
};

TEST_F(SeatsFileLockTest, TwoObjectsInOneProcessExcludeEachOther) {
    {
        const FileLock first(file);
        try {
            // A 100 ms limit on the second lock keeps the test short.
            const FileLock second(file, std::chrono::milliseconds(100));
            ADD_FAILURE() << "the second lock was had while the first was held";
        } catch (const KvfError& e) {
            EXPECT_EQ(busy, e.what());
        }
    }
    const FileLock again(file, std::chrono::milliseconds(100));
    // The lock file stays after release, but the guarded file itself is not created.
    EXPECT_TRUE(fs::exists(file + ".lock"));
    EXPECT_FALSE(fs::exists(file)) << "the guarded file is not made";
}

TEST_F(SeatsFileLockTest, ThreadsChangingOneFileLoseNoChange) {
    constexpr int kThreads = 8;
    constexpr int kChanges = 50;
    WriteFileAtomic(file, "0");
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this] {
            for (int i = 0; i < kChanges; ++i) {
                // Each change reads, adds one and writes under the lock; any overlap would lose a
                // change and the total would fall short of 400.
                const FileLock lock(file);
                WriteFileAtomic(file, std::to_string(std::stoi(ReadFileBytes(file)) + 1));
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::to_string(kThreads * kChanges), ReadFileBytes(file));
}

TEST_F(SeatsFileLockTest, ListenerHearsOfALongWaitAndMayGiveUp) {
    const FileLock held(file);
    RecordingListener listener(5);
    const auto start = std::chrono::steady_clock::now();
    try {
        const FileLock waiting(file);
        ADD_FAILURE() << "the lock was had while another object held it";
    } catch (const KvfError& e) {
        EXPECT_EQ(busy, e.what());
    }
    EXPECT_EQ((std::vector<std::string>{"file " + file, "ended"}), listener.events);
    // The listener hears of the wait only after kWaitNoteAfter has passed.
    EXPECT_GE(listener.started - start, kWaitNoteAfter);
}

TEST_F(SeatsFileLockTest, WaitsForAnotherProgramToLetGo) {
    // Patience 1000 keeps the listener from giving up before the other program lets go.
    RecordingListener listener(1000);
    test::FileHolder holder(file, 1.5);
    const auto start = std::chrono::steady_clock::now();
    const FileLock lock(file);
    // The lock comes only after at least a second, and the listener hears one start and one end.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ((std::vector<std::string>{"file " + file, "ended"}), listener.events);
}

} // namespace
} // namespace kvf
