// The desktop backend of the window layer: one SDL2 window (on an X server, or Windows' own)
// whose whole client area is a double-buffered OpenGL 2.1 compatibility context, the message
// loop blocking on SDL's queue, and SDL's own message box.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/backends/sdl_common.h"
#include "app/platform.h"
#ifndef _WIN32
#include "app/backends/x11_errors.h"
#endif

namespace platform {
namespace {

using sdl::window;

// What the desktop keeps of its window besides SDL's: whether it is shown maximised, and
// whether it has its frame.
struct Desktop {
    bool maximized = false;
    bool bordered = true;
};
Desktop desktop;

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
    if (window == nullptr || !desktop.bordered) return;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
}

bool driverChosen() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    return chosen != nullptr && chosen[0] != '\0';
}

void reportNoDisplay() {
#ifdef _WIN32
    std::fprintf(stderr, "Cannot start SDL: %s\n", SDL_GetError());
#else
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "Cannot open a display (DISPLAY=%s): no X server answers\n",
                 display != nullptr ? display : "");
#endif
}

bool hasVisibleDriver() {
    if (driverChosen()) return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
           std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "evdev") != 0;
}

}  // namespace

bool createMainWindow(const char* caption) {
#ifdef _WIN32
    // The window gets the display's own pixels: the manifest declares the program DPI-aware,
    // and SDL is told so too, so that a 150 % display does not blur a stretched picture.
    SDL_SetHint("SDL_WINDOWS_DPI_AWARENESS", "permonitorv2");
#else
    tolerateMessagesToGoneWindows();  // before SDL: it chains to the handler it finds
    // Without a Wayland compositor, trying one only makes its library print a line of its own;
    // SDL_VIDEODRIVER still chooses over this hint.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland == nullptr || wayland[0] == '\0') SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        if (driverChosen())
            std::fprintf(stderr, "Cannot start SDL: %s\n", SDL_GetError());
        else
            reportNoDisplay();
        return false;
    }
    // When no display server answers, SDL quietly takes a driver that shows nothing; the
    // program would then run where nobody can see or close it. Only an explicit
    // SDL_VIDEODRIVER may choose such a driver.
    if (!hasVisibleDriver()) {
        reportNoDisplay();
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
    desktop = Desktop{};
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
    desktop.maximized = true;
}

void destroyMainWindow() {
    sdl::closeWindow();
}

int formHeight() {
    if (desktop.maximized) return usableBounds().h;
    int top, left, bottom, right;
    borders(top, left, bottom, right);
    return clientHeight() + top + bottom;
}

int formWidth() {
    if (desktop.maximized) return usableBounds().w;
    int top, left, bottom, right;
    borders(top, left, bottom, right);
    return clientWidth() + left + right;
}

void coverScreen() {
    if (window == nullptr) return;
    // The maximised window's outer size, read before it changes.
    const int height = formHeight();
    const int width = formWidth();
    SDL_SetWindowBordered(window, SDL_FALSE);
    desktop.bordered = false;
    SDL_RestoreWindow(window);
    desktop.maximized = false;
    SDL_SetWindowPosition(window, 0, 0);
    SDL_SetWindowSize(window, width, height);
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

// The window covers the screen and the program stretches its canvas over it, whichever way the
// screen is held (a screen turned upright gets its layout from the configuration); links carry
// nothing here.
const Page* page() {
    return nullptr;
}

}  // namespace platform
