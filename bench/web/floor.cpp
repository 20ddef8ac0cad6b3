// The page's floor: the least an emscripten SDL2 program does to show a frame in the same
// canvas as creaquiz. It starts SDL's video, asks for the same WebGL context through the same
// fixed-pipeline emulation, clears one frame and hands it to the browser; then it idles on the
// same 50 ms deadline until the page goes away. Its window is as large, in device pixels, as the
// canvas's box on the page (bench.html sizes it as creaquiz's page would on that screen).
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cmath>
#include <cstdio>

// clang-format off
EM_JS(double, canvasDevicePixels, (int height), {
    const r = Module.canvas.getBoundingClientRect();
    return (height ? r.height : r.width) * (window.devicePixelRatio || 1);
});
// clang-format on

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    const int width = static_cast<int>(std::lround(canvasDevicePixels(0)));
    const int height = static_cast<int>(std::lround(canvasDevicePixels(1)));
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, width, height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0.2f, 0.6f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e) != 0) {
        }
        emscripten_sleep(50);
    }
}
