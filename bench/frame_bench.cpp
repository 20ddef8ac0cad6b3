// Frame time of the busiest screens against the background alone, on Mesa's llvmpipe under an
// X server (run it on a 1920x1080 screen). The program is driven through its mouse handlers
// and its timer to every screen worth measuring: the intro, the first question, every page of
// the answer review (the answers chosen are the ones with the longest texts, so the pages are
// as full as the shipped questionnaire makes them) and the result. On each screen, frames of
// the whole scene and frames of only the background quad are drawn alternately; each is timed
// from the start of the frame until the renderer has finished and the X server has taken the
// image.
//
//   frame-bench CONTENT [FRAMES] [SHOTS_DIR]
//
// Prints one JSON object per screen.
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/platform.h"
#include "app/scene.h"
#include "bench/app_harness.h"
#include "bench/background_frame.h"
#include "bench/swap_probe.h"
#include "data/config.h"
#include "data/questions.h"
#include "widgets/tree.h"

namespace {

int frames = 40;
std::string shotsDir;
std::string shotName;  // set while the next swap should be saved

void saveShot(SDL_Window* window) {
    if (shotName.empty()) return;
    bench::saveBackBuffer(window, shotsDir + "/" + shotName + ".ppm");
    shotName.clear();
}

double timeFrame(bool backgroundOnly) {
    const int64_t start = probe::nowNs();
    if (backgroundOnly)
        bench::drawBackgroundOnly();
    else
        drawFrame();
    glFinish();
    bench::syncWithServer();
    return static_cast<double>(probe::nowNs() - start) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

int visibleTexts() {
    int n = 0;
    for (CSICTL_Base* w = basement->first_child; w != nullptr; w = w->next) {
        const auto* text = dynamic_cast<const wText*>(w);
        if (text != nullptr && text->visible && text->text != nullptr)
            n += static_cast<int>(std::strlen(text->text));
    }
    return n;
}

void measure(const std::string& screen) {
    for (int i = 0; i < 3; ++i) {
        timeFrame(true);
        timeFrame(false);
    }
    std::vector<double> whole, background;
    for (int i = 0; i < frames; ++i) {
        background.push_back(timeFrame(true));
        whole.push_back(timeFrame(false));
    }
    if (!shotsDir.empty()) {
        shotName = screen;
        drawFrame();
    }
    const double w = median(whole), b = median(background);
    std::printf(
        "{\"screen\": \"%s\", \"frames\": %d, \"frame_ms\": %.3f, \"background_ms\": %.3f, "
        "\"ratio\": %.3f, \"text_bytes\": %d, \"width\": %d, \"height\": %d}\n",
        screen.c_str(), frames, w, b, w / b, visibleTexts(), platform::clientWidth(),
        platform::clientHeight());
    std::fflush(stdout);
}

// Ticks until nothing is pending; mouse and timer events queued meanwhile are dropped, since
// this bench turns the timer by hand.
void settle() {
    for (int i = 0; i < 100; ++i) {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (repaintCountdown == 0 && QuizState.requested == QuizState.current) return;
        TimerTimer();
    }
    std::fprintf(stderr, "the quiz did not come to rest\n");
}

void click(const wText* widget) {
    int x = 0, y = 0;
    bench::AppRun::pointAt(widget, x, y);
    platform::ShiftState none;
    TForm1::FormMouseMove(none, x, y);
    TForm1::FormMouseDown(platform::MouseButton::Left, none, x, y);
    TForm1::FormMouseUp(platform::MouseButton::Left, none, x, y);
    settle();
}

// The answer button of the current row whose answer and comment are longest.
const wText* longestAnswer() {
    const QuestionRow& row = QuestionTable.rows[QuizState.current];
    int best = 0;
    size_t bestLength = 0;
    for (int k = 0; k < row.answerCount; ++k) {
        const option& a = answers[row.answerIndex[k]];
        const size_t length = std::strlen(a.text.get() ? a.text.get() : "") +
                              std::strlen(a.comment.get() ? a.comment.get() : "");
        if (length > bestLength) {
            bestLength = length;
            best = k;
        }
    }
    return answerButtons[best];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: frame-bench CONTENT [FRAMES] [SHOTS_DIR]\n");
        return 2;
    }
    if (argc > 2) frames = std::max(5, std::atoi(argv[2]));
    if (argc > 3) shotsDir = argv[3];
    probe::beforeSwap = saveShot;
    bench::AppRun app(argv[1]);
    if (!app.ok()) return 1;
    platform::repaint();  // the first paint builds the scene
    if (sceneReady == 0) return 1;
    settle();
    if (!settings.analyse_answers) std::fprintf(stderr, "note: the review is switched off\n");

    measure("intro");
    click(startButton);
    measure("question_1");
    while (QuizState.current >= 0) click(longestAnswer());
    for (int page = 1; QuizState.current == STATE_REVIEW && page <= 64; ++page) {
        measure("review_page_" + std::to_string(page));
        click(startButton);
    }
    if (QuizState.current != STATE_RESULT) {
        std::fprintf(stderr, "the result was not reached\n");
        return 1;
    }
    measure("result");
    return 0;
}
