// The window layer on a real X server, at shutdown: a message still on its way to the window
// when the window goes must not end the program, while every other X error still does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "app/platform.h"
#include "tests/support/xserver.h"

// Last: the X headers define macros (None, Bool) that clash with names in the others.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

namespace {

using cqtest::Xvfb;

class X11ErrorsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        xvfb = new Xvfb;
        if (!xvfb->start(800, 600)) return;
        const std::string& variable = xvfb->displayVariable();
        setenv("DISPLAY", variable.substr(variable.find('=') + 1).c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
    }
    static void TearDownTestSuite() {
        delete xvfb;
        xvfb = nullptr;
    }
    void SetUp() override {
        if (xvfb == nullptr) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(xvfb->displayVariable().empty()) << "Xvfb gave no display number";
    }
    static Xvfb* xvfb;
};
Xvfb* X11ErrorsTest::xvfb = nullptr;

enum class Request { SendEvent, MapWindow };

// Runs the window through its life, then makes a request about it on a second connection
// after it is gone, as SDL's wake-up does, and ends with 0 if the process is still alive.
[[noreturn]] void requestAfterTheWindowIsGone(Request request) {
    if (!platform::createMainWindow("Form1")) std::exit(3);
    platform::showMaximized();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        std::exit(4);
    const Window gone = info.info.x11.window;
    Display* other = XOpenDisplay(nullptr);
    if (other == nullptr) std::exit(5);
    platform::destroyMainWindow();
    if (request == Request::SendEvent) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = gone;
        e.xclient.format = 32;
        XSendEvent(other, gone, False, NoEventMask, &e);
    } else {
        XMapWindow(other, gone);
    }
    XSync(other, False);  // the error comes back here
    XCloseDisplay(other);
    std::exit(0);
}

TEST_F(X11ErrorsTest, AMessageToTheWindowAfterItIsGoneIsIgnored) {
    EXPECT_EXIT(requestAfterTheWindowIsGone(Request::SendEvent), ::testing::ExitedWithCode(0), "");
}

TEST_F(X11ErrorsTest, OtherErrorsStillEndTheProgramWithXlibsReport) {
    EXPECT_EXIT(requestAfterTheWindowIsGone(Request::MapWindow), ::testing::ExitedWithCode(1),
                "BadWindow");
}

}  // namespace
