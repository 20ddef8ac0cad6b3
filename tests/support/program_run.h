// The program inside the test process: its real main form, started in a private folder as the
// program starts in its working folder, and what the run leaves in the program's globals put
// back at the end, so that the next session in the process starts clean.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

class TForm1;

namespace cqtest {

class ProgramRun {
  public:
    // An empty private folder; fill it through folder() before start().
    explicit ProgramRun(const std::string& prefix) : folder_(prefix) {}
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    const std::filesystem::path& folder() const { return folder_.root(); }
    // Enters the folder, resets settings and styles and creates the main form, maximized; a
    // test failure when the window cannot be created.
    void start();
    bool started() const;

  private:
    TempDir folder_;
    std::filesystem::path previousDir_;
    TForm1* form_ = nullptr;
};

}  // namespace cqtest
