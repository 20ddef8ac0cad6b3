// Kept apart from platform.cpp: the X headers define macros (None, Bool, Status) that clash
// with ordinary names.
#include "app/backends/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace platform {
namespace {

XErrorHandler previous = nullptr;

int onXError(Display* display, XErrorEvent* error) {
    // A message to a window that no longer exists has nobody to reach: nothing is lost.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous != nullptr ? previous(display, error) : 0;
}

}  // namespace

void tolerateMessagesToGoneWindows() {
    if (previous != nullptr) return;
    previous = XSetErrorHandler(onXError);
}

}  // namespace platform
