// How the program's process behaves, set first thing at its start: on the desktop, SIGTERM and
// SIGINT end it at once whatever it is doing (a message box waiting for its OK included), and
// a child a library forks (SDL's X11 message box) does not outlive it. In a browser there is
// nothing to set.
#pragma once

namespace platform {

void prepareProcess();

}  // namespace platform
