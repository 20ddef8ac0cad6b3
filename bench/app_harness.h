// The program inside a bench process: a private copy of the shipped content as the working
// directory, the real main form with its window and GL context, and helpers that point at
// widgets in window pixels. Run under an X server (Xvfb) so the window covers a real screen.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/form.h"
#include "tests/support/temp_dir.h"
#include "widgets/text.h"

namespace bench {

class AppRun {
  public:
    // Copies `content` into a temporary folder, enters it and creates the main form (hidden,
    // data loaded); then shows it maximised as the program's entry does.
    explicit AppRun(const std::filesystem::path& content);
    ~AppRun();
    AppRun(const AppRun&) = delete;
    AppRun& operator=(const AppRun&) = delete;

    bool ok() const { return form_ != nullptr && form_->created; }

    // Window pixel whose canvas coordinate is the given one, under the current scales.
    static int pixelX(int32_t cx);
    static int pixelY(int32_t cy);
    // A window pixel inside the widget's box.
    static void pointAt(const wText* widget, int& x, int& y);

  private:
    cqtest::TempDir dir_{"cq-bench-app"};
    std::filesystem::path previousDir_;
    TForm1* form_ = nullptr;
};

// The program's window (its context is current on this thread).
SDL_Window* programWindow();

// Waits until the X server has handled everything sent so far (glFinish only waits for the
// renderer; the presented image travels to the server after that).
void syncWithServer();

// Writes the back buffer as a binary PPM (for looking at what was measured).
void saveBackBuffer(SDL_Window* window, const std::string& path);

}  // namespace bench
