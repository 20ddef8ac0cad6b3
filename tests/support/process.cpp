/*
 * Starts child processes with a chosen environment, streams and working folder, and collects their
 * output and exit codes. spawn() only starts the child; its caller then reaps it with waitFor()
 * and can read its output with readLine(). runCaptured() does the whole round itself and blocks
 * until the child ends.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace cqtest {

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
            int stdout_fd, int stderr_fd, const std::filesystem::path& cwd) {
    // A variable given here replaces the inherited one: getenv finds the first of two, so the
    // caller's DISPLAY left in front would send the child to the caller's X server.
    const auto given = [&extra_env](std::string_view entry) {
        // The name keeps its equals sign, so "DISPLAY=" does not match a variable whose name
        // merely starts with DISPLAY.
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        for (const auto& e : extra_env)
            if (std::string_view(e).substr(0, e.find('=') + 1) == name) return true;
        return false;
    };
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e)
        if (!given(*e)) env_strings.emplace_back(*e);
    for (const auto& e : extra_env) env_strings.push_back(e);
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // These pointers lead into env_strings, which must not grow from here on: a reallocation could
    // leave them dangling.
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
    if (stderr_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stderr_fd, 2);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    pid_t pid = -1;
    // posix_spawn does not search PATH, so args[0] must be a path to the program.
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Checks every 20 ms, so 100 ms allows six checks and 0 still allows one. A child ended by a
// signal gives 128; -1 means none was reaped in time, and the child may still be running.
int waitFor(pid_t pid, int ms) {
    for (int waited = 0; waited <= ms; waited += 20) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

std::string readLine(int fd, int ms) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char c;
        // Reading single bytes leaves everything after the newline for the next call. At end of
        // file or the deadline, the partial line is returned.
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line.push_back(c);
    }
    return line;
}

ProcessRun runCaptured(const std::vector<std::string>& args, const std::filesystem::path& cwd) {
    // Files rather than pipes: a child that fills one pipe while we read the other would stall.
    const TempDir capture("cq-run");
    const std::string outPath = capture.path("out"), errPath = capture.path("err");
    // Close-on-exec applies to these descriptors only; the duplicates made as 1 and 2 stay open in
    // the child.
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ProcessRun run;
    const pid_t pid = out >= 0 && err >= 0 ? spawn(args, {}, out, err, cwd) : -1;
    if (out >= 0) close(out);
    if (err >= 0) close(err);
    int status = 0;
    // Waits without a time limit; a child killed by signal 9 gives 137.
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readBytes(outPath);
    run.err = readBytes(errPath);
    return run;
}

}  // namespace cqtest
