// What the two window backends share: both run on SDL2, on the desktop over X11 and in the
// browser over a canvas. The handlers the program sets, the 50 ms timer as a deadline kept by
// the message loop, and the turning of SDL's events into calls of those handlers.
#pragma once

#include <SDL2/SDL.h>

#include <string>

#include "app/platform.h"

namespace platform::sdl {

constexpr Uint32 kTimerInterval = 50;  // ms

// What both backends keep: the window and its context, whether the loop is to end, when the
// timer ticks next, and the program's handlers.
struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool quitRequested = false;
    Uint32 nextTick = 0;
    PaintHandler paint = nullptr;
    MouseButtonHandler mouseDown = nullptr;
    MouseButtonHandler mouseUp = nullptr;
    MouseMoveHandler mouseMove = nullptr;
    TimerHandler timer = nullptr;
    KeyHandler keyDown = nullptr;
    TurnHandler turn = nullptr;
    // Called after each frame is handed to the screen.
    void (*presented)() = nullptr;
};
extern State state;
// The window, the context and the loop's end, as the backends name them.
inline SDL_Window*& window = state.window;
inline SDL_GLContext& context = state.context;
inline bool& quitRequested = state.quitRequested;

// Starts the timer's first interval now.
void startTimer();
// Milliseconds until the next tick is due; 0 when it is due now.
int untilNextTick();
// Calls the timer handler when its time has come. Like a window-system timer it never
// catches up: after a long handler or a busy spell the next tick is a whole interval away.
void tickIfDue();

// Creates the window with a double-buffered context of the fixed pipeline (version 2.`minor`,
// 16-bit depth) and makes the context current. On failure nothing is left open but SDL's
// video, and `error` says what failed, SDL's reason after it.
bool openWindow(const char* caption, int x, int y, int width, int height, Uint32 flags, int minor,
                const char* contextName, std::string& error);

// Deletes the context, destroys the window and shuts SDL down.
void closeWindow();

// Makes the context current and calls the paint handler.
void paintNow();

// Hands one event to the handler it is for; an exposure becomes a paint.
void dispatch(const SDL_Event& e);

}  // namespace platform::sdl
