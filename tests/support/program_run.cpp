/*
 * Runs the main form inside the test process, then puts the working folder and the globals back on
 * destruction. Clicks on canvas coordinates go through pixelForCanvas, which searches for a window
 * pixel.
 */
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/flow.h"
#include "app/form.h"
#include "app/platform.h"
#include "app/scene.h"
#include "data/config.h"
#include "widgets/tree.h"

namespace fs = std::filesystem;

namespace cqtest {

void ProgramRun::start() {
    previousDir_ = fs::current_path();
    fs::current_path(dir());
    resetSettingsAndStyles();
    form_ = new TForm1();
    if (!form_->created) {
        ADD_FAILURE() << "the main window could not be created";
        return;
    }
    platform::showMaximized();
}

bool ProgramRun::started() const {
    return form_ != nullptr && form_->created;
}

namespace {

// The inverse of pixelsToCanvas.
int pixelForCanvas(int32_t canvas, float scale) {
    // The division gives a first guess, for example 51 for canvas 101 at scale 2; the loops settle
    // it by pixelsToCanvas itself. When no pixel maps exactly, the result maps below canvas.
    int p = static_cast<int>(std::ceil(canvas / scale));
    while (pixelsToCanvas(p, scale) < canvas) ++p;
    while (pixelsToCanvas(p, scale) > canvas) --p;
    return p;
}

}  // namespace

int ProgramRun::pixelX(int32_t cx) const {
    return pixelForCanvas(cx, scaleX);
}

int ProgramRun::pixelY(int32_t cy) const {
    return pixelForCanvas(cy, scaleY);
}

ProgramRun::~ProgramRun() {
    delete form_;
    sceneReady = 0;
    sceneFailed = false;
    QuizState = QuizStateData{};
    repaintCountdown = 0;
    pointerX = pointerY = 0;
    // Left before folder_ is destroyed, which follows this body and deletes that folder.
    if (!previousDir_.empty()) fs::current_path(previousDir_);
}

}  // namespace cqtest
