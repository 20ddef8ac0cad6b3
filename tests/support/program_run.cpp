#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include "app/form.h"
#include "app/platform.h"
#include "app/scene.h"
#include "data/config.h"
#include "quiz/flow.h"
#include "widgets/tree.h"

namespace fs = std::filesystem;

namespace cqtest {

void ProgramRun::start() {
    previousDir_ = fs::current_path();
    fs::current_path(folder());
    resetSettingsAndStyles();
    form_ = new TForm1();
    if (!form_->created) {
        ADD_FAILURE() << "the main window could not be created";
        return;
    }
    Form1 = form_;
    platform::showMaximized();
}

bool ProgramRun::started() const {
    return form_ != nullptr && form_->created;
}

ProgramRun::~ProgramRun() {
    delete form_;
    Form1 = nullptr;
    sceneReady = 0;
    sceneFailed = false;
    QuizState = QuizStateData{};
    repaintCountdown = 0;
    pointerX = pointerY = 0;
    if (!previousDir_.empty()) fs::current_path(previousDir_);
}

}  // namespace cqtest
