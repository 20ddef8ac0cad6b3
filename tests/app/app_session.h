// One run of the program inside the test process: a copy of the test questionnaire in a
// private folder (optionally changed), the real main form with its SDL window and GL context
// (SDL_VIDEODRIVER=offscreen), the first paint, and helpers that click widgets through the
// form's mouse handlers and turn the 50 ms timer by hand.
//
// The scene is built once per process, as in the program: use one session per test (ctest
// runs every test in a process of its own).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/form.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "widgets/text.h"

struct SessionOptions {
    // Appended to the fixture's config.txt (later entries win). UTF-8.
    std::string configExtra;
    // When set, replaces config.txt entirely. UTF-8.
    bool replaceConfig = false;
    std::string config;
    // Files to write (relative path with slashes -> UTF-8 text, stored as Windows-1251).
    std::map<std::string, std::string> files;
    // Files to delete from the copy (before the files above are written).
    std::vector<std::string> remove;
    // Stop before the first paint.
    bool skipFirstPaint = false;

    SessionOptions& addConfig(const std::string& text) {
        configExtra += text + "\n";
        return *this;
    }
    SessionOptions& replaceConfigWith(const std::string& text) {
        replaceConfig = true;
        config = text;
        return *this;
    }
    SessionOptions& write(const std::string& path, const std::string& text) {
        files[path] = text;
        return *this;
    }
    SessionOptions& drop(const std::string& path) {
        remove.push_back(path);
        return *this;
    }
    SessionOptions& beforeFirstPaint() {
        skipFirstPaint = true;
        return *this;
    }
};

struct Rgb {
    int r, g, b;
};

// Each channel within `tolerance` of the wanted colour (JPEG and filtering blur a little).
::testing::AssertionResult colourNear(Rgb got, Rgb want, int tolerance = 12);

class AppSession : public cqtest::ProgramRun {
  public:
    explicit AppSession(const SessionOptions& options = {});

    void firstPaint();
    // One timer tick.
    void tick(int count = 1);
    // Ticks until no repaint is pending and no transition is requested (at most `limit`).
    void settle(int limit = 50);
    // Ticks while repaints are pending; a requested transition waits meanwhile.
    void spendRepaints();

    // Move, left press and left release at a canvas point, through the form's handlers.
    void clickCanvas(int32_t cx, int32_t cy);
    // The same on a point inside the widget's box.
    void click(const wText* widget);

    // Draws one frame without presenting it, one canvas unit to 0.75 pixel into the lower left
    // corner of the window (the offscreen driver keeps its first surface size), and readPixel
    // then reads the colour at a canvas point of that frame.
    void drawForReading();
    Rgb readPixel(int32_t cx, int32_t cy) const;
};

using cqtest::w1251;
// The text a widget shows, as a string (empty for null).
std::string shown(const wText* widget);
