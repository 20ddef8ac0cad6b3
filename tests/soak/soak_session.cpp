#include "tests/soak/soak_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "app/flow.h"
#include "app/platform.h"
#include "app/scene.h"
#include "data/config.h"
#include "tests/app/canvas_pixels.h"
#include "widgets/tree.h"

namespace fs = std::filesystem;

fs::path contentDir() {
    return fs::path(CQ_SOURCE_DIR) / "content";
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

namespace {

void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

platform::MouseButton buttonOf(int button) {
    return button == 1   ? platform::MouseButton::Right
           : button == 2 ? platform::MouseButton::Middle
                         : platform::MouseButton::Left;
}

}  // namespace

SoakSession::SoakSession(const SoakOptions& options) {
    char pattern[] = "/tmp/cq-soak-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder";
        return;
    }
    dir_ = made;
    fs::copy(contentDir(), dir_, fs::copy_options::recursive);
    const fs::path config = dir_ / "config" / "config.txt";
    if (!options.variant.empty())
        fs::copy_file(dir_ / "config" / "variants" / (options.variant + ".txt"), config,
                      fs::copy_options::overwrite_existing);
    if (!options.configExtra.empty())
        writeBytes(config, readBytes(config) + "\n" + options.configExtra + "\n");
    for (const auto& [path, bytes] : options.files) writeBytes(dir_ / path, bytes);
    for (const auto& [path, from] : options.copies)
        fs::copy_file(from, dir_ / path, fs::copy_options::overwrite_existing);
    for (const std::string& path : options.remove) fs::remove(dir_ / path);

    previousDir_ = fs::current_path();
    fs::current_path(dir_);
    resetSettingsAndStyles();
    form_ = new TForm1();
    if (!form_->created) {
        ADD_FAILURE() << "the main window could not be created";
        return;
    }
    Form1 = form_;
    platform::showMaximized();
    platform::repaint();  // the first paint builds the scene
}

SoakSession::~SoakSession() {
    delete form_;
    Form1 = nullptr;
    sceneReady = 0;
    sceneFailed = false;
    QuizState = QuizStateData{};
    repaintCountdown = 0;
    pointerX = pointerY = 0;
    if (!previousDir_.empty()) fs::current_path(previousDir_);
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

int SoakSession::pixelX(int32_t cx) const {
    return pixelForCanvas(cx, scaleX);
}

int SoakSession::pixelY(int32_t cy) const {
    return pixelForCanvas(cy, scaleY);
}

void SoakSession::move(int32_t cx, int32_t cy) {
    TForm1::FormMouseMove(platform::ShiftState{}, pixelX(cx), pixelY(cy));
}

void SoakSession::press(int32_t cx, int32_t cy, int button) {
    TForm1::FormMouseDown(buttonOf(button), platform::ShiftState{}, pixelX(cx), pixelY(cy));
}

void SoakSession::release(int32_t cx, int32_t cy, int button) {
    TForm1::FormMouseUp(buttonOf(button), platform::ShiftState{}, pixelX(cx), pixelY(cy));
}

void SoakSession::click(const wText* widget) {
    const int32_t cx = widget->x + 2;
    const int32_t cy = widget->y + widget->text_height / 2;
    move(cx, cy);
    press(cx, cy);
    release(cx, cy);
}

void SoakSession::tick(int count) {
    for (int i = 0; i < count; ++i) TimerTimer();
}

void SoakSession::paint() {
    platform::repaint();
}
