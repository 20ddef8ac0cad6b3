// Child processes: the real binaries and the tools the tests drive them with.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace cqtest {

// Starts args[0] with the environment, where extra_env's variables ("NAME=value") replace or
// add to the inherited ones; standard output and error go to stdout_fd and stderr_fd when
// given, and the child starts in `cwd` when given. Descriptors that are not close-on-exec are
// inherited. -1 on failure.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {},
            int stdout_fd = -1, int stderr_fd = -1, const std::filesystem::path& cwd = {});
// Waits up to `ms` for the child; its exit status (128 when killed by a signal), or -1 if it
// is still running.
int waitFor(pid_t pid, int ms);
// Reads one line from fd within `ms`; what came so far when time runs out.
std::string readLine(int fd, int ms);

struct ProcessRun {
    int exitCode = -1;  // 128 + the signal's number when a signal ended it
    std::string out;
    std::string err;
};

// Runs args[0] to its end in `cwd` (when given), with standard output and error captured.
ProcessRun runCaptured(const std::vector<std::string>& args, const std::filesystem::path& cwd = {});

}  // namespace cqtest
