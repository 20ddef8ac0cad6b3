// The floor: the least an SDL2 program does to show the same kind of window as creaquiz. It
// starts SDL's video, asks for the same double-buffered OpenGL 2.1 context, creates
// the window hidden, shows it borderless over the usable area of the screen, presents one
// cleared frame on exposure, and then waits for events with the same 50 ms timer (a deadline
// on the UI thread, checked after every wait) until it is asked to quit (SIGTERM or SIGINT
// arrive as SDL_QUIT).
//
//   bare-sdl            the floor: one cleared frame
//   bare-sdl textured   the least drawing of pictures and text: one picture-sized texture
//                       (1024x512) uploaded, and its first frame covers the window with it and
//                       blends a second quad over it, as the background and the glyphs are drawn

#include <GL/gl.h>
#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr Uint32 kTimerInterval = 50;  // ms

unsigned long ticks = 0;

SDL_Rect usableBounds(SDL_Window* window) {
    SDL_Rect r{0, 0, 640, 480};
    int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0) display = 0;
    if (SDL_GetDisplayUsableBounds(display, &r) != 0) SDL_GetDisplayBounds(display, &r);
    return r;
}

bool textured = false;
GLuint texture = 0;

void uploadTexture() {
    constexpr int kW = 1024, kH = 512;
    std::vector<unsigned char> rgb(kW * kH * 3);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            unsigned char* p = &rgb[(y * kW + x) * 3];
            p[0] = static_cast<unsigned char>(x / 4);
            p[1] = static_cast<unsigned char>(y / 2);
            p[2] = static_cast<unsigned char>((x + y) / 6);
        }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kW, kH, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
}

void quad(float x0, float y0, float x1, float y1) {
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y0);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y1);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y1);
    glEnd();
}

void present(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (textured) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 1, 1, 0, -1, 1);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glDisable(GL_BLEND);
        glColor4ub(255, 255, 255, 255);
        quad(0, 0, 1, 1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4ub(255, 200, 100, 128);
        quad(0.5f, 0.1f, 0.95f, 0.9f);
    }
    glFlush();
    SDL_GL_SwapWindow(window);
}

}  // namespace

int main(int argc, char** argv) {
    textured = argc > 1 && std::strcmp(argv[1], "textured") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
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
    if (textured) uploadTexture();
    Uint32 nextTick = SDL_GetTicks() + kTimerInterval;

    const SDL_Rect r = usableBounds(window);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, r.x, r.y);
    SDL_SetWindowSize(window, r.w, r.h);
    SDL_ShowWindow(window);

    bool quit = false;
    SDL_Event e;
    while (!quit) {
        const Sint32 left = static_cast<Sint32>(nextTick - SDL_GetTicks());
        if (SDL_WaitEventTimeout(&e, left > 0 ? left : 0) != 0) {
            if (e.type == SDL_QUIT) {
                quit = true;
            } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                present(window);
            }
        }
        if (static_cast<Sint32>(nextTick - SDL_GetTicks()) <= 0) {
            nextTick = SDL_GetTicks() + kTimerInterval;
            ++ticks;
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::fprintf(stderr, "bare: %lu ticks\n", ticks);
    return 0;
}
