// Where the start-up time goes: the program's start-up and first paint taken apart into the
// steps the paint handler runs, each timed (wall clock and CPU time of the whole process, all
// threads, so llvmpipe's workers count). Run under an X server, in the content folder's copy.
//
//   startup-phases CONTENT
#include <GL/gl.h>
#include <time.h>

#include <cstdio>

#include "app/flow.h"
#include "app/form.h"
#include "app/platform.h"
#include "app/scene.h"
#include "bench/app_harness.h"
#include "bench/swap_probe.h"

namespace {

int64_t cpuNs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

int64_t wall0 = 0, cpu0 = 0;

void phase(const char* name) {
    const int64_t wall = probe::nowNs(), cpu = cpuNs();
    std::printf("{\"phase\": \"%s\", \"wall_ms\": %.2f, \"cpu_ms\": %.2f, \"end_ns\": %lld}\n",
                name, (wall - wall0) / 1e6, (cpu - cpu0) / 1e6, static_cast<long long>(wall));
    wall0 = wall;
    cpu0 = cpu;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup-phases CONTENT\n");
        return 2;
    }
    wall0 = probe::nowNs();
    cpu0 = cpuNs();
    bench::AppRun app(argv[1]);  // copy of the content, window, context, data
    if (!app.ok()) return 1;
    phase("window, context and data");
    // The first paint, step by step as the paint handler runs it.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    platform::makeOpenGLPanelCurrent();
    switchToFullScreen();
    phase("full screen");
    if (createSceneObjects(platform::formWidth(), platform::formHeight()) >= 0) return 1;
    phase("scene objects");
    setInitialRenderState(platform::clientWidth(), platform::clientHeight());
    phase("initial render state");
    if (!loadSceneResources()) return 1;
    phase("font and pictures");
    setUpWidgets();
    bindButtons();
    phase("widgets");
    platform::swapBuffers();
    glFinish();
    phase("cleared frame presented");
    sceneReady = 1;
    performTransition();
    phase("intro transition");
    drawFrame();
    glFinish();
    phase("first drawn frame presented");
    drawFrame();
    glFinish();
    phase("second drawn frame presented");
    return 0;
}
