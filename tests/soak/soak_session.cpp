/*
 * Builds the content folder first and only then starts the program and paints once, so each change
 * asked for in the options is on disk before start(). Afterwards the methods turn positions into
 * pixels with pixelX and pixelY and call the form's handlers directly, without going through an
 * event queue.
 */
#include "tests/soak/soak_session.h"

#include <gtest/gtest.h>

#include "app/flow.h"
#include "app/platform.h"
#include "app/scene.h"
#include "data/config.h"
#include "widgets/tree.h"

namespace fs = std::filesystem;

fs::path contentDir() {
    return fs::path(CQ_SOURCE_DIR) / "content";
}

namespace {

platform::MouseButton buttonOf(int button) {
    return button == 1   ? platform::MouseButton::Right
           : button == 2 ? platform::MouseButton::Middle
                         : platform::MouseButton::Left;
}

}  // namespace

SoakSession::SoakSession(const SoakOptions& options) : ProgramRun("cq-soak") {
    const fs::path& folder = dir();
    fs::copy(contentDir(), folder, fs::copy_options::recursive);
    const fs::path config = folder / "config" / "config.txt";
    // The variant replaces the file before the extra entries are appended; the other way round,
    // the overwrite would discard them.
    if (!options.variant.empty())
        fs::copy_file(folder / "config" / "variants" / (options.variant + ".txt"), config,
                      fs::copy_options::overwrite_existing);
    // The leading newline keeps the first extra entry off the last line of a file that does not
    // end with one.
    if (!options.configExtra.empty())
        cqtest::appendBytes(config, "\n" + options.configExtra + "\n");
    // When a path appears in several options, copies overwrite files and remove comes last.
    for (const auto& [path, bytes] : options.files) cqtest::writeBytes(folder / path, bytes);
    for (const auto& [path, from] : options.copies)
        fs::copy_file(from, folder / path, fs::copy_options::overwrite_existing);
    for (const std::string& path : options.remove) fs::remove(folder / path);

    start();
    if (started()) platform::repaint();  // the first paint builds the scene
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

// For a widget at x 10, y 100 with text height 10, the point is (12, 105).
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
