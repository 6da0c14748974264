#pragma once
// Several `kvf` programs at the same moment: each command line is started as
// a process of its own, all before the first is waited for, and the test goes
// on when every one has ended (or kills one at an instant it chooses). Their output goes through files in a
// folder of the caller, so no pipe fills up while the others run.

#include "base/atomic_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace kvf::cli {

struct KvfRun {
    int status = -1; // the exit status; -1 when the program did not end by itself
    std::string out;
    std::string err;
};

// Starts the executable with the words; its output goes to `out` and `err`.
inline pid_t StartKvf(const std::vector<std::string>& words, const std::string& out, const std::string& err) {
    std::vector<std::string> line{KVF_CLI};
    line.insert(line.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : line)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(0, failed) << "kvf was not started";
    return failed == 0 ? pid : -1;
}

// Waits for a started program and reads what it printed.
inline KvfRun WaitForKvf(pid_t pid, const std::string& out, const std::string& err) {
    KvfRun result;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = ReadFileBytes(out);
    result.err = ReadFileBytes(err);
    return result;
}

// Kills a started program at once (SIGKILL) and waits for it to end.
inline void KillKvf(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// Runs every command line at once; the results in the order of the lines.
inline std::vector<KvfRun> RunKvfAtOnce(const std::vector<std::vector<std::string>>& commands,
                                        const std::string& folder) {
    std::vector<pid_t> pids;
    const auto output = [&folder](size_t i, const char* stream) {
        return folder + "/kvf" + std::to_string(i) + "." + stream;
    };
    for (size_t i = 0; i < commands.size(); ++i)
        pids.push_back(StartKvf(commands[i], output(i, "out"), output(i, "err")));
    std::vector<KvfRun> results;
    for (size_t i = 0; i < pids.size(); ++i)
        results.push_back(WaitForKvf(pids[i], output(i, "out"), output(i, "err")));
    return results;
}

} // namespace kvf::cli
