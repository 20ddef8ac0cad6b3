// Every buffer swap of a benchmarked program under Wine, on standard error: a line
//   swap <number from 1> <r> <g> <b>
// (the centre pixel of the presented frame) written and flushed as the swap returns. Wine
// passes a Windows program's standard error through to the harness, which notes when each line
// arrives; the program's clock is not needed.
#include <SDL2/SDL.h>

#include <cstdio>

#include "widgets/gl.h"

extern "C" void __real_SDL_GL_SwapWindow(SDL_Window* window);

extern "C" void __wrap_SDL_GL_SwapWindow(SDL_Window* window) {
    static int swaps = 0;
    unsigned char centre[4] = {};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glReadBuffer(GL_BACK);
    glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    __real_SDL_GL_SwapWindow(window);
    std::fprintf(stderr, "swap %d %d %d %d\n", ++swaps, centre[0], centre[1], centre[2]);
    std::fflush(stderr);
}
