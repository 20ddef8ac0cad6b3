/*
 * Runs the real program on a private copy of the fixture and drives it without an event loop. The
 * constructor prepares the folder before start(), so the program finds the changed files; the
 * helpers then call the timer and mouse handlers directly and watch the global repaintCountdown
 * and QuizState. Colours are read in two steps: drawForReading makes the frame, readPixel samples
 * it.
 */
#include "tests/app/app_session.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/flow.h"
#include "app/platform.h"
#include "app/scene.h"
#include "base/cp1251.h"
#include "data/config.h"
#include "widgets/tree.h"

namespace fs = std::filesystem;

std::string shown(const wText* widget) {
    return widget->text != nullptr ? std::string(widget->text) : std::string();
}

::testing::AssertionResult colourNear(Rgb got, Rgb want, int tolerance) {
    // The tolerance holds for each channel separately: with 12, a red of 240 against 255 fails
    // however well the others match.
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << got.r << ", " << got.g << ", " << got.b << "), wanted about (" << want.r
           << ", " << want.g << ", " << want.b << ")";
}

AppSession::AppSession(const SessionOptions& options) : ProgramRun("cq-app-test") {
    const fs::path& folder = dir();
    fs::copy(CQ_APP_FIXTURE_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder / "make_font.py");
    // copy_file throws when the target exists, so the fixture folder must not bring a font.bmp of
    // its own.
    fs::copy_file(CQ_APP_FIXTURE_FONT, folder / "intf_gfx" / "font.bmp");
    const fs::path config = folder / "config" / "config.txt";
    if (options.replaceConfig) cqtest::writeBytes(config, w1251(options.config));
    // The leading newline keeps the first added entry off the fixture's last line, should that
    // line have no line end.
    if (!options.configExtra.empty())
        cqtest::appendBytes(config, std::string("\n").append(w1251(options.configExtra)) + "\n");
    // Removed first, so that a file can give way to a folder of that name.
    for (const std::string& path : options.remove) fs::remove(folder / path);
    // Written last, so an entry for config/config.txt overrides both the replaced and the extended
    // configuration.
    for (const auto& [path, text] : options.files) cqtest::writeBytes(folder / path, w1251(text));

    start();
    if (started() && !options.skipFirstPaint) firstPaint();
}

void AppSession::firstPaint() {
    platform::repaint();
}

void AppSession::tick(int count) {
    for (int i = 0; i < count; ++i) TimerTimer();
}

void AppSession::settle(int limit) {
    for (int i = 0; i < limit; ++i) {
        // Tested before each tick, so a quiz already at rest gets none; with a limit of 50, rest
        // must come within 49 ticks.
        if (repaintCountdown == 0 && QuizState.requested == QuizState.current) return;
        TimerTimer();
    }
    ADD_FAILURE() << "the quiz did not come to rest";
}

void AppSession::spendRepaints() {
    const int32_t current = QuizState.current;
    // The bound stops a countdown that never falls from hanging the test; the check after the loop
    // then reports it.
    for (int i = 0; i < 50 && repaintCountdown > 0; ++i) {
        TimerTimer();
        EXPECT_EQ(QuizState.current, current) << "a transition ran while repaints were pending";
    }
    EXPECT_EQ(repaintCountdown, 0);
}

void AppSession::clickCanvas(int32_t cx, int32_t cy) {
    const int x = pixelX(cx);
    const int y = pixelY(cy);
    platform::ShiftState none;
    TForm1::FormMouseMove(none, x, y);
    TForm1::FormMouseDown(platform::MouseButton::Left, none, x, y);
    TForm1::FormMouseUp(platform::MouseButton::Left, none, x, y);
}

void AppSession::click(const wText* widget) {
    EXPECT_TRUE(widget->visible) << "clicking a hidden widget";
    EXPECT_GT(widget->text_height, 0);
    // Four units in from the left edge and halfway down the text: y 100 with a height of 30 gives
    // 115.
    clickCanvas(widget->x + 4, widget->y + widget->text_height / 2);
}

namespace {
constexpr float kReadScale = 0.75f;
}

void AppSession::drawForReading() {
    platform::makeOpenGLPanelCurrent();
    glViewport(0, 0, static_cast<GLsizei>(settings.window_width * kReadScale),
               static_cast<GLsizei>(settings.window_height * kReadScale));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Top is 0 and bottom the window height, so y grows downwards as on the canvas.
    glOrtho(0, settings.window_width, settings.window_height, 0, -100, 100);
    WidgetEvent draw;
    draw.kind = EVENT_DRAW;
    basement->HandleEvent(draw);
    glFinish();
}

Rgb AppSession::readPixel(int32_t cx, int32_t cy) const {
    unsigned char rgba[4] = {};
    // GL counts rows from the bottom, so y is flipped within the scaled height. For a window
    // height of 600 that height is 450, and canvas y 100 becomes 449 - 75 = 374. The added half
    // aims at the middle of the canvas unit.
    const int height = static_cast<int>(settings.window_height * kReadScale);
    const int x = static_cast<int>((cx + 0.5f) * kReadScale);
    const int y = height - 1 - static_cast<int>((cy + 0.5f) * kReadScale);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}
