/*
 * Runs the real main form inside a bench process, with a copy of the content as the current
 * folder, and offers helpers for aiming at widgets, waiting for the X server and saving a frame.
 * The pixel helpers use the current scales, so their results hold only until the scales change.
 */
#include "bench/app_harness.h"

#include <GL/gl.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "app/platform.h"
#include "app/scene.h"
#include "bench/limit_set.h"
#include "data/config.h"

namespace fs = std::filesystem;

namespace bench {

AppRun::AppRun(const fs::path& content) {
    fs::copy(content, dir_.root(), fs::copy_options::recursive);
    previousDir_ = fs::current_path();
    // Entered before the form is created, so that relative paths resolve inside the copy.
    fs::current_path(dir_.root());
    form_ = new TForm1();
    if (!form_->created) return;
    platform::showMaximized();
}

AppRun::~AppRun() {
    // The form goes while the copy is still the current folder; dir_ is destroyed after this body,
    // once the process has left it.
    delete form_;
    if (!previousDir_.empty()) fs::current_path(previousDir_);
}

int AppRun::pixelX(int32_t cx) {
    // Only a first guess, as rounding may put it a pixel off; the loops step until pixelsToCanvas
    // agrees.
    int x = static_cast<int>(std::ceil(cx / scaleX));
    while (pixelsToCanvas(x, scaleX) < cx) ++x;
    while (pixelsToCanvas(x, scaleX) > cx) --x;
    return x;
}

int AppRun::pixelY(int32_t cy) {
    int y = static_cast<int>(std::ceil(cy / scaleY));
    while (pixelsToCanvas(y, scaleY) < cy) ++y;
    while (pixelsToCanvas(y, scaleY) > cy) --y;
    return y;
}

void AppRun::pointAt(const wText* widget, int& x, int& y) {
    x = pixelX(widget->x + 4);
    y = pixelY(widget->y + widget->text_height / 2);
}

SDL_Window* programWindow() {
    return SDL_GL_GetCurrentWindow();
}

void syncWithServer() {
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the structure, so it must be set first.
    SDL_VERSION(&info.version);
    SDL_Window* window = programWindow();
    if (window != nullptr && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        XSync(info.info.x11.display, False);
}

void saveBackBuffer(SDL_Window* window, const std::string& path) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    // Rows are packed without padding, as the buffer has exactly w * 3 bytes for each.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return;
    std::fprintf(out, "P6\n%d %d\n255\n", w, h);
    // OpenGL returns the bottom row first, while a PPM starts at the top.
    for (int row = h - 1; row >= 0; --row)
        std::fwrite(rgb.data() + static_cast<size_t>(row) * w * 3, 1, static_cast<size_t>(w) * 3,
                    out);
    std::fclose(out);
}

}  // namespace bench
