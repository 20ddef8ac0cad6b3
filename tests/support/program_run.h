// The program inside the test process: its real main form, started in a private folder as the
// program starts in its working folder, and what the run leaves in the program's globals put
// back at the end, so that the next session in the process starts clean. The app and soak
// sessions build on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

class TForm1;

namespace cqtest {

class ProgramRun {
  public:
    // An empty private folder; fill it through dir() before start().
    explicit ProgramRun(const std::string& prefix) : folder_(prefix) {}
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    const std::filesystem::path& dir() const { return folder_.root(); }
    bool started() const;

    // The window pixel that input routing turns into canvas coordinate cx (cy) under the
    // current scales, for clicks on canvas coordinates.
    int pixelX(int32_t cx) const;
    int pixelY(int32_t cy) const;

  protected:
    // Enters the folder, resets settings and styles and creates the main form, maximized; a
    // test failure when the window cannot be created.
    void start();

  private:
    TempDir folder_;
    std::filesystem::path previousDir_;
    TForm1* form_ = nullptr;
};

}  // namespace cqtest
