// An X server of the test's own, for the tests that need a real one.
#pragma once

#include <sys/types.h>

#include <string>

namespace cqtest {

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

}  // namespace cqtest
