// The children the X server tests start: the variables given to one replace the caller's, so
// that a child meant for the test's own Xvfb never reaches the caller's display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/process.h"

namespace {

using cqtest::spawn;
using cqtest::waitFor;

// The environment the child saw, one "NAME=value" a line, as /usr/bin/env prints it.
std::vector<std::string> childEnvironment(const std::vector<std::string>& extra_env) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = spawn({"/usr/bin/env"}, extra_env, out[1]);
    // The parent's write end has to go before the loop: with it open, read would never return 0
    // and the loop would hang.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // Reads to end of file before waiting for the child, which could otherwise block on a full
    // pipe and never exit. A failed spawn skips the loop.
    for (ssize_t n; pid > 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    // A failed start, a nonzero exit and a child still running after 60 s all give an empty list,
    // which the tests take as env not having run.
    if (pid <= 0 || waitFor(pid, 60000) != 0) return {};
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> entriesNamed(const std::vector<std::string>& env,
                                      const std::string& name) {
    // The "=" belongs to the comparison: for DISPLAY the first eight characters must be
    // "DISPLAY=", so DISPLAY_SUFFIXED does not match. Each match is kept, so a duplicate shows up
    // as a second entry.
    std::vector<std::string> found;
    for (const auto& e : env)
        if (e.compare(0, name.size() + 1, name + "=") == 0) found.push_back(e);
    return found;
}

TEST(SpawnTest, GivenVariablesReplaceTheInheritedOnesAndTheRestIsKept) {
    setenv("DISPLAY", ":caller", 1);
    setenv("CQ_SPAWN_KEPT", "inherited", 1);
    // Shares its beginning with DISPLAY, to catch a replacement that compares names without their
    // end.
    setenv("DISPLAY_SUFFIXED", "inherited", 1);
    unsetenv("CQ_SPAWN_ADDED");
    const auto env = childEnvironment({"DISPLAY=:7", "CQ_SPAWN_ADDED=given"});
    unsetenv("DISPLAY_SUFFIXED");
    unsetenv("CQ_SPAWN_KEPT");
    ASSERT_FALSE(env.empty()) << "/usr/bin/env did not run";

    struct Case {
        const char* name;
        std::vector<std::string> expected;
    };
    // Whole lists are compared, so an inherited DISPLAY left beside the given one fails as surely
    // as a wrong value.
    for (const Case& c :
         {Case{"DISPLAY", {"DISPLAY=:7"}}, Case{"CQ_SPAWN_ADDED", {"CQ_SPAWN_ADDED=given"}},
          Case{"CQ_SPAWN_KEPT", {"CQ_SPAWN_KEPT=inherited"}},
          Case{"DISPLAY_SUFFIXED", {"DISPLAY_SUFFIXED=inherited"}}})
        EXPECT_EQ(c.expected, entriesNamed(env, c.name)) << c.name;
}

TEST(SpawnTest, WithNothingGivenTheChildGetsTheCallersDisplay) {
    setenv("DISPLAY", ":caller", 1);
    const auto env = childEnvironment({});
    ASSERT_FALSE(env.empty()) << "/usr/bin/env did not run";
    EXPECT_EQ(std::vector<std::string>{"DISPLAY=:caller"}, entriesNamed(env, "DISPLAY"));
}

}  // namespace
