// Child processes for the tests that need a real X server: each starts an Xvfb of its own.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts args[0] with the environment, where extra_env's variables ("NAME=value") replace or
// add to the inherited ones; standard output goes to stdout_fd when given. Descriptors that
// are not close-on-exec are inherited. -1 on failure.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& extra_env,
            int stdout_fd = -1);
// Waits up to `ms` for the child; its exit status (128 when killed by a signal), or -1 if it
// is still running.
int waitFor(pid_t pid, int ms);
// Reads one line from fd within `ms`; what came so far when time runs out.
std::string readLine(int fd, int ms);

// An Xvfb on the first free display, with one screen of the given size. It never resets: a
// client that connects just as the previous last one leaves would otherwise meet a server in
// the middle of a reset and fail.
class Xvfb {
  public:
    ~Xvfb() { stop(); }
    // False when Xvfb cannot be started or names no display within 20 s.
    bool start(int width, int height);
    void stop();
    // "DISPLAY=:n", ready for spawn's extra_env.
    const std::string& displayVariable() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};
