// The frame both frame benchmarks compare the program's frames with: the background quad
// alone, through the same projection, flush and swap as the program's own frames.
#pragma once

#include "app/form.h"
#include "app/platform.h"
#include "app/scene.h"
#include "data/config.h"
#include "widgets/basement.h"
#include "widgets/gl.h"

namespace bench {

inline void drawBackgroundOnly() {
    platform::makeOpenGLPanelCurrent();
    glViewport(0, 0, platform::clientWidth(), platform::clientHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, settings.window_width, settings.window_height, 0, -100, 100);
    basement->Draw();
    glFlush();
    platform::swapBuffers();
}

}  // namespace bench
