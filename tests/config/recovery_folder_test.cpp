/*
 * Tests the crash-recovery copies that a running program keeps in a per-user folder. RecoveryRun
 * writes and removes one program's copies under a run folder of its own. RecoveredCopies, built at
 * a later start, finds the copies of programs that are no longer running and offers them. While it
 * lives it holds those copies, so another instance finds none. Discard deletes a copy, and the run
 * folder goes with its last copy. OtherProgram forks a child that keeps a RecoveryRun alive until
 * it is killed, so the tests can check the copies of a live process other than the test's own.
 */
#include "config/recovery_folder.h"

#include "base/atomic_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace kvf {
namespace {

namespace fs = std::filesystem;

// Sets only kind, title and file. The found copies still carry this process's pid, host and a
// current time, so RecoveryRun::Write must fill those in itself.
RecoveryInfo orderInfo(const std::string& title, const std::string& file = {}) {
    RecoveryInfo info;
    info.Kind = RecoveryKind::Order;
    info.RealFile = file;
    info.Title = title;
    return info;
}

// Another program of the same user: a child process that writes one copy
// into the folder and then waits to be killed.
class OtherProgram {
public:
    // The pipe is a handshake. The parent does not return until the child reports whether its one
    // Write succeeded, so the copy is surely on disk before the test looks for it.
    explicit OtherProgram(const std::string& folder) {
        int ready[2];
        EXPECT_EQ(0, ::pipe(ready));
        // fork returns 0 in the child, which runs the branch below and never leaves it. The parent
        // keeps the child's pid for Kill.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            char written = '0';
            // Held until the process is killed.
            RecoveryRun run(folder);
            try {
                run.Write(1, orderInfo("Заказ № 9"), "image of 9");
                written = '1';
            } catch (...) {
            }
            // The child sleeps only if both its Write and the report to the parent succeeded.
            // Otherwise it leaves through _exit, which skips the atexit handlers and stdio
            // flushing of the forked copy of the test process.
            if (::write(ready[1], &written, 1) == 1 && written == '1') {
                for (;;) {
                    ::pause();
                }
            }
            ::_exit(1);
        }
        ::close(ready[1]);
        char written = '0';
        // Because the parent closed its write end, this read returns 0 instead of blocking if the
        // child dies before reporting, and the expectation then fails.
        EXPECT_EQ(1, ::read(ready[0], &written, 1));
        EXPECT_EQ('1', written) << "the other program wrote no copy";
        ::close(ready[0]);
    }
    // Kills the child so it never outlives the test, even when the test stops early on a failed
    // assertion.
    ~OtherProgram() { Kill(); }

    pid_t Pid() const { return pid_; }
    // kill -9, and wait until it is gone.
    void Kill() {
        // pid_ stays -1 when fork failed, and then there is no process to signal.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

private:
    pid_t pid_ = -1;
};

// The recovery folder is a path under the fixture's temporary folder. Nothing creates it up front;
// the first Write of a RecoveryRun does.
class RecoveryFolder : public test::TempFolderTest {
protected:
    std::string recovery = folder.File("recovery");

    // RecoveredCopies holds the copies it found only while it lives. This helper's object is gone
    // when the helper returns, so calling it again can find the same copies.
    std::vector<std::string> offeredTitles() {
        RecoveredCopies found(recovery);
        std::vector<std::string> titles;
        for (const RecoveredCopy& copy : found.Copies()) {
            titles.push_back(copy.Info.Title);
        }
        return titles;
    }
};

TEST_F(RecoveryFolder, LiesBesideTheRegistryFile) {
    // The recovery folder is a sibling of the registry file: the file name is swapped for
    // "recovery" in the same folder.
    EXPECT_EQ("/home/u/.config/korvena/recovery", RecoveryFolderOf("/home/u/.config/korvena/registry.reg"));
}

// Removing an id that was never written, and ending a run that wrote nothing, must leave no
// recovery folder behind.
TEST_F(RecoveryFolder, NothingIsMadeBeforeTheFirstCopy) {
    RecoveryRun run(recovery);
    run.Remove(1);
    run.End();
    EXPECT_FALSE(fs::exists(recovery));
    EXPECT_TRUE(RecoveredCopies(recovery).Copies().empty());
}

// The run is destroyed at the end of its block without End. Its two copies then count as those of
// an ended program. Writing id 1 twice keeps one copy holding the second image.
TEST_F(RecoveryFolder, CopiesOfThisRunningProgramAreNotOfferedThoseOfAnEndedOneAre) {
    const std::time_t before = std::time(nullptr);
    {
        RecoveryRun run(recovery);
        run.Write(1, orderInfo("Заказ № 1", "/srv/Orders/1.kfo370"), "first image");
        run.Write(1, orderInfo("Заказ № 1", "/srv/Orders/1.kfo370"), "second image");
        RecoveryInfo selection = orderInfo("Выборка № 2");
        selection.Kind = RecoveryKind::Selection;
        run.Write(2, selection, "selection image");
        EXPECT_TRUE(offeredTitles().empty());
        // Masking with perms::all keeps only the nine rwx bits, so 0700 means only the owner may
        // read, write or enter the folder.
        EXPECT_EQ(0700, static_cast<int>(fs::status(recovery).permissions() & fs::perms::all));
    }
    RecoveredCopies found(recovery);
    ASSERT_EQ(2u, found.Copies().size());
    const RecoveredCopy* order = &found.Copies()[0];
    const RecoveredCopy* selection = &found.Copies()[1];
    // The order of Copies is not fixed, so the two pointers are swapped until order really points
    // at the Order copy.
    if (order->Info.Kind != RecoveryKind::Order) {
        std::swap(order, selection);
    }
    EXPECT_EQ("", order->Problem);
    EXPECT_EQ("/srv/Orders/1.kfo370", order->Info.RealFile);
    EXPECT_EQ("Заказ № 1", order->Info.Title);
    EXPECT_EQ(::getpid(), order->Info.Pid);
    // gethostname may leave a truncated name without a terminator. The zeroed buffer and the size
    // minus one keep the last byte 0.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(host, order->Info.Host);
    EXPECT_GE(order->Info.Time, before);
    EXPECT_LE(order->Info.Time, std::time(nullptr));
    EXPECT_EQ("second image", ReadFileBytes(order->ImageFile));
    // The image file's extension follows the kind: .kfo370 for an Order, .kfs370 for a Selection.
    EXPECT_EQ(".kfo370", fs::path(order->ImageFile).extension());
    EXPECT_EQ(RecoveryKind::Selection, selection->Info.Kind);
    EXPECT_EQ("", selection->Info.RealFile);
    EXPECT_EQ("selection image", ReadFileBytes(selection->ImageFile));
    EXPECT_EQ(".kfs370", fs::path(selection->ImageFile).extension());
}

// Remove deletes both the description and the image of a copy. End then deletes the whole run
// folder and leaves the recovery folder itself empty.
TEST_F(RecoveryFolder, RemovedCopiesAndANormalEndLeaveNothing) {
    RecoveryRun run(recovery);
    run.Write(1, orderInfo("Заказ № 1"), "1");
    run.Write(2, orderInfo("Заказ № 2"), "2");
    run.Remove(1);
    const std::string runFolder = run.RunFolder();
    EXPECT_FALSE(fs::exists(runFolder + "/1.info"));
    EXPECT_FALSE(fs::exists(runFolder + "/1.kfo370"));
    EXPECT_TRUE(fs::exists(runFolder + "/2.kfo370"));
    run.End();
    EXPECT_FALSE(fs::exists(runFolder));
    EXPECT_TRUE(fs::is_empty(recovery));
}

// The child's pid is not this process's pid, yet its copies are not offered while it lives. What
// decides is whether the writing process is still running, not whose it is.
TEST_F(RecoveryFolder, AnotherRunningProgramKeepsItsCopiesUntilItIsKilled) {
    OtherProgram other(recovery);
    EXPECT_TRUE(offeredTitles().empty());
    other.Kill();
    RecoveredCopies found(recovery);
    ASSERT_EQ(1u, found.Copies().size());
    EXPECT_EQ("Заказ № 9", found.Copies()[0].Info.Title);
    EXPECT_EQ(other.Pid(), found.Copies()[0].Info.Pid);
    EXPECT_EQ("image of 9", ReadFileBytes(found.Copies()[0].ImageFile));
}

// Two RecoveredCopies alive at once stand for two starts at the same time. The second one finds
// nothing while the first holds the copy. Letting the first go without Discard makes the copy
// available again.
TEST_F(RecoveryFolder, TwoStartsAtOnceDoNotBothTakeTheSameCopies) {
    { RecoveryRun(recovery).Write(1, orderInfo("Заказ № 1"), "1"); }
    {
        RecoveredCopies first(recovery);
        EXPECT_EQ(1u, first.Copies().size());
        EXPECT_TRUE(offeredTitles().empty());
    }
    // Kept: the next start is offered them again.
    EXPECT_EQ(std::vector<std::string>{"Заказ № 1"}, offeredTitles());
}

// The first Discard leaves the run folder because another copy is still in it. The second Discard
// takes the last copy and the folder with it.
TEST_F(RecoveryFolder, DiscardedCopiesGoAndTheirEmptyRunFolderWithThem) {
    std::string runFolder;
    {
        RecoveryRun run(recovery);
        run.Write(1, orderInfo("Заказ № 1"), "1");
        run.Write(2, orderInfo("Заказ № 2"), "2");
        runFolder = run.RunFolder();
    }
    {
        RecoveredCopies found(recovery);
        ASSERT_EQ(2u, found.Copies().size());
        found.Discard(found.Copies()[0]);
    }
    EXPECT_EQ(1u, offeredTitles().size());
    {
        RecoveredCopies found(recovery);
        ASSERT_EQ(1u, found.Copies().size());
        found.Discard(found.Copies()[0]);
        EXPECT_TRUE(fs::exists(runFolder));
    }
    EXPECT_FALSE(fs::exists(runFolder));
    EXPECT_TRUE(offeredTitles().empty());
}

// Each case builds a run folder by hand. The cases expect the kind to follow the image file's
// extension where there is one, and the description otherwise. For example, a Selection
// description beside a .kfo370 image gives an Order reported as having no copy file.
TEST_F(RecoveryFolder, DamagedCopiesAreReportedNotSkipped) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files; // name in the run folder, bytes
        const char* problem;
        RecoveryKind kind;
    };
    // The aggregate order is Kind, RealFile, Title, Time, Pid, Host. Time is 1, so this
    // description is valid and complete.
    const std::string whole = RecoveryInfoText({RecoveryKind::Selection, "", "Выборка", 1, 1, "h"});
    const Case cases[] = {
        {"description unreadable",
         {{"1.info", "garbage"}, {"1.kfo370", "image"}},
         "описание копии повреждено",
         RecoveryKind::Order},
        {"no image", {{"1.info", whole}}, "нет файла копии", RecoveryKind::Selection},
        {"image of another kind",
         {{"1.info", whole}, {"1.kfo370", "image"}},
         "нет файла копии",
         RecoveryKind::Order},
        {"no description", {{"1.kfs370", "image"}}, "нет описания копии", RecoveryKind::Selection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string runFolder;
        {
            RecoveryRun run(recovery);
            run.Write(1, orderInfo("made"), "made");
            runFolder = run.RunFolder();
            // A real Write creates the run folder, and removing the copy again leaves the folder
            // empty for the case's hand-written files.
            run.Remove(1);
            for (const auto& [name, bytes] : c.files) {
                WriteFileAtomic(runFolder + "/" + name, bytes);
            }
            // Files that are no part of a copy: an interrupted write, anything else.
            WriteFileAtomic(runFolder + "/2.info.~123.tmp", "partial");
            WriteFileAtomic(runFolder + "/notes.txt", "x");
        }
        {
            RecoveredCopies found(recovery);
            ASSERT_EQ(1u, found.Copies().size());
            const RecoveredCopy& copy = found.Copies()[0];
            EXPECT_EQ(c.problem, copy.Problem);
            EXPECT_EQ(c.kind, copy.Info.Kind);
            // Even a copy whose description is unreadable or missing is expected to come with a
            // positive time.
            EXPECT_GT(copy.Info.Time, 0);
            found.Discard(copy);
        }
        // Discarding the only copy removes the run folder even though the stray files are still in
        // it.
        EXPECT_FALSE(fs::exists(runFolder));
    }
}

} // namespace
} // namespace kvf
