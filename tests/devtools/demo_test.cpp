// The demo under a real X server: its window must cover the screen without a window manager,
// show the caption bar, the text and the picture screen, react to the pointer through the
// timer's repaints, and end on Alt+F4.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xserver.h"

namespace fs = std::filesystem;
using cqtest::readLine;
using cqtest::spawn;
using cqtest::waitFor;
using cqtest::Xvfb;

namespace {

constexpr int kScreenW = 1024, kScreenH = 768;
constexpr float kCanvasW = 640, kCanvasH = 352;

struct Rgb {
    int r, g, b;
};

class DemoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(xvfb.start(kScreenW, kScreenH)) << "Xvfb gave no display number";
        display = xvfb.displayVariable();
    }
    void TearDown() override {
        if (demo > 0 && waitFor(demo, 0) == -1) {
            kill(demo, SIGKILL);
            waitpid(demo, nullptr, 0);
        }
        xvfb.stop();
    }
    int run(const std::vector<std::string>& args) {
        pid_t pid = spawn(args, {display});
        if (pid <= 0) return -1;
        return waitFor(pid, 20000);
    }
    // The whole screen as RGB bytes; also kept as a PNG beside the test for a look.
    // Screenshots until `drawn` holds for one: a busy machine draws later. After a minute, which
    // only a hang waits for, the last one.
    template <typename Pred>
    std::vector<uint8_t> screenshotOnce(const std::string& png_name, Pred drawn) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            std::vector<uint8_t> shot = screenshot(png_name);
            if (drawn(shot) || std::chrono::steady_clock::now() > end) return shot;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    std::vector<uint8_t> screenshot(const std::string& png_name) {
        const fs::path raw = dir / "shot.rgb";
        EXPECT_EQ(
            0, run({"/usr/bin/import", "-window", "root", "-depth", "8", "rgb:" + raw.string()}));
        std::ifstream in(raw, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        run({"/usr/bin/convert", "-size", "1024x768", "-depth", "8", "rgb:" + raw.string(),
             png_name});
        return bytes;
    }
    static int sx(float canvas_x) {
        return static_cast<int>((canvas_x + 0.5f) * kScreenW / kCanvasW);
    }
    static int sy(float canvas_y) {
        return static_cast<int>((canvas_y + 0.5f) * kScreenH / kCanvasH);
    }
    static Rgb at(const std::vector<uint8_t>& shot, int x, int y) {
        const uint8_t* p = &shot[(static_cast<size_t>(y) * kScreenW + x) * 3];
        return {p[0], p[1], p[2]};
    }
    static Rgb atCanvas(const std::vector<uint8_t>& shot, float cx, float cy) {
        return at(shot, sx(cx), sy(cy));
    }
    template <class Pred>
    static int count(const std::vector<uint8_t>& shot, int x0, int y0, int x1, int y1, Pred pred) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pred(at(shot, x, y)) ? 1 : 0;
        return n;
    }
    static bool near(Rgb c, Rgb e, int tol) {
        return std::abs(c.r - e.r) <= tol && std::abs(c.g - e.g) <= tol &&
               std::abs(c.b - e.b) <= tol;
    }
    static std::string str(Rgb c) {
        return std::string("(") + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " +
               std::to_string(c.b) + ")";
    }

    Xvfb xvfb;
    pid_t demo = -1;
    std::string display;
    const cqtest::TempDir temp{"cq-demo-test"};
    const fs::path dir = temp.root();
};

bool green(Rgb c) {
    return c.g > 180 && c.r < 90 && c.b < 90;
}
bool red(Rgb c) {
    return c.r > 180 && c.g < 90 && c.b < 90;
}

TEST_F(DemoTest, DrawsTheWidgetsOverTheScreenFollowsThePointerAndEndsOnAltF4) {
    int out[2];
    ASSERT_EQ(0, pipe(out));
    demo = spawn({WIDGET_DEMO}, {display}, out[1]);
    close(out[1]);
    ASSERT_GT(demo, 0);
    EXPECT_EQ("ready", readLine(out[0], 60000));
    close(out[0]);

    // The text widget: green glyphs with one red word, once it is drawn.
    const int tx0 = sx(330), ty0 = sy(48), tx1 = sx(630), ty1 = sy(90);
    const auto shot = screenshotOnce("widget-demo-shot.png", [&](const std::vector<uint8_t>& s) {
        return count(s, tx0, ty0, tx1, ty1, green) > 500 && count(s, tx0, ty0, tx1, ty1, red) > 20;
    });
    ASSERT_EQ(static_cast<size_t>(kScreenW * kScreenH * 3), shot.size());
    // Caption bar (grey) across the top, message in green.
    const Rgb bar = atCanvas(shot, 600, 16);
    EXPECT_TRUE(near(bar, {70, 70, 70}, 12)) << str(bar);
    EXPECT_GT(count(shot, sx(32), sy(6), sx(200), sy(30), green), 100);
    // The background gradient, the frame and the picture's checker squares.
    const Rgb background = atCanvas(shot, 500, 300);
    EXPECT_TRUE(background.b > background.r + 60 && background.b > background.g + 40)
        << str(background);
    EXPECT_TRUE(near(atCanvas(shot, 32, 150), {230, 140, 20}, 25)) << str(atCanvas(shot, 32, 150));
    EXPECT_TRUE(near(atCanvas(shot, 60, 100), {40, 60, 210}, 25)) << str(atCanvas(shot, 60, 100));
    EXPECT_TRUE(near(atCanvas(shot, 130, 100), {240, 240, 240}, 20))
        << str(atCanvas(shot, 130, 100));
    // The borderless window reaches the right and bottom edges of the screen.
    EXPECT_TRUE(
        near(at(shot, kScreenW - 4, 400), atCanvas(shot, 637, 400.0f * kCanvasH / kScreenH), 12));
    EXPECT_FALSE(near(at(shot, kScreenW - 4, kScreenH - 4), {0, 0, 0}, 4));
    const int greens = count(shot, tx0, ty0, tx1, ty1, green);
    EXPECT_GT(greens, 500);
    EXPECT_GT(count(shot, tx0, ty0, tx1, ty1, red), 20);

    // Under the pointer the text turns red on the next timer tick.
    EXPECT_EQ(
        0, run({"/usr/bin/xdotool", "mousemove", std::to_string(sx(400)), std::to_string(sy(55))}));
    const auto hovered = screenshotOnce("widget-demo-hover.png", [&](const std::vector<uint8_t>& s) {
        return count(s, tx0, ty0, tx1, ty1, green) < greens / 20;
    });
    ASSERT_EQ(shot.size(), hovered.size());
    EXPECT_LT(count(hovered, tx0, ty0, tx1, ty1, green), greens / 20);
    EXPECT_GT(count(hovered, tx0, ty0, tx1, ty1, red), greens / 2);

    EXPECT_EQ(0, run({"/usr/bin/xdotool", "key", "alt+F4"}));
    EXPECT_EQ(0, waitFor(demo, 60000)) << "Alt+F4 ends the program with status 0";
}

}  // namespace
