#pragma once
// `kvf` started as programs of their own, several at once: started, waited
// for, or killed at an instant the test chooses.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kvf::cli {

// Starts `kvf words...` with its output and errors in the file `output`.
inline pid_t StartKvf(const std::vector<std::string>& words, const std::string& output) {
    std::vector<std::string> args = {KVF_CLI};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& word : args)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(0, error) << "cannot start " << args[0];
    return pid;
}

// Waits for the program: its exit status, or 128 + the signal that ended it.
inline int WaitKvf(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Kills the program at once (SIGKILL) and waits for it to end.
inline void KillKvf(pid_t pid) {
    ::kill(pid, SIGKILL);
    WaitKvf(pid);
}

} // namespace kvf::cli
