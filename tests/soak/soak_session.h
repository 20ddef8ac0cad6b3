// The real program inside the test process: a private copy of the shipped content (optionally
// changed), the real main form with its SDL window and Mesa GL context on SDL's offscreen
// driver, and the first paint. Input goes through the form's own mouse handlers and the quiz
// moves on through its own timer handler, called by hand.
//
// The scene is built once per process, as in the program, so each test makes one session
// (ctest runs every test case in a process of its own).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/form.h"
#include "tests/support/files.h"
#include "tests/support/program_run.h"
#include "widgets/text.h"

struct SoakOptions {
    // Replaces config/config.txt with this file of content/config/variants/, when set.
    std::string variant;
    // Appended to the configuration (later entries win); Windows-1251 or ASCII.
    std::string configExtra;
    // Files to put into the copy: relative path with slashes -> bytes.
    std::map<std::string, std::string> files;
    // Files to copy into the copy: relative path -> file on disk.
    std::map<std::string, std::filesystem::path> copies;
    // Files to delete from the copy: relative paths.
    std::vector<std::string> remove;
};

class SoakSession : public cqtest::ProgramRun {
  public:
    explicit SoakSession(const SoakOptions& options = {});

    void move(int32_t cx, int32_t cy);
    void press(int32_t cx, int32_t cy, int button = 0);  // 0 left, 1 right, 2 middle
    void release(int32_t cx, int32_t cy, int button = 0);
    // Move, left press and left release on a point inside the widget's box.
    void click(const wText* widget);
    void tick(int count = 1);
    void paint();
};

// The shipped content folder.
std::filesystem::path contentDir();
using cqtest::readBytes;
