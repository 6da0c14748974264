/*
 * Checks the atomic file helpers. Single and grouped writes must replace whole files or leave the
 * old ones untouched. Reads must name the file in a Russian error message, and creation must never
 * replace an existing file. It also checks the rule for temporary names and the removal of stale
 * temporary files. Each test works in its own temporary folder from the fixture, and entries()
 * counts what is in that folder so a test can show no temporary file stayed behind.
 */
#include "base/atomic_file.h"

#include "base/error.h"
#include "base/system_error_text.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kvf {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    // A test may take the folder's permissions away; they come back before it is removed.
    void TearDown() override { fs::permissions(folder, fs::perms::owner_all); }
    // Counts only the top level of the folder, not what is inside subfolders.
    size_t entries() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {})); }
    test::TempFolder temp{"kvf-atomic"};
    // A reference into temp, which is declared first and so is built before this binds to it.
    const fs::path& folder = temp.Path();
};

TEST_F(AtomicFileTest, WritesReplacesAndReadsBack) {
    const std::string path = (folder / "order.kfo370").string();
    // Four bytes including a NUL and 0xFF; the length argument keeps the constructor from stopping
    // at the NUL.
    const std::string bytes("a\0b\xFF", 4);
    WriteFileAtomic(path, bytes);
    EXPECT_EQ(bytes, ReadFileBytes(path));
    // After the mode is narrowed to owner read and write, the replacement keeps exactly those
    // bits, so the old file's mode carries over to the new one.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    WriteFileAtomic(path, "second");
    EXPECT_EQ("second", ReadFileBytes(path));
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write, fs::status(path).permissions());
    // Empty content is written and read back as an empty file.
    WriteFileAtomic(path, "");
    EXPECT_EQ("", ReadFileBytes(path));
    EXPECT_EQ(1u, entries()); // no temporary file left behind
}

TEST_F(AtomicFileTest, FailureLeavesTheOldFileAndNamesIt) {
    // The test depends on the folder refusing writes, which the superuser bypasses.
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    const std::string path = (folder / "order.kfo370").string();
    WriteFileAtomic(path, "old");
    // Read and execute only: the file can still be read, but nothing new can be created in the
    // folder, so the write fails.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    try {
        WriteFileAtomic(path, "new");
        FAIL() << "no error";
    } catch (const KvfError& e) {
        // find returning 0 means the message starts with this prefix; the system's reason in
        // brackets after it is not fixed here.
        EXPECT_EQ(0u, std::string(e.what()).find("Ошибка записи файла \"" + path + "\"\r\n(")) << e.what();
    }
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ("old", ReadFileBytes(path));
    EXPECT_EQ(1u, entries());
}

TEST_F(AtomicFileTest, FailedRenameRemovesTheTemporaryFile) {
    // The target is a non-empty folder, so the finished temporary file cannot be renamed onto it;
    // entries() of 1 shows that the temporary file was removed after the refusal.
    fs::create_directories(folder / "busy" / "inside");
    EXPECT_THROW(WriteFileAtomic((folder / "busy").string(), "x"), KvfError);
    EXPECT_TRUE(fs::is_directory(folder / "busy" / "inside"));
    EXPECT_EQ(1u, entries());
}

TEST_F(AtomicFileTest, MissingFolderAndMissingFileRaise) {
    // The parent folder does not exist, so no temporary file can be made there.
    EXPECT_THROW(WriteFileAtomic((folder / "no" / "x").string(), "x"), KvfError);
    const std::string missing = (folder / "missing.kfo370").string();
    try {
        ReadFileBytes(missing);
        FAIL() << "no error";
    } catch (const KvfError& e) {
        EXPECT_EQ(0u, std::string(e.what()).find("Ошибка чтения файла \"" + missing + "\"")) << e.what();
    }
    // Reading a folder as a file is refused.
    EXPECT_THROW(ReadFileBytes(folder.string()), KvfError);
}

TEST_F(AtomicFileTest, ThroughASymbolicLinkTheTargetIsWrittenAndTheLinkStays) {
    fs::create_directories(folder / "real");
    const fs::path target = folder / "real" / "order.kfo370";
    WriteFileAtomic(target.string(), "old");
    // relative has a target relative to the link's own folder, and chain points at that link, so
    // the write must follow two hops to the real file.
    fs::create_symlink("real/order.kfo370", folder / "relative");
    fs::create_symlink(folder / "relative", folder / "chain");
    for (const char* link : {"relative", "chain"}) {
        SCOPED_TRACE(link);
        WriteFileAtomic((folder / link).string(), link);
        // The link itself stays a link rather than being replaced by a regular file.
        EXPECT_TRUE(fs::is_symlink(folder / link));
        EXPECT_EQ(link, ReadFileBytes(target.string()));
    }
    // Only the target remains in real, so no temporary file stayed in the target's folder.
    EXPECT_EQ(1, std::distance(fs::directory_iterator(folder / "real"), {})) << "the temporary file is gone";
    // A dangling link: the write creates the file the link names.
    fs::create_symlink("real/new.kfo370", folder / "dangling");
    WriteFileAtomic((folder / "dangling").string(), "new");
    EXPECT_EQ("new", ReadFileBytes((folder / "real" / "new.kfo370").string()));
}

// A group that fails at any step leaves every old file as it was and no
// temporary file behind: a write refused by the file size limit (what a full
// disk does to the one file that does not fit) and a rename refused late.
TEST_F(AtomicFileTest, GroupFailureLeavesTheOldSetWhole) {
    const std::string a = (folder / "a.pdf").string();
    const std::string b = (folder / "b.pdf").string();
    const std::string c = (folder / "c.pdf").string();
    struct Case {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> undo;
    };
    struct rlimit saved {};
    // The current limit is kept so each case can put it back.
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    const Case cases[] = {
        {"the second file does not fit",
         [&] {
             // Ignoring SIGXFSZ makes an over-limit write fail with an error instead of killing
             // the test process.
             std::signal(SIGXFSZ, SIG_IGN);
             struct rlimit small = saved;
             // 64 KiB: the short first file fits, while the 128 KiB second file cannot be written.
             small.rlim_cur = 64 * 1024;
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [&] {
             setrlimit(RLIMIT_FSIZE, &saved);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
        {"the last rename is refused", [&] { fs::create_directories(c); }, [&] { fs::remove(c); }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        WriteFileAtomic(a, "old a");
        WriteFileAtomic(b, "old b");
        each.prepare();
        EXPECT_THROW(WriteFilesAtomic({{a, "new a"}, {b, std::string(128 * 1024, 'b')}, {c, "new c"}}),
                     KvfError);
        each.undo();
        EXPECT_EQ("old a", ReadFileBytes(a));
        EXPECT_EQ("old b", ReadFileBytes(b));
        // c is still there only if the undo left it, and then it counts as one more entry.
        EXPECT_EQ(2u + (fs::exists(c) ? 1u : 0u), entries());
    }
    // With the limits undone, the same group succeeds and all three files are new.
    WriteFilesAtomic({{a, "new a"}, {b, "new b"}, {c, "new c"}});
    EXPECT_EQ("new a", ReadFileBytes(a));
    EXPECT_EQ("new b", ReadFileBytes(b));
    EXPECT_EQ("new c", ReadFileBytes(c));
    EXPECT_EQ(3u, entries());
}

// A file without write permission is refused and kept, also for the
// superuser, whom the system itself would let write it.
TEST_F(AtomicFileTest, ReadOnlyFileIsRefusedAndKept) {
    const std::string path = (folder / "KVFurniture.ini").string();
    WriteFileAtomic(path, "old");
    // Read-only for everyone, which the superuser would still be allowed to overwrite.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(FileWritable(path));
    // In the group, the read-only file comes second; entries() of 1 shows that the other file was
    // not left behind either.
    for (const bool group : {false, true}) {
        SCOPED_TRACE(group ? "group" : "single");
        try {
            if (group)
                WriteFilesAtomic({{(folder / "other").string(), "x"}, {path, "new"}});
            else
                WriteFileAtomic(path, "new");
            ADD_FAILURE() << "replaced";
        } catch (const KvfError& e) {
            EXPECT_EQ("Ошибка записи файла \"" + path +
                          "\"\r\n(файл доступен только для чтения: разрешите запись в него и повторите)",
                      std::string(e.what()));
        }
        EXPECT_EQ("old", ReadFileBytes(path));
        EXPECT_EQ(1u, entries());
    }
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(FileWritable(path));
    // A file that does not exist counts as writable.
    EXPECT_TRUE(FileWritable((folder / "missing").string()));
}

TEST_F(AtomicFileTest, TemporaryNames) {
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {"order.kfo370.~123456789.tmp", true},
        {"KVFurniture.ini.~0.tmp", true},
        {"order.kfo370.~.tmp", false},
        {"order.kfo370.~12a.tmp", false},
        {".~12.tmp", false},
        {"order.kfo370.~12.tmp.pdf", false},
        {"order.kfo370", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.temporary, IsTemporaryFileName(c.name));
    }
}

// Temporary files a killed run left more than a day ago go; fresh ones (a
// run may be writing them now), other files and subfolders stay.
TEST_F(AtomicFileTest, StaleTemporaryFilesAreRemoved) {
    const auto make = [&](const std::string& name, std::chrono::hours age) {
        const fs::path path = folder / name;
        WriteFileAtomic(path.string(), "x");
        // Backdates the modification time by the given number of hours so the file looks as old as
        // the case needs.
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
        return path;
    };
    const fs::path stale = make("order.kfo370.~123.tmp", std::chrono::hours(25));
    const fs::path fresh = make("order.kfo370.~456.tmp", std::chrono::hours(23));
    const fs::path order = make("order.kfo370", std::chrono::hours(100));
    // A non-digit between .~ and .tmp makes this name not temporary, so it stays despite its age.
    const fs::path lookalike = make("order.~x.tmp", std::chrono::hours(100));
    fs::create_directories(folder / "sub");
    // An old temporary name inside a subfolder stays, so only the given folder itself is scanned.
    const fs::path inner = folder / "sub" / "a.~1.tmp";
    WriteFileAtomic(inner.string(), "x");
    fs::last_write_time(inner, fs::file_time_type::clock::now() - std::chrono::hours(100));

    RemoveStaleTemporaryFiles(folder.string());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(order));
    EXPECT_TRUE(fs::exists(lookalike));
    EXPECT_TRUE(fs::exists(inner));
    // A folder that does not exist is not an error.
    RemoveStaleTemporaryFiles((folder / "missing").string());
}

// The reasons inside the messages are the program's own Russian texts.
TEST_F(AtomicFileTest, ReasonsAreInRussian) {
    struct Case {
        const char* name;
        std::function<void()> action;
        const char* reason;
    } cases[] = {
        {"missing file", [&] { ReadFileBytes((folder / "missing").string()); },
         "(файл или папка не найдены)"},
        {"missing folder", [&] { WriteFileAtomic((folder / "no" / "x").string(), "x"); },
         "(файл или папка не найдены)"},
        {"a folder", [&] { ReadFileBytes(folder.string()); }, "(это папка, а не файл)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action();
            ADD_FAILURE() << "no error";
        } catch (const KvfError& e) {
            const std::string text = e.what();
            // rfind equals the size minus the reason's length only when the message ends with the
            // reason.
            EXPECT_EQ(text.size() - std::strlen(c.reason), text.rfind(c.reason)) << text;
        }
    }
    EXPECT_EQ("нет места на диске", SystemErrorText(ENOSPC));
    EXPECT_EQ("файловая система доступна только для чтения", SystemErrorText(EROFS));
    EXPECT_EQ("нет доступа", SystemErrorText(EACCES));
}

// Programs creating the same file at once: one makes it, the others leave
// it as it is and are told so; a file that exists is never replaced.
TEST_F(AtomicFileTest, SeatsCreateNeverReplaces) {
    const std::string path = (folder / "Z00010001.xml").string();
    // Eight threads race to create the same file, each with its own index as content.
    constexpr int kWriters = 8;
    std::vector<int> made(kWriters, 0);
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back(
            [&, i] { made[static_cast<size_t>(i)] = CreateFileAtomic(path, std::to_string(i)); });
    for (std::thread& writer : writers)
        writer.join();
    const auto winner = std::find(made.begin(), made.end(), 1);
    // Exactly one caller reports creation, and its index is the content the file holds.
    ASSERT_EQ(1, std::count(made.begin(), made.end(), 1));
    EXPECT_EQ(std::to_string(winner - made.begin()), ReadFileBytes(path));
    // A later creation is refused and leaves that content unchanged.
    EXPECT_FALSE(CreateFileAtomic(path, "later"));
    EXPECT_EQ(std::to_string(winner - made.begin()), ReadFileBytes(path));
    EXPECT_EQ(1u, entries()) << "a temporary file stayed";
}

} // namespace
} // namespace kvf
