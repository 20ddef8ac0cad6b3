// Click to photon, counted in timer ticks. The program runs its real message loop with its
// real 50 ms timer; this bench only stands between the loop and TimerTimer to count ticks,
// and between the program and the buffer swap to see each presented frame. On every screen
// it moves the pointer onto the button to press (and waits until the hover has been shown),
// then injects the press and release as SDL events, which the loop delivers like any other.
// It counts the ticks from the click until the frame that shows the click's effect is
// presented, and compares that with the count the quiz flow prescribes: one tick for each
// repaint already pending when the click lands, plus the transition's tick and its repaint's
// tick when the click requested another screen.
//
//   click-photon CONTENT
//
// Prints one JSON object per click, then a summary line.
#include <SDL2/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/platform.h"
#include "app/scene.h"
#include "bench/app_harness.h"
#include "bench/swap_probe.h"
#include "data/questions.h"
#include "widgets/tree.h"

namespace {

constexpr int kGiveUpTicks = 40;

enum class Phase { waitRest, hovering, clicked, done };

struct Click {
    std::string name;
    const wText* widget = nullptr;
    int32_t fromState = 0;
    bool endsReview = false;  // the review's last page button
};

Phase phase = Phase::waitRest;
int tickNo = 0;
int quietTicks = 0;
Click pending;
int clickTick = 0;
bool firstTickAfterClick = false;
int expectedTicks = 0;
int firstChangeTicks = 0;
uint64_t referenceFrame = 0;

uint64_t lastFrame = 0;
int32_t lastFrameState = 0;
bool restarted = false;

int clicks = 0, onTime = 0, late = 0;

void onSwap(SDL_Window* window) {
    lastFrame = probe::backBufferChecksum(window);
    lastFrameState = QuizState.current;
}

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    const Uint32 windowId = SDL_GetWindowID(bench::programWindow());
    if (type == SDL_MOUSEMOTION) {
        e.motion.type = type;
        e.motion.windowID = windowId;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.type = type;
        e.button.windowID = windowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

bool atRest() {
    return repaintCountdown == 0 && QuizState.requested == QuizState.current;
}

// What to press on the screen shown now; false when the walk is over.
bool nextClick(Click& c) {
    const int32_t state = QuizState.current;
    c = Click{};
    c.fromState = state;
    if (state == STATE_INTRO && !restarted) {
        c.name = "start";
        c.widget = startButton;
    } else if (state >= 0 && !restarted) {
        c.name = state == QuestionTable.count - 1 ? "last_answer" : "answer";
        c.widget = answerButtons[0];
    } else if (state == STATE_REVIEW) {
        c.endsReview = startButton->click_arg == 1;
        c.name = c.endsReview ? "review_last_page" : "review_page";
        c.widget = startButton;
    } else if (state == STATE_RESULT && !restarted) {
        c.name = "restart";
        c.widget = startButton;
        restarted = true;
    } else {
        return false;
    }
    return c.widget->visible;
}

// Whether the frame just presented shows what the click asked for.
bool arrived(const Click& c) {
    if (lastFrame == referenceFrame) return false;
    if (c.name == "review_page") return lastFrameState == STATE_REVIEW;
    if (c.endsReview) return lastFrameState == STATE_RESULT;
    return lastFrameState != c.fromState;
}

void report(int ticks) {
    ++clicks;
    if (ticks == expectedTicks) ++onTime;
    if (ticks > expectedTicks || ticks < 0) ++late;
    std::printf(
        "{\"click\": \"%s\", \"from_state\": %d, \"ticks\": %d, \"expected\": %d, "
        "\"first_changed_frame\": %d}\n",
        pending.name.c_str(), pending.fromState, ticks, expectedTicks, firstChangeTicks);
    std::fflush(stdout);
}

void tick() {
    ++tickNo;
    switch (phase) {
        case Phase::waitRest: {
            TimerTimer();
            if (sceneReady == 0) return;
            quietTicks = atRest() ? quietTicks + 1 : 0;
            if (quietTicks < 2) return;
            if (!nextClick(pending)) {
                phase = Phase::done;
                platform::close();
                return;
            }
            int x, y;
            bench::AppRun::pointAt(pending.widget, x, y);
            pushMouse(SDL_MOUSEMOTION, x, y);
            quietTicks = 0;
            phase = Phase::hovering;
            return;
        }
        case Phase::hovering: {
            TimerTimer();
            quietTicks = atRest() ? quietTicks + 1 : 0;
            if (quietTicks < 2) return;
            int x, y;
            bench::AppRun::pointAt(pending.widget, x, y);
            referenceFrame = lastFrame;
            pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
            pushMouse(SDL_MOUSEBUTTONUP, x, y);
            clickTick = tickNo;
            firstTickAfterClick = true;
            firstChangeTicks = 0;
            phase = Phase::clicked;
            return;
        }
        case Phase::clicked: {
            if (firstTickAfterClick) {
                // The handlers have run: what the flow now has to do decides the count.
                const bool transition = QuizState.requested != QuizState.current;
                expectedTicks = repaintCountdown + (transition ? 2 : 0);
                firstTickAfterClick = false;
            }
            const int swapsBefore = probe::swapCount;
            TimerTimer();
            const int ticks = tickNo - clickTick;
            if (probe::swapCount != swapsBefore && lastFrame != referenceFrame &&
                firstChangeTicks == 0)
                firstChangeTicks = ticks;
            if (probe::swapCount != swapsBefore && arrived(pending)) {
                report(ticks);
                quietTicks = 0;
                phase = Phase::waitRest;
            } else if (ticks >= kGiveUpTicks) {
                report(-1);
                quietTicks = 0;
                phase = Phase::waitRest;
            }
            return;
        }
        case Phase::done:
            return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: click-photon CONTENT\n");
        return 2;
    }
    probe::beforeSwap = onSwap;
    bench::AppRun app(argv[1]);
    if (!app.ok()) return 1;
    platform::setTimerHandler(tick);
    platform::runMessageLoop();
    std::printf(
        "{\"summary\": true, \"clicks\": %d, \"as_prescribed\": %d, \"later_than_prescribed\": %d, "
        "\"ticks\": %d}\n",
        clicks, onTime, late, tickNo);
    return clicks > 0 && late == 0 ? 0 : 1;
}
