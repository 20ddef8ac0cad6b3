#include "bench/swap_probe.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

extern "C" void __real_SDL_GL_SwapWindow(SDL_Window* window);

namespace probe {

BeforeSwap beforeSwap = nullptr;
int swapCount = 0;

int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

uint64_t backBufferChecksum(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char byte : pixels) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

}  // namespace probe

namespace {

// Decided before main runs: later the program's own files (the X connection, for one) may
// take descriptor 3.
const bool logToFd3 = fcntl(3, F_GETFD) != -1;

}  // namespace

extern "C" void __wrap_SDL_GL_SwapWindow(SDL_Window* window) {
    unsigned char centre[4] = {};
    const bool log = logToFd3;
    if (log) {
        // One pixel: the frame is finished anyway before a swap, so this adds no wait.
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        glReadBuffer(GL_BACK);
        glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    }
    if (probe::beforeSwap != nullptr) probe::beforeSwap(window);
    __real_SDL_GL_SwapWindow(window);
    ++probe::swapCount;
    if (log) {
        char line[96];
        const int n =
            std::snprintf(line, sizeof line, "swap %d %lld %d %d %d\n", probe::swapCount,
                          static_cast<long long>(probe::nowNs()), centre[0], centre[1], centre[2]);
        if (write(3, line, static_cast<size_t>(n)) < 0) {
            // The harness went away; nothing to report to.
        }
    }
}
