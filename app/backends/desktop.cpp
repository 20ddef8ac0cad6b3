// The desktop backend of the window layer: one SDL2 window on an X server whose whole client
// area is a double-buffered OpenGL 2.1 compatibility context, the message loop blocking on
// SDL's queue, and SDL's own message box.
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/backends/sdl_common.h"
#include "app/backends/x11_errors.h"
#include "app/platform.h"

namespace platform {
namespace {

using sdl::context;
using sdl::window;

bool maximized = false;
BorderStyle border = BorderStyle::Single;

// The usable area of the screen the window is on (the whole screen where there is no panel).
SDL_Rect usableBounds() {
    SDL_Rect r{0, 0, 640, 480};
    int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0) display = 0;
    if (SDL_GetDisplayUsableBounds(display, &r) != 0) SDL_GetDisplayBounds(display, &r);
    return r;
}

// Frame sizes as the window manager reports them; zero without one.
void borders(int& top, int& left, int& bottom, int& right) {
    top = left = bottom = right = 0;
    if (window == nullptr || border == BorderStyle::None) return;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
}

bool hasVisibleDriver() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && chosen[0] != '\0') return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
           std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "evdev") != 0;
}

pid_t programPid = 0;

// SIGTERM and SIGINT end the program at once, by that signal, whatever it is doing: also while
// a message box waits for its OK, where SDL retries its wait through every interruption, and
// where SDL's own handlers would only queue a quit that nobody reads until the box is gone.
extern "C" void endBySignal(int sig) {
    // The action is the default again (SA_RESETHAND); the signal, blocked while this handler
    // runs, takes effect as it returns.
    raise(sig);
}

// SDL shows its X11 message box in a child process it forks and waits for. A child of the
// program must not outlive it: it is killed when the program ends, however that happens.
extern "C" void tieChildToProgram() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != programPid) _exit(1);  // the program ended before the tie was made
}

void installSignalHandling() {
    if (programPid != 0) return;
    programPid = getpid();
    pthread_atfork(nullptr, nullptr, tieChildToProgram);
    struct sigaction action {};
    action.sa_handler = endBySignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

}  // namespace

bool createMainWindow(const char* caption) {
    tolerateMessagesToGoneWindows();  // before SDL: it chains to the handler it finds
    installSignalHandling();          // before SDL, which would install its own otherwise
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Cannot start SDL: %s\n", SDL_GetError());
        return false;
    }
    // When no display server answers, SDL quietly takes a driver that shows nothing; the
    // program would then run where nobody can see or close it. Only an explicit
    // SDL_VIDEODRIVER may choose such a driver.
    if (!hasVisibleDriver()) {
        std::fprintf(stderr, "Cannot open a display (DISPLAY=%s): no X server answers\n",
                     std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "");
        SDL_Quit();
        return false;
    }
    // A legacy (compatibility) context: immediate mode and the fixed pipeline.
    const SDL_Rect r = usableBounds();
    std::string error;
    if (!sdl::openWindow(caption, r.x, r.y, r.w / 2 > 320 ? r.w / 2 : 320,
                         r.h / 2 > 240 ? r.h / 2 : 240, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE, 1,
                         "OpenGL", error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        SDL_Quit();
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // unsupported under some servers; swaps then never block
    sdl::quitRequested = false;
    border = BorderStyle::Single;
    maximized = false;
    sdl::startTimer();
    return true;
}

void showMaximized() {
    if (window == nullptr) return;
    // Without a window manager maximising does nothing: place the window over the usable
    // area first, then ask for the maximised state as well.
    const SDL_Rect r = usableBounds();
    SDL_SetWindowPosition(window, r.x, r.y);
    SDL_SetWindowSize(window, r.w, r.h);
    SDL_ShowWindow(window);
    SDL_MaximizeWindow(window);
    maximized = true;
}

void destroyMainWindow() {
    sdl::closeWindow();
}

int formHeight() {
    if (maximized) return usableBounds().h;
    int top, left, bottom, right;
    borders(top, left, bottom, right);
    return clientHeight() + top + bottom;
}

int formWidth() {
    if (maximized) return usableBounds().w;
    int top, left, bottom, right;
    borders(top, left, bottom, right);
    return clientWidth() + left + right;
}

void setBorderStyle(BorderStyle style) {
    border = style;
    if (window != nullptr)
        SDL_SetWindowBordered(window, style == BorderStyle::None ? SDL_FALSE : SDL_TRUE);
}

void setWindowState(WindowState state) {
    if (window == nullptr) return;
    if (state == WindowState::Maximized) {
        showMaximized();
    } else {
        SDL_RestoreWindow(window);
        maximized = false;
    }
}

void setLeft(int left) {
    if (window == nullptr) return;
    int x, y;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_SetWindowPosition(window, left, y);
}

void setTop(int top) {
    if (window == nullptr) return;
    int x, y;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_SetWindowPosition(window, x, top);
}

void setClientWidth(int width) {
    if (window != nullptr) SDL_SetWindowSize(window, width, clientHeight());
}

void setClientHeight(int height) {
    if (window != nullptr) SDL_SetWindowSize(window, clientWidth(), height);
}

int runMessageLoop() {
    SDL_Event e;
    while (!sdl::quitRequested) {
        // Zero means the wait timed out (or failed); either way the tick may be due.
        if (SDL_WaitEventTimeout(&e, sdl::untilNextTick()) != 0) sdl::dispatch(e);
        // Checked after every event too, so a stream of mouse motion cannot starve the timer.
        if (!sdl::quitRequested) sdl::tickIfDue();
    }
    return 0;
}

void showMessageBox(const char* text, const char* title) {
    // Also on standard error: the session's log keeps what the box said once it is gone, and
    // where no box can be shown it is the only place the message reaches.
    std::fprintf(stderr, "%s: %s\n", title, text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

// The window covers the screen and the program stretches its canvas over it; links carry
// nothing here.
void setContentAspect(int, int) {}

// The canvas is stretched over the screen whichever way it is held; a screen turned upright
// gets a layout of its own from the configuration.
Orientation orientation() {
    return Orientation::Landscape;
}

const char* sharedResult() {
    return "";
}

void publishResult(const char*, const char*) {}

}  // namespace platform
