/*
 * Runs an Xvfb child, learns its display number through a pipe and ends it with stop().
 */
#include "tests/support/xserver.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/process.h"

namespace cqtest {

bool Xvfb::start(int width, int height) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return false;
    // Xvfb writes its display number to the inherited write end.
    pid_ = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                  std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                  "-noreset"});
    // While the parent held this end open, the pipe could not reach end of file if Xvfb died.
    close(pipe_fds[1]);
    const std::string number = pid_ > 0 ? readLine(pipe_fds[0], 20000) : "";
    close(pipe_fds[0]);
    if (number.empty()) return false;
    display_ = "DISPLAY=:" + number;
    return true;
}

void Xvfb::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // -1 means still running after 3 s; SIGKILL cannot be ignored, so the blocking waitpid then
    // reaps the child.
    if (waitFor(pid_, 3000) == -1) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

}  // namespace cqtest
