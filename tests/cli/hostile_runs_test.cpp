// Runs that go wrong from outside: a disk that fills up and a process killed
// in the middle of a group print, litter of killed runs, a configuration
// whose folders are missing or blocked, a database another program holds,
// settings files the user made read-only. The tool runs as a separate
// program where the fault needs a process of its own.

#include "../catalog/database_holder.h"
#include "base/atomic_file.h"
#include "config/run_leftovers.h"
#include "run_kvf.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kvf::cli {
namespace {

namespace fs = std::filesystem;

// A program started with its output in files; `fileLimit` bytes, when given,
// limit every file it writes, as a full disk does, and `killedByLimit` leaves
// the default action of going past it: the program is killed.
pid_t spawn(const std::vector<std::string>& words, const std::string& output, long fileLimit = 0,
            bool killedByLimit = false) {
    // Forks the test process. The parent gets the child's pid back at once; the child sets up its
    // limits and output and then replaces itself with the program.
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    // When SIGXFSZ is ignored, a write past the limit fails with an error that the program must
    // report. With the default action the kernel kills the program.
    std::signal(SIGXFSZ, killedByLimit ? SIG_DFL : SIG_IGN);
    if (fileLimit > 0) {
        // The soft and hard limits are equal, so the program cannot raise its own limit.
        const rlimit limit{static_cast<rlim_t>(fileLimit), static_cast<rlim_t>(fileLimit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // stderr is reopened onto the output file, and stdout is pointed at the same file, so both
    // streams end up in one place.
    if (FILE* out = std::freopen(output.c_str(), "w", stderr)) {
        ::dup2(::fileno(out), STDOUT_FILENO);
    }
    // execv does not search PATH, so words[0] must be the full path to the program. If the exec
    // fails, the child exits with 127.
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Returns the raw wait status, for the WIFEXITED and WIFSIGNALED checks.
int waitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

// A configuration "Демо" in a temporary home over the demo catalog and
// reports, with its own server and temporary folders; only the catalog
// folder exists.
class HostileRuns : public ::testing::Test {
protected:
    // Only the catalog folder is made, holding three files copied from the demo catalog. Server
    // and temporary folders are left to the configuration and the runs.
    HostileRuns() {
        fs::create_directories(home.Path("cat"));
        for (const char* file : {"catalog.sqlite", "KVFurniture.ini", "logo.png"})
            fs::copy_file(std::string(KVF_DEMO_CATALOG_DIR) + "/" + file, home.Path("cat/") + file);
    }

    // Registers the default configuration Демо. A failed ASSERT here returns only from this
    // helper, not from the test.
    void addConfiguration() {
        const Result added =
            run({"config", "add", "Демо", "--catalog", home.Path("cat"), "--server", home.Path("srv"),
                 "--reports", KVF_DEMO_REPORT_DIR, "--temp", home.Path("tmp"), "--default"});
        ASSERT_EQ(0, added.status) << added.err;
    }

    // Maps each file name in the folder to its bytes, so a whole folder can be compared before and
    // after a run.
    std::map<std::string, std::string> pdfs(const std::string& folder) const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
        return files;
    }

    test::TempHome home;
};

// A group print that fails part way must leave the previous PDF set exactly as it was. This is
// checked once for a run that gets a write error and once for a run that is killed.
TEST_F(HostileRuns, GroupPrintThatFailsLeavesTheOldSet) {
    addConfiguration();
    fs::create_directories(home.Path("srv/Orders"));
    const std::string order = home.Path("srv/Orders/flat.kfo370");
    fs::copy_file(std::string(KVF_SOURCE_DIR) + "/data/demo/orders/flat.kfo370", order);
    const std::string folder = home.Path("pdf");
    // A normal group print first. Its stdout lists the path of each PDF it wrote, one per line.
    const Result first = run({"print", order, "--group", "--pdf-dir", folder});
    ASSERT_EQ(0, first.status) << first.err;

    // The limit lets the first PDF of the group through and stops a later, larger one.
    std::vector<std::string> printed;
    std::istringstream lines(first.out);
    for (std::string line; std::getline(lines, line);)
        printed.push_back(line);
    ASSERT_GE(printed.size(), 2u);
    // The limit is the size of the first PDF, so that file can be written again but a later,
    // larger one cannot.
    const long limit = static_cast<long>(fs::file_size(printed.front()));
    bool laterLarger = false;
    for (size_t i = 1; i < printed.size(); ++i)
        laterLarger = laterLarger || static_cast<long>(fs::file_size(printed[i])) > limit;
    ASSERT_TRUE(laterLarger) << "the demo group no longer has a PDF larger than its first";

    const struct {
        const char* name;
        bool killed;
    } cases[] = {{"the disk fills up", false}, {"the process is killed at the limit", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& pdf : printed)
            WriteFileAtomic(pdf, "old " + fs::path(pdf).filename().string());
        const std::map<std::string, std::string> before = pdfs(folder);
        const std::string output = home.Path("print.txt");
        const int status = waitFor(
            spawn({KVF_CLI, "print", order, "--group", "--pdf-dir", folder}, output, limit, c.killed));
        if (c.killed) {
            EXPECT_TRUE(WIFSIGNALED(status));
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            // The write error gives exit status 1 and a message in the output file.
            EXPECT_EQ(1, WEXITSTATUS(status));
            EXPECT_NE(std::string::npos, ReadFileBytes(output).find("Ошибка записи файла"))
                << ReadFileBytes(output);
        }
        std::map<std::string, std::string> after = pdfs(folder);
        if (c.killed) {
            // A killed run leaves its temporary files; the start of the next one cleans them.
            std::erase_if(after, [](const auto& file) { return IsTemporaryFileName(file.first); });
        }
        // Apart from the temporary files of a killed run, the folder must match its state before
        // the run: no PDF replaced, none added.
        EXPECT_EQ(before, after);
    }
}

// The configuration's server folder does not exist at all. Listing the registry succeeds with no
// rows and creates the registry database.
TEST_F(HostileRuns, NewConfigurationWithoutRegistryFolderOpens) {
    addConfiguration();
    ASSERT_FALSE(fs::exists(home.Path("srv")));
    const Result listed = run({"registry", "list"});
    EXPECT_EQ(0, listed.status) << listed.err;
    EXPECT_EQ("", listed.out);
    EXPECT_TRUE(fs::exists(home.Path("srv/Registry/registry.sqlite")));
}

// A plain file stands at the temporary folder's path, so creating the folders under it must fail.
TEST_F(HostileRuns, FolderErrorsSayWhatFailedInRussian) {
    // A file stands where the temporary folders should go.
    addConfiguration();
    WriteFileAtomic(home.Path("tmp"), "a file");
    const Result dumped = run({"settings", "dump"});
    EXPECT_EQ(1, dumped.status);
    // The message must start by naming the folder that could not be created.
    EXPECT_EQ(0u, dumped.err.find("Не удалось создать папку \"" + home.Path("tmp/"))) << dumped.err;
    EXPECT_NE(std::string::npos, dumped.err.find("часть пути не является папкой.\nПроверьте")) << dumped.err;
    // The failure concerns the temporary folder, so the message must not mention the registry.
    EXPECT_EQ(std::string::npos, dumped.err.find("реестра")) << dumped.err;
}

// A run started as its own process removes the old temporary files and run folders that killed
// runs left behind. It keeps anything recent, locked or not its own.
TEST_F(HostileRuns, LeftoversOfKilledRunsAreCleanedAtStart) {
    addConfiguration();
    const Result first = run({"settings", "dump"});
    ASSERT_EQ(0, first.status) << first.err;
    // Sets the modification time back by the given age and returns the path, so the calls can be
    // nested in the lists below.
    const auto aged = [](const std::string& path, std::chrono::hours age) {
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
        return path;
    };
    const auto file = [&](const std::string& path, std::chrono::hours age) {
        WriteFileAtomic(path, "x");
        return aged(path, age);
    };
    const auto folder = [&](const std::string& path, std::chrono::hours age) {
        fs::create_directories(path);
        return aged(path, age);
    };
    // 48 hours counts as old and 2 hours as fresh, relative to the clean-up at start.
    const std::chrono::hours old(48);
    const std::chrono::hours fresh(2);
    // These must be gone: old *.~N.tmp files in the orders, registry and catalog folders and in
    // the home, and the old run folder tmp/111.
    const std::vector<std::string> gone = {
        file(home.Path("srv/Orders/a.kfo370.~123.tmp"), old),
        file(home.Path("srv/Registry/registry.sqlite.~7.tmp"), old),
        file(home.Path("cat/KVFurniture.ini.~5.tmp"), old),
        file(home.Path("registry.reg.~9.tmp"), old),
        folder(home.Path("tmp/111"), old),
    };
    const std::string live = folder(home.Path("tmp/222"), old);
    // tmp/222 is old but locked for as long as this object lives, so the clean-up must treat it as
    // a live run and keep it.
    const RunFolderLock liveRun(live);
    // These must survive even though most of them are old: a fresh temporary file, an order file
    // that is not temporary, the locked folder, a brand new folder, an old folder holding a file,
    // and an old folder named keep.
    const std::vector<std::string> kept = {
        file(home.Path("srv/Orders/b.kfo370.~456.tmp"), fresh),
        file(home.Path("srv/Orders/c.kfo370"), old),
        live,
        folder(home.Path("tmp/333"), std::chrono::hours(0)),
        file(folder(home.Path("tmp/444"), old) + "/work.txt", old),
        folder(home.Path("tmp/keep"), old),
    };
    // Writing work.txt updated tmp/444's time, so the folder is aged again after its file was
    // made.
    aged(home.Path("tmp/444"), old);

    const std::string output = home.Path("dump.txt");
    // The exit status and the combined output come from the spawned process.
    const int status = waitFor(spawn({KVF_CLI, "settings", "dump"}, output));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFileBytes(output);
    for (const std::string& path : gone)
        EXPECT_FALSE(fs::exists(path)) << path;
    for (const std::string& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
}

// Another process holds the registry database for a while. The list must wait, write exactly one
// waiting line to stderr, and then succeed.
TEST_F(HostileRuns, BusyDatabaseIsToldAfterASecond) {
    addConfiguration();
    // The first list creates the registry database, so the holder has a file to open.
    ASSERT_EQ(0, run({"registry", "list"}).status);
    // Another program holds the registry database for a while.
    test::DatabaseHolder holder(home.Path("srv/Registry/registry.sqlite"), 4.0);
    const Result listed = run({"registry", "list"});
    EXPECT_EQ(0, listed.status) << listed.err;
    EXPECT_EQ("Ожидание другой программы: база данных \"" + home.Path("srv/Registry/registry.sqlite") +
                  "\" занята, ждём её освобождения...\n",
              listed.err);
}

// A settings file and the registry file each made read-only. The command that would write to them
// must fail, name the file and leave its bytes unchanged.
TEST_F(HostileRuns, ReadOnlySettingsFilesAreRefusedAndKept) {
    addConfiguration();
    const struct {
        const char* name;
        std::string file;
        std::vector<std::string> command;
    } cases[] = {
        {"settings file", home.Path("cat/KVFurniture.ini"), {"settings", "set", "Firm", "Name", "Двери"}},
        {"registry file",
         home.RegistryFile(),
         {"config", "add", "Склад", "--catalog", home.Path("cat"), "--server", home.Path("srv2"), "--reports",
          home.Path("rep2")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read-only for owner, group and others.
        fs::permissions(c.file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const std::string before = ReadFileBytes(c.file);
        const Result refused = run(c.command);
        EXPECT_EQ(1, refused.status);
        EXPECT_NE(std::string::npos, refused.err.find("\"" + c.file + "\"")) << refused.err;
        EXPECT_NE(std::string::npos, refused.err.find("файл доступен только для чтения")) << refused.err;
        EXPECT_EQ(before, ReadFileBytes(c.file));
        // Owner write is given back after each case.
        fs::permissions(c.file, fs::perms::owner_write, fs::perm_options::add);
    }
}

} // namespace
} // namespace kvf::cli
