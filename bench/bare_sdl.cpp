// The floor: the least an SDL2 program does to show the same kind of window as creaquiz. It
// starts SDL's video and timer, asks for the same double-buffered OpenGL 2.1 context, creates
// the window hidden, shows it borderless over the usable area of the screen, presents one
// cleared frame on exposure, and then waits for events with the same 50 ms timer (a tick is
// posted as a user event, at most one waiting) until it is asked to quit (SIGTERM or SIGINT
// arrive as SDL_QUIT).
#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <atomic>
#include <cstdio>

namespace {

constexpr Uint32 kTimerInterval = 50;  // ms

Uint32 tickEvent = 0;
std::atomic<bool> tickPending{false};
unsigned long ticks = 0;

Uint32 onTimer(Uint32 interval, void*) {
    if (!tickPending.exchange(true)) {
        SDL_Event e;
        SDL_zero(e);
        e.type = tickEvent;
        if (SDL_PushEvent(&e) != 1) tickPending = false;
    }
    return interval;
}

SDL_Rect usableBounds(SDL_Window* window) {
    SDL_Rect r{0, 0, 640, 480};
    int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0) display = 0;
    if (SDL_GetDisplayUsableBounds(display, &r) != 0) SDL_GetDisplayBounds(display, &r);
    return r;
}

void presentCleared(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
    SDL_GL_SwapWindow(window);
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "Cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    const SDL_Rect start = usableBounds(nullptr);
    SDL_Window* window =
        SDL_CreateWindow("bare", start.x, start.y, start.w / 2, start.h / 2,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        std::fprintf(stderr, "Cannot create the window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        std::fprintf(stderr, "Cannot create the OpenGL context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    tickEvent = SDL_RegisterEvents(1);
    const SDL_TimerID timer = SDL_AddTimer(kTimerInterval, onTimer, nullptr);

    const SDL_Rect r = usableBounds(window);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, r.x, r.y);
    SDL_SetWindowSize(window, r.w, r.h);
    SDL_ShowWindow(window);

    bool quit = false;
    SDL_Event e;
    while (!quit && SDL_WaitEvent(&e) != 0) {
        if (e.type == tickEvent) {
            tickPending = false;
            ++ticks;
        } else if (e.type == SDL_QUIT) {
            quit = true;
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            presentCleared(window);
        }
    }
    SDL_RemoveTimer(timer);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::fprintf(stderr, "bare: %lu ticks\n", ticks);
    return 0;
}
