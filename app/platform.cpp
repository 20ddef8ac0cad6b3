#include "app/platform.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/x11_errors.h"

namespace platform {
namespace {

constexpr Uint32 kTimerInterval = 50;  // ms

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
// The timer is a deadline in the message loop, on the UI thread: no second thread posts ticks,
// and there is nothing to stop or wait out at shutdown.
Uint32 nextTick = 0;
bool quitRequested = false;
bool maximized = false;
BorderStyle border = BorderStyle::Single;
int panelBounds[4] = {16, 16, 100, 100};  // left, top, width, height as last set

PaintHandler paintHandler = nullptr;
MouseButtonHandler mouseDownHandler = nullptr;
MouseButtonHandler mouseUpHandler = nullptr;
MouseMoveHandler mouseMoveHandler = nullptr;
TimerHandler timerHandler = nullptr;

// Milliseconds until the next tick is due; 0 when it is due now.
int untilNextTick() {
    const Sint32 left = static_cast<Sint32>(nextTick - SDL_GetTicks());
    return left > 0 ? left : 0;
}

// Calls the timer handler when its time has come. Like a window-system timer it never
// catches up: after a long handler or a busy spell the next tick is a whole interval away.
void tickIfDue() {
    if (untilNextTick() > 0) return;
    nextTick = SDL_GetTicks() + kTimerInterval;
    if (timerHandler != nullptr) timerHandler();
}

// The usable area of the screen the window is on (the whole screen where there is no panel).
SDL_Rect usableBounds() {
    SDL_Rect r{0, 0, 640, 480};
    int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0) display = 0;
    if (SDL_GetDisplayUsableBounds(display, &r) != 0) SDL_GetDisplayBounds(display, &r);
    return r;
}

ShiftState currentShift() {
    const SDL_Keymod mod = SDL_GetModState();
    ShiftState s;
    s.shift = (mod & KMOD_SHIFT) != 0;
    s.alt = (mod & KMOD_ALT) != 0;
    s.ctrl = (mod & KMOD_CTRL) != 0;
    return s;
}

bool toButton(Uint8 sdl_button, MouseButton& button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            button = MouseButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            button = MouseButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            button = MouseButton::Middle;
            return true;
        default:
            return false;
    }
}

void paintNow() {
    makeOpenGLPanelCurrent();
    if (paintHandler != nullptr) paintHandler();
}

// Frame sizes as the window manager reports them; zero without one.
void borders(int& top, int& left, int& bottom, int& right) {
    top = left = bottom = right = 0;
    if (window == nullptr || border == BorderStyle::None) return;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
}

void handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quitRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) paintNow();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested = true;
            break;
        case SDL_KEYDOWN:
            // Without a window manager nobody else turns Alt+F4 into a close.
            if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT) != 0)
                quitRequested = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton button;
            if (!toButton(e.button.button, button)) break;
            MouseButtonHandler h =
                e.type == SDL_MOUSEBUTTONDOWN ? mouseDownHandler : mouseUpHandler;
            if (h != nullptr) h(button, currentShift(), e.button.x, e.button.y);
            break;
        }
        case SDL_MOUSEMOTION:
            if (mouseMoveHandler != nullptr)
                mouseMoveHandler(currentShift(), e.motion.x, e.motion.y);
            break;
        default:
            break;
    }
}

bool hasVisibleDriver() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen != nullptr && chosen[0] != '\0') return true;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "offscreen") != 0 &&
           std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "evdev") != 0;
}

}  // namespace

bool createMainWindow(const char* caption) {
    tolerateMessagesToGoneWindows();  // before SDL: it chains to the handler it finds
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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    const SDL_Rect r = usableBounds();
    window = SDL_CreateWindow(caption, r.x, r.y, r.w / 2 > 320 ? r.w / 2 : 320,
                              r.h / 2 > 240 ? r.h / 2 : 240,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        std::fprintf(stderr, "Cannot create the window: %s\n", SDL_GetError());
        SDL_Quit();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::fprintf(stderr, "Cannot create the OpenGL context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        window = nullptr;
        SDL_Quit();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);  // unsupported under some servers; swaps then never block
    quitRequested = false;
    border = BorderStyle::Single;
    maximized = false;
    nextTick = SDL_GetTicks() + kTimerInterval;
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
    if (context != nullptr) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_Quit();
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

int clientWidth() {
    int w = 0, h = 0;
    if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
    return w;
}

int clientHeight() {
    int w = 0, h = 0;
    if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
    return h;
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

void setPanelLeft(int left) {
    panelBounds[0] = left;
}
void setPanelTop(int top) {
    panelBounds[1] = top;
}
void setPanelWidth(int width) {
    panelBounds[2] = width;
}
void setPanelHeight(int height) {
    panelBounds[3] = height;
}

void repaint() {
    paintNow();
}

void close() {
    quitRequested = true;
}

bool makeOpenGLPanelCurrent() {
    if (window == nullptr || context == nullptr) return false;
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        std::fprintf(stderr, "Cannot make the OpenGL context current: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void swapBuffers() {
    if (window != nullptr) SDL_GL_SwapWindow(window);
}

void setPaintHandler(PaintHandler handler) {
    paintHandler = handler;
}
void setMouseDownHandler(MouseButtonHandler handler) {
    mouseDownHandler = handler;
}
void setMouseUpHandler(MouseButtonHandler handler) {
    mouseUpHandler = handler;
}
void setMouseMoveHandler(MouseMoveHandler handler) {
    mouseMoveHandler = handler;
}
void setTimerHandler(TimerHandler handler) {
    timerHandler = handler;
}

int runMessageLoop() {
    SDL_Event e;
    while (!quitRequested) {
        // Zero means the wait timed out (or failed); either way the tick may be due.
        if (SDL_WaitEventTimeout(&e, untilNextTick()) != 0) handle(e);
        // Checked after every event too, so a stream of mouse motion cannot starve the timer.
        if (!quitRequested) tickIfDue();
    }
    return 0;
}

void showMessageBox(const char* text, const char* title) {
    // Also on standard error: the session's log keeps what the box said once it is gone, and
    // where no box can be shown it is the only place the message reaches.
    std::fprintf(stderr, "%s: %s\n", title, text);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}

}  // namespace platform
