/*
 * Turns SDL's event queue into calls of the handlers the program has set, and keeps the window,
 * the GL context, the tick deadline and the quit flag in one shared `state`. A backend's message
 * loop passes each event to `dispatch`, calls `tickIfDue` between events and sleeps for
 * `untilNextTick`. Nothing here ends that loop directly: a quit event, a window close, Alt+F4 and
 * `close` just set `quitRequested`, which the loop tests between steps. SDL must be initialised
 * before `openWindow`, and `closeWindow` shuts it down again.
 */
#include "app/backends/sdl_common.h"

#include <cstdio>

namespace platform {
namespace sdl {

State state;

namespace {

// Window pixels far off any canvas, where the pointer of a lifted finger is taken to be.
constexpr int kFarOff = -1000000;

// Reads the modifiers as they are when the event is handled, not when it was queued. Each mask
// covers the left and the right key.
ShiftState currentShift() {
    const SDL_Keymod mod = SDL_GetModState();
    ShiftState s;
    s.shift = (mod & KMOD_SHIFT) != 0;
    s.alt = (mod & KMOD_ALT) != 0;
    s.ctrl = (mod & KMOD_CTRL) != 0;
    return s;
}

// Returns false for other buttons, such as the side ones, and leaves `button` unset; the caller
// must then drop the event.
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

struct KeyCode {
    SDL_Keycode sym;
    Key key;
};

// The main row's digits and the keypad's alike, whatever Num Lock says of the keypad.
constexpr KeyCode kKeys[] = {
    {SDLK_1, Key::Digit1},       {SDLK_2, Key::Digit2},    {SDLK_3, Key::Digit3},
    {SDLK_4, Key::Digit4},       {SDLK_5, Key::Digit5},    {SDLK_6, Key::Digit6},
    {SDLK_7, Key::Digit7},       {SDLK_8, Key::Digit8},    {SDLK_9, Key::Digit9},
    {SDLK_0, Key::Digit0},       {SDLK_KP_1, Key::Digit1}, {SDLK_KP_2, Key::Digit2},
    {SDLK_KP_3, Key::Digit3},    {SDLK_KP_4, Key::Digit4}, {SDLK_KP_5, Key::Digit5},
    {SDLK_KP_6, Key::Digit6},    {SDLK_KP_7, Key::Digit7}, {SDLK_KP_8, Key::Digit8},
    {SDLK_KP_9, Key::Digit9},    {SDLK_KP_0, Key::Digit0}, {SDLK_RETURN, Key::Enter},
    {SDLK_KP_ENTER, Key::Enter}, {SDLK_SPACE, Key::Space}, {SDLK_ESCAPE, Key::Escape},
};

// Leaves `key` unset when it returns false, so it may be read only after true.
bool toKey(SDL_Keycode sym, Key& key) {
    for (const KeyCode& k : kKeys) {
        if (k.sym != sym) continue;
        key = k.key;
        return true;
    }
    return false;
}

}  // namespace

// The timer is a deadline in the message loop, on the UI thread: no second thread posts ticks,
// and there is nothing to stop or wait out at shutdown.
void startTimer() {
    state.nextTick = SDL_GetTicks() + kTimerInterval;
}

int untilNextTick() {
    // The unsigned difference read as signed survives the wrap of SDL's 32-bit millisecond
    // counter: with the deadline at 20 and the clock 10 ms before the wrap, it gives 30. A
    // deadline 10 ms past gives -10, returned as 0.
    const Sint32 left = static_cast<Sint32>(state.nextTick - SDL_GetTicks());
    return left > 0 ? left : 0;
}

void tickIfDue() {
    if (untilNextTick() > 0) return;
    // Counted from now and not from the missed deadline, so a tick 120 ms late runs the handler
    // once, not three times. It is set before the handler runs, whose own time therefore counts:
    // after a 20 ms handler, 30 ms are left.
    state.nextTick = SDL_GetTicks() + kTimerInterval;
    if (state.timer != nullptr) state.timer();
}

bool openWindow(const char* caption, int x, int y, int width, int height, Uint32 flags, int minor,
                const char* contextName, std::string& error) {
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    window = SDL_CreateWindow(caption, x, y, width, height, SDL_WINDOW_OPENGL | flags);
    if (window == nullptr) {
        error = std::string("Cannot create the window: ") + SDL_GetError();
        return false;
    }
    context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        // SDL's reason is copied before the window is destroyed, since a later SDL call may
        // replace it.
        error = std::string("Cannot create the ") + contextName + " context: " + SDL_GetError();
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    return true;
}

// The context goes before the window it draws into. Both pointers are cleared, so later calls such
// as `clientWidth` or `swapBuffers` find no window.
void closeWindow() {
    if (context != nullptr) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window != nullptr) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_Quit();
}

void paintNow() {
    makeOpenGLPanelCurrent();
    if (state.paint != nullptr) state.paint();
}

void dispatch(const SDL_Event& e) {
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
            if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT) != 0) {
                // Leaving here keeps Alt+F4 from the key handler.
                quitRequested = true;
                break;
            }
            // A held key repeats nothing: one press, one answer. With Ctrl, Alt or the
            // system key held, a key is a shortcut of someone else's.
            if (e.key.repeat == 0 && (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
                Key key;
                if (state.keyDown != nullptr && toKey(e.key.keysym.sym, key)) state.keyDown(key);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton button;
            if (!toButton(e.button.button, button)) break;
            MouseButtonHandler h = e.type == SDL_MOUSEBUTTONDOWN ? state.mouseDown : state.mouseUp;
            // The release comes first, at the place where the finger lifted, so the program
            // handles the click before the pointer moves away.
            if (h != nullptr) h(button, currentShift(), e.button.x, e.button.y);
            // A finger that has lifted hovers nothing.
            if (e.type == SDL_MOUSEBUTTONUP && e.button.which == SDL_TOUCH_MOUSEID &&
                state.mouseMove != nullptr)
                state.mouseMove(currentShift(), kFarOff, kFarOff);
            break;
        }
        case SDL_MOUSEMOTION:
            if (state.mouseMove != nullptr) state.mouseMove(currentShift(), e.motion.x, e.motion.y);
            break;
        default:
            break;
    }
}

}  // namespace sdl

// ---- What both backends do alike ----

int clientWidth() {
    // Without a window the size stays 0.
    int w = 0, h = 0;
    if (sdl::window != nullptr) SDL_GetWindowSize(sdl::window, &w, &h);
    return w;
}

int clientHeight() {
    int w = 0, h = 0;
    if (sdl::window != nullptr) SDL_GetWindowSize(sdl::window, &w, &h);
    return h;
}

// Paints before it returns, rather than queuing an exposure for the loop.
void repaint() {
    sdl::paintNow();
}

// The window stays open until the loop has ended and `destroyMainWindow` is called.
void close() {
    sdl::quitRequested = true;
}

bool makeOpenGLPanelCurrent() {
    if (sdl::window == nullptr || sdl::context == nullptr) return false;
    if (SDL_GL_MakeCurrent(sdl::window, sdl::context) != 0) {
        std::fprintf(stderr, "Cannot make the OpenGL context current: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void swapBuffers() {
    if (sdl::window == nullptr) return;
    SDL_GL_SwapWindow(sdl::window);
    // The hook may clear itself while it runs, as the browser's does after the first frame.
    if (sdl::state.presented != nullptr) sdl::state.presented();
}

// A new handler replaces the one before it; null turns the call off, as each use tests for it.
void setPaintHandler(PaintHandler handler) {
    sdl::state.paint = handler;
}
void setMouseDownHandler(MouseButtonHandler handler) {
    sdl::state.mouseDown = handler;
}
void setMouseUpHandler(MouseButtonHandler handler) {
    sdl::state.mouseUp = handler;
}
void setMouseMoveHandler(MouseMoveHandler handler) {
    sdl::state.mouseMove = handler;
}
void setTimerHandler(TimerHandler handler) {
    sdl::state.timer = handler;
}
void setKeyDownHandler(KeyHandler handler) {
    sdl::state.keyDown = handler;
}
// `dispatch` never calls this one: the browser's message loop does, when the page's orientation
// changes.
void setTurnHandler(TurnHandler handler) {
    sdl::state.turn = handler;
}

}  // namespace platform
