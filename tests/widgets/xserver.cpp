/*
 * Starts child processes with an adjusted environment, waits for them with a time limit and runs
 * Xvfb on top of that. Xvfb::start passes the write end of a pipe to the server and reads the
 * display number from the other end; stop ends the process and collects it.
 */
#include "tests/widgets/xserver.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <thread>

extern char** environ;

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
            int stdout_fd) {
    // A variable given here replaces the inherited one: getenv finds the first of two, so the
    // caller's DISPLAY left in front would send the child to the caller's X server.
    const auto given = [&extra_env](std::string_view entry) {
        // The '=' is part of the compared name, so DISPLAY=:1 does not match an entry such as
        // DISPLAY_X=1.
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        for (const auto& e : extra_env)
            if (std::string_view(e).substr(0, e.find('=') + 1) == name) return true;
        return false;
    };
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e)
        if (!given(*e)) env_strings.emplace_back(*e);
    for (const auto& e : extra_env) env_strings.push_back(e);
    // Both arrays point into args and env_strings, so env_strings must be complete by now: a later
    // push_back could move its strings.
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdout_fd >= 0) posix_spawn_file_actions_adddup2(&actions, stdout_fd, 1);
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int waitFor(pid_t pid, int ms) {
    for (int waited = 0; waited <= ms; waited += 20) {
        int status = 0;
        // A finished child is collected here, so its pid must not be waited for again.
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
        // Short polls let the deadline be checked again even when nothing arrives.
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) break;
        if (c == '\n') return line;
        line.push_back(c);
    }
    return line;
}

bool Xvfb::start(int width, int height) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return false;
    // Xvfb writes its display number to the inherited write end.
    pid_ = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                  std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                  "-noreset"},
                 {});
    // With this copy closed, a server that dies early ends the pipe and readLine returns at once.
    close(pipe_fds[1]);
    const std::string number = pid_ > 0 ? readLine(pipe_fds[0], 20000) : "";
    close(pipe_fds[0]);
    if (number.empty()) return false;
    display_ = "DISPLAY=:" + number;
    return true;
}

void Xvfb::stop() {
    // kill with pid -1 would signal every process the user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (waitFor(pid_, 3000) == -1) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}
