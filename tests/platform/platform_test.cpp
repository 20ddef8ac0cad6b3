// The window layer under SDL's offscreen driver: sizes, the borderless switch, the timer,
// synchronous repaint, event routing and the message box fallback.
#include "app/platform.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One record per mouse handler call. The handlers append in the order the loop delivers events, so
// a test can queue its input, run the loop to its end, and then check content and order together.
// A move has no button and keeps -1 there.
struct Seen {
    std::string what;
    int button = -1;
    bool shift = false, alt = false, ctrl = false;
    int x = 0, y = 0;
};
// The handlers know nothing of the running test, so they report through these globals. SetUp
// clears them, or one test would count what another saw.
std::vector<Seen> seen;
int paints = 0;
int ticks = 0;
bool contextCurrentInPaint = false;

void onPaint() {
    ++paints;
    // Sampled inside the callback, because a check after the repaint would not show what was
    // current while painting.
    contextCurrentInPaint = SDL_GL_GetCurrentContext() != nullptr;
}
void onDown(platform::MouseButton b, platform::ShiftState s, int x, int y) {
    seen.push_back({"down", static_cast<int>(b), s.shift, s.alt, s.ctrl, x, y});
}
void onUp(platform::MouseButton b, platform::ShiftState s, int x, int y) {
    seen.push_back({"up", static_cast<int>(b), s.shift, s.alt, s.ctrl, x, y});
}
void onMove(platform::ShiftState s, int x, int y) {
    seen.push_back({"move", -1, s.shift, s.alt, s.ctrl, x, y});
}

class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the window is created, since SDL reads the variable when its video part
        // starts. The 1 overwrites a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        seen.clear();
        paints = ticks = 0;
        contextCurrentInPaint = false;
        // If this fails, googletest skips the test body but still calls TearDown, so
        // destroyMainWindow also runs when no window was made.
        ASSERT_TRUE(platform::createMainWindow("Form1"));
        platform::setPaintHandler(onPaint);
        platform::setMouseDownHandler(onDown);
        platform::setMouseUpHandler(onUp);
        platform::setMouseMoveHandler(onMove);
        platform::setTimerHandler(nullptr);
    }
    void TearDown() override { platform::destroyMainWindow(); }

    // SDL_PushEvent takes a non-const pointer, hence the copy. It returns 1 when the event is
    // queued, 0 when it is filtered out and a negative number on failure. A failed ASSERT here
    // leaves only this helper, not the calling test.
    static void push(const SDL_Event& e) {
        SDL_Event copy = e;
        ASSERT_EQ(1, SDL_PushEvent(&copy));
    }
    // The state field stays zero, which is SDL_RELEASED, even for a press: only the type tells
    // down from up.
    static void pushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    // Queued last, this lets the loop handle everything before it and then return. Tests without a
    // closing timer need it.
    static void pushQuit() {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_QUIT;
        push(e);
    }
};

TEST_F(PlatformTest, MaximisedWindowSwitchesToBorderlessOverTheUsableArea) {
    platform::showMaximized();
    SDL_Rect usable;
    ASSERT_EQ(0, SDL_GetDisplayUsableBounds(0, &usable));
    // Read before coverScreen, so that the same numbers can be compared with the borderless
    // window's client and form sizes.
    const int h = platform::formHeight(), w = platform::formWidth();
    EXPECT_EQ(usable.h, h);
    EXPECT_EQ(usable.w, w);
    platform::coverScreen();
    EXPECT_EQ(w, platform::clientWidth());
    EXPECT_EQ(h, platform::clientHeight());
    EXPECT_EQ(w, platform::formWidth()) << "no frame once borderless";
    EXPECT_EQ(h, platform::formHeight());
    EXPECT_EQ(nullptr, platform::page()) << "a desktop window is no page";
    EXPECT_EQ(platform::Orientation::Landscape, platform::orientation());
}

TEST_F(PlatformTest, RepaintPaintsAtOnceWithTheContextCurrent) {
    // Releases the context first. Otherwise one still current from creating the window could hide
    // a repaint that fails to make it current.
    SDL_GL_MakeCurrent(nullptr, nullptr);
    platform::repaint();
    EXPECT_EQ(1, paints);
    EXPECT_TRUE(contextCurrentInPaint);
    EXPECT_TRUE(platform::makeOpenGLPanelCurrent());
    // Without a current context glGetString has no version to return, so this tests the context in
    // use and not just the returned flag.
    EXPECT_NE(nullptr, glGetString(GL_VERSION));
}

void closeOnThirdTick() {
    // Closes on exactly the third tick; a later one would still be counted and fail the check for
    // 3.
    if (++ticks == 3) platform::close();
}

// Runs the loop until closeOnThirdTick ends it: the ticks come no faster than the timer's
// 50 ms, so two intervals pass at least. Ticks that never come end the loop through a quit after
// a minute, which only a hang waits for; how soon they come is for the benchmarks.
void expectThreeTicksAtTheTimersPace() {
    // SDL runs this callback on a thread of its own, so it only queues a quit, which SDL allows
    // from any thread.
    const SDL_TimerID hang = SDL_AddTimer(
        60000,
        [](Uint32, void*) -> Uint32 {
            SDL_Event quit;
            SDL_zero(quit);
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            // Returning 0 keeps the timer from repeating.
            return 0;
        },
        nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, platform::runMessageLoop());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    // Removed so that its quit cannot turn up in the queue of a later test.
    SDL_RemoveTimer(hang);
    EXPECT_EQ(3, ticks) << "the ticks stopped coming";
    // Two intervals make 100 ms. The bound leaves 5 ms of slack, of which the cast can take almost
    // one, as it cuts 99.9 down to 99.
    EXPECT_GE(ms, 95);
    std::printf("three ticks in %lld ms\n", static_cast<long long>(ms));
}

TEST_F(PlatformTest, TimerTicksEvery50MsUntilClose) {
    platform::setTimerHandler(closeOnThirdTick);
    expectThreeTicksAtTheTimersPace();
}

// The pointer keeps moving: there is always another event waiting, and the ticks still come.
void moveAgain(platform::ShiftState, int x, int y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x + 1;
    e.motion.y = y;
    // Each handled motion queues one more, so the queue neither runs dry nor grows.
    SDL_PushEvent(&e);
}

TEST_F(PlatformTest, TimerKeepsTickingThroughAStreamOfEvents) {
    platform::setTimerHandler(closeOnThirdTick);
    platform::setMouseMoveHandler(moveAgain);
    // Starts the chain: without a first motion the handler would never be called.
    moveAgain({}, 0, 0);
    expectThreeTicksAtTheTimersPace();
}

TEST_F(PlatformTest, MouseEventsCarryButtonModifiersAndClientPixels) {
    // SDL's mouse events carry no modifiers, so they are set in SDL's global keyboard state and
    // must stay there until the loop has run. One left and one right key check that either side
    // counts.
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_RCTRL));
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 641, 3);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 20);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1);  // not a button of the program
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 5, 6);
    SDL_Event motion;
    SDL_zero(motion);
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 7;
    motion.motion.y = 8;
    motion.motion.state = SDL_BUTTON_LMASK;
    push(motion);
    pushQuit();
    platform::runMessageLoop();
    SDL_SetModState(KMOD_NONE);

    const int left = static_cast<int>(platform::MouseButton::Left);
    const int right = static_cast<int>(platform::MouseButton::Right);
    const int middle = static_cast<int>(platform::MouseButton::Middle);
    // Five mouse events went in and the X1 press is dropped, which leaves four. The ASSERT also
    // guards the indexing below.
    ASSERT_EQ(4u, seen.size());
    EXPECT_EQ("down", seen[0].what);
    EXPECT_EQ(left, seen[0].button);
    EXPECT_EQ(641, seen[0].x);
    EXPECT_EQ(3, seen[0].y);
    EXPECT_TRUE(seen[0].shift && seen[0].ctrl && !seen[0].alt);
    EXPECT_EQ("up", seen[1].what);
    EXPECT_EQ(right, seen[1].button);
    EXPECT_EQ("up", seen[2].what);
    EXPECT_EQ(middle, seen[2].button);
    EXPECT_EQ("move", seen[3].what);
    EXPECT_EQ(7, seen[3].x);
    EXPECT_EQ(8, seen[3].y);
}

TEST_F(PlatformTest, ExposureRaisesAPaint) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    push(e);
    pushQuit();
    platform::runMessageLoop();
    EXPECT_EQ(1, paints);
}

// Each of these ends the loop like Close, before the events queued after it.
struct CloseCase {
    const char* name;
    // Captureless lambdas convert to this plain pointer, and the event is built only when the test
    // runs.
    SDL_Event (*make)();
};

class CloseTest : public PlatformTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, EndsTheLoop) {
    push(GetParam().make());
    // A press behind the closing event: if the loop read on, onDown would record it. No quit
    // follows, so the loop's return is itself due to the case under test.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    EXPECT_EQ(0, platform::runMessageLoop());
    EXPECT_TRUE(seen.empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(CloseCase{"WindowManagerQuit",
                                                     [] {
                                                         SDL_Event e;
                                                         SDL_zero(e);
                                                         e.type = SDL_QUIT;
                                                         return e;
                                                     }},
                                           CloseCase{"WindowClose",
                                                     [] {
                                                         SDL_Event e;
                                                         SDL_zero(e);
                                                         e.type = SDL_WINDOWEVENT;
                                                         e.window.event = SDL_WINDOWEVENT_CLOSE;
                                                         return e;
                                                     }},
                                           CloseCase{"AltF4",
                                                     [] {
                                                         SDL_Event e;
                                                         SDL_zero(e);
                                                         e.type = SDL_KEYDOWN;
                                                         e.key.keysym.sym = SDLK_F4;
                                                         // Only the left Alt bit is set, so a comparison with
                                                         // the whole KMOD_ALT mask would not match; any one
                                                         // of its bits has to be enough.
                                                         e.key.keysym.mod = KMOD_LALT;
                                                         return e;
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, F4WithoutAltDoesNotClose) {
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F4;
    push(e);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    pushQuit();
    platform::runMessageLoop();
    // The press queued after F4 was delivered, which shows that the loop went on to the quit.
    EXPECT_EQ(1u, seen.size());
}

// The offscreen driver can show no box: the message still reaches standard error. (The box
// itself is seen in the end-to-end run "missing".)
TEST_F(PlatformTest, MessageGoesToStandardErrorWhereNoBoxCanBeShown) {
    ::testing::internal::CaptureStderr();
    // The text comes first and the title second, while the line on standard error puts the title
    // in front.
    platform::showMessageBox("Resource loading problem", "Error");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ("Error: Resource loading problem\n", err);
}

}  // namespace
