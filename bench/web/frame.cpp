// Frame time of the page's busiest screen, the result with both creatures, against frames of
// the background alone, in the browser (SwiftShader in headless Chromium). The program runs
// as on the page; the answers come in the address (#positions), and once the result shows,
// frames of the whole scene and of the background quad are drawn alternately. Each is timed
// from its start until WebGL has finished it (a one-pixel read waits for that). The figures
// go to Module.cqBenchResult as JSON for bench/web_bench.js.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/flow.h"
#include "app/form.h"
#include "app/platform.h"
#include "app/scene.h"
#include "bench/background_frame.h"
#include "data/config.h"
#include "widgets/basement.h"
#include "widgets/gl.h"

namespace {

void finish() {
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

double timeFrame(bool backgroundOnly) {
    const double start = emscripten_get_now();
    if (backgroundOnly)
        bench::drawBackgroundOnly();
    else
        drawFrame();
    finish();
    return emscripten_get_now() - start;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main() {
    TForm1 form;
    if (!form.created) return 1;
    platform::showMaximized();
    platform::repaint();  // the first paint builds the scene and takes the answers
    for (int i = 0; i < 100 && QuizState.requested != QuizState.current; ++i) {
        TimerTimer();
        emscripten_sleep(1);
    }
    if (QuizState.current != STATE_RESULT) {
        EM_ASM({ Module.cqBenchResult = JSON.stringify({error : "no result on screen"}); });
        return 1;
    }
    for (int i = 0; i < 5; ++i) {
        timeFrame(true);
        timeFrame(false);
    }
    std::vector<double> whole, background;
    for (int i = 0; i < 60; ++i) {
        background.push_back(timeFrame(true));
        whole.push_back(timeFrame(false));
        if (i % 10 == 9) emscripten_sleep(0);  // let the page breathe
    }
    char json[256];
    std::snprintf(json, sizeof json,
                  "{\"frames\": 60, \"frame_ms\": %.3f, \"background_ms\": %.3f, \"width\": %d, "
                  "\"height\": %d}",
                  median(whole), median(background), platform::clientWidth(),
                  platform::clientHeight());
    EM_ASM({ Module.cqBenchResult = UTF8ToString($0); }, json);
    return 0;
}
