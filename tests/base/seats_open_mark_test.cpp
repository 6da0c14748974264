/*
 * Tests the open mark and the file stamp. The open mark is a lock file beside an order file that
 * records the user, computer, process and token of its holder. The file stamp tells whether a file
 * was replaced on disk. OpenMark::Take returns an Attempt carrying an outcome, the owned mark when
 * one was taken, and the previous holder read from any existing mark. A mark whose process has
 * died on this computer, or another computer's mark untouched for more than a day, is taken over,
 * while a living one is refused. MarkTakerProcess forks children that take the mark on command,
 * which lets the tests race several takers and kill a holder.
 */
#include "base/file_stamp.h"
#include "base/open_mark.h"

#include "base/atomic_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace kvf {
namespace {

namespace fs = std::filesystem;

// A process of its own that takes the mark of `file` when told to, reports
// the outcome (one letter) and holds the mark until told to end or killed.
class MarkTakerProcess {
public:
    // go_ carries commands from the test to the child, and report_ carries the one-letter outcome
    // back. After the fork the parent keeps only the write end of go_ and the read end of report_.
    // The child never returns from runChild.
    explicit MarkTakerProcess(const std::string& file) {
        EXPECT_EQ(0, ::pipe(go_));
        EXPECT_EQ(0, ::pipe(report_));
        pid_ = ::fork();
        if (pid_ == 0)
            runChild(file);
        ::close(go_[0]);
        ::close(report_[1]);
    }
    // Tells the process to end (a byte: later processes share the pipe's end, so it never closes).
    ~MarkTakerProcess() {
        // After Kill, pid_ is -1, so a killed child is neither signalled nor waited for a second
        // time.
        if (pid_ > 0) {
            EXPECT_EQ(1, ::write(go_[1], "e", 1));
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(go_[1]);
        ::close(report_[0]);
    }

    // The child's process id, which the tests compare with the Pid of the holder a refused or
    // taken-over attempt reports.
    pid_t Pid() const { return pid_; }
    // Sends the byte the child waits for before taking the mark.
    void Go() const { EXPECT_EQ(1, ::write(go_[1], "g", 1)); }
    // 'T' taken, 'O' taken over, 'H' held by another, 'U' unavailable.
    char Outcome() const {
        char letter = '?';
        // This read blocks until the child has reported, which orders the test's next step after
        // the child's Take.
        EXPECT_EQ(1, ::read(report_[0], &letter, 1));
        return letter;
    }
    // Ends the process without letting it remove its mark.
    void Kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        // The negative id tells the destructor that no process is left to end.
        pid_ = -1;
    }

private:
    // The child waits for its first byte before taking the mark, so several takers can be created
    // first and then released together. _exit keeps the forked copy from running the parent's exit
    // handlers and test teardown.
    [[noreturn]] void runChild(const std::string& file) {
        ::close(go_[1]);
        ::close(report_[0]);
        char letter = 0;
        if (::read(go_[0], &letter, 1) != 1)
            ::_exit(1);
        OpenMark::Attempt attempt = OpenMark::Take(file);
        // The letters follow the order of OpenMark::Outcome's values, so the cast outcome indexes
        // its own letter.
        const char outcomes[] = {'T', 'O', 'H', 'U'};
        letter = outcomes[static_cast<int>(attempt.Result)];
        if (::write(report_[1], &letter, 1) != 1)
            ::_exit(1);
        // Holds the mark until told to end.
        (void)::read(go_[0], &letter, 1);
        // Resetting the attempt's mark releases it and removes the mark file before the child
        // exits.
        attempt.Mark.reset();
        ::_exit(0);
    }

    int go_[2] = {-1, -1};
    int report_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// The process id of a process that has ended.
long deadPid() {
    // The child exits at once and is reaped, so the returned id belongs to no living process
    // unless the system reuses it.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

class SeatsOpenMarkTest : public test::TempFolderTest {
protected:
    SeatsOpenMarkTest() : TempFolderTest("kvf-mark") {}

    // Every test starts from an order file named A.kfo370 in the fixture folder.
    void SetUp() override { order = write("A.kfo370", "order"); }

    // Writes a mark by another holder, last touched `age` ago.
    void writeMark(const std::string& computer, long pid, std::chrono::seconds age = {}) const {
        const std::string markPath = OpenMarkPath(order);
        // The mark is written in its key=value form with its own token. The tests look for that
        // token to confirm a kept mark was not rewritten.
        std::ofstream(markPath) << "KorvenaOpenMark=1\nUser=petrov\nComputer=" << computer << "\nPid=" << pid
                                << "\nTime=2026-12-01T08:30:00Z\nToken=feed\n";
        const auto touched = fs::file_time_type::clock::now() - age;
        // Backdating the modification time is what makes a mark old. The Time line inside the file
        // stays the same in every case.
        fs::last_write_time(markPath, touched);
    }

    std::string order;
};

TEST_F(SeatsOpenMarkTest, MarkSitsBesideTheFileUnderANameNoScanTakes) {
    // The mark sits in the order's own folder under a dot-tilde name ending in .lock, and
    // IsTemporaryFileName does not class that name as temporary.
    EXPECT_EQ(folder.File(".~A.kfo370.lock"), OpenMarkPath(order));
    EXPECT_FALSE(IsTemporaryFileName(".~A.kfo370.lock"));
}

TEST_F(SeatsOpenMarkTest, TakenExclusivelyAndRemovedOnClose) {
    {
        OpenMark::Attempt first = OpenMark::Take(order);
        ASSERT_EQ(OpenMark::Outcome::Taken, first.Result);
        ASSERT_TRUE(first.Mark);
        const std::optional<OpenMarkHolder> holder = ReadOpenMark(order);
        ASSERT_TRUE(holder);
        const OpenMarkHolder self = ThisProgramHolder();
        EXPECT_EQ(self.User, holder->User);
        EXPECT_EQ(self.Computer, holder->Computer);
        EXPECT_EQ(self.Pid, holder->Pid);
        EXPECT_NEAR(static_cast<double>(self.Time), static_cast<double>(holder->Time), 5.0);

        // A second window of this very program is another holder.
        OpenMark::Attempt second = OpenMark::Take(order);
        EXPECT_EQ(OpenMark::Outcome::HeldByOther, second.Result);
        EXPECT_FALSE(second.Mark);
        // A refused attempt still reports the holder read from the existing mark, token included.
        EXPECT_EQ(holder->Token, second.Previous.Token);
    }
    // Leaving the scope destroys first.Mark, which deletes the file, so the next Take gets Taken.
    EXPECT_FALSE(fs::exists(OpenMarkPath(order)));
    EXPECT_EQ(OpenMark::Outcome::Taken, OpenMark::Take(order).Result);
}

TEST_F(SeatsOpenMarkTest, StaleMarksAreTakenOverAndLivingOnesKept) {
    // Marks naming this computer are judged by whether their process lives. getppid is the
    // runner's parent, which is alive throughout the test.
    const std::string here = ThisProgramHolder().Computer;
    const struct Case {
        const char* name;
        std::string computer;
        long pid;
        std::chrono::seconds age;
        OpenMark::Outcome expected;
    } cases[] = {
        {"its program is gone from this computer", here, deadPid(), {}, OpenMark::Outcome::TakenOver},
        {"a living program of this computer",
         here,
         static_cast<long>(::getppid()),
         {},
         OpenMark::Outcome::HeldByOther},
        {"another computer's, fresh", "ws-far", 1, std::chrono::hours(23), OpenMark::Outcome::HeldByOther},
        {"another computer's, older than a day", "ws-far", 1, std::chrono::hours(25),
         OpenMark::Outcome::TakenOver},
    };
    // Each case writes a fresh mark, tries to take it, and then deletes the mark so the next case
    // starts clean. The 23- and 25-hour ages fall on either side of the one-day limit for other
    // computers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeMark(c.computer, c.pid, c.age);
        OpenMark::Attempt attempt = OpenMark::Take(order);
        EXPECT_EQ(c.expected, attempt.Result);
        EXPECT_EQ("petrov", attempt.Previous.User);
        EXPECT_EQ(c.computer, attempt.Previous.Computer);
        EXPECT_EQ(c.pid, attempt.Previous.Pid);
        // A mark comes back only on takeover, and then the file names this process. Otherwise the
        // foreign mark, with its token, stays untouched.
        EXPECT_EQ(c.expected == OpenMark::Outcome::TakenOver, attempt.Mark != nullptr);
        if (attempt.Mark)
            EXPECT_EQ(ThisProgramHolder().Pid, ReadOpenMark(order)->Pid);
        else
            EXPECT_EQ("feed", ReadOpenMark(order)->Token);
        attempt.Mark.reset();
        fs::remove(OpenMarkPath(order));
    }
}

TEST_F(SeatsOpenMarkTest, ALivingHolderInAnotherProcessKeepsItUntilItDies) {
    MarkTakerProcess other(order);
    other.Go();
    ASSERT_EQ('T', other.Outcome());
    OpenMark::Attempt refused = OpenMark::Take(order);
    EXPECT_EQ(OpenMark::Outcome::HeldByOther, refused.Result);
    EXPECT_EQ(other.Pid(), refused.Previous.Pid);

    const long gone = other.Pid();
    // SIGKILL gives the child no chance to reset its mark, so the mark file stays behind.
    other.Kill();
    ASSERT_TRUE(fs::exists(OpenMarkPath(order))); // a killed program leaves its mark
    OpenMark::Attempt taken = OpenMark::Take(order);
    EXPECT_EQ(OpenMark::Outcome::TakenOver, taken.Result);
    EXPECT_EQ(gone, taken.Previous.Pid);
}

TEST_F(SeatsOpenMarkTest, OfEightProcessesAtOnceExactlyOneHoldsIt) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Odd rounds start from a dead process's mark, so the winner reports 'O' there and 'T' on
        // even rounds.
        const bool stale = round % 2 == 1;
        if (stale)
            writeMark(ThisProgramHolder().Computer, deadPid());
        std::vector<std::unique_ptr<MarkTakerProcess>> takers;
        for (int i = 0; i < 8; ++i)
            takers.push_back(std::make_unique<MarkTakerProcess>(order));
        for (const auto& taker : takers)
            taker->Go();
        std::map<char, int> outcomes;
        for (const auto& taker : takers)
            ++outcomes[taker->Outcome()];
        // Both letters are added together, so the check is that exactly one of the eight takers
        // won, whichever letter it reported.
        EXPECT_EQ(1, outcomes[stale ? 'O' : 'T'] + outcomes[stale ? 'T' : 'O']);
        EXPECT_EQ(7, outcomes['H']);
        // Clearing the vector runs each destructor, which tells every child to end and waits for
        // it.
        takers.clear(); // the holder ends and removes its mark
        EXPECT_FALSE(fs::exists(OpenMarkPath(order)));
        // Only the order file is left in the folder: no leftover mark or temporary file.
        EXPECT_EQ(1u, static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})));
    }
}

// FileChangedSince is false with no stamp or with a missing file. It turns true after an atomic
// rewrite, even of the same bytes, because a new file has been renamed into place. A stamp taken
// after the rewrite matches again.
TEST(SeatsFileStampTest, TellsAnotherImageOfTheFile) {
    test::TempFolder folder("kvf-stamp");
    const std::string file = folder.Write("A.kfo370", "one");
    const std::optional<FileStamp> loaded = ReadFileStamp(file);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(FileChangedSince(file, loaded));
    EXPECT_FALSE(FileChangedSince(file, std::nullopt));
    EXPECT_FALSE(FileChangedSince(folder.File("missing.kfo370"), loaded));

    // The same bytes written again by another program: a new file renamed over the old one.
    WriteFileAtomic(file, "one");
    EXPECT_TRUE(FileChangedSince(file, loaded));
    const std::optional<FileStamp> saved = ReadFileStamp(file);
    EXPECT_FALSE(FileChangedSince(file, saved));

    // SameFile compares the files themselves, so a path through "./" matches, while a missing file
    // matches nothing.
    EXPECT_TRUE(SameFile(file, folder.Path().string() + "/./A.kfo370"));
    EXPECT_FALSE(SameFile(file, folder.File("missing.kfo370")));
}

} // namespace
} // namespace kvf
