// X protocol errors that must not end the program.
#pragma once

namespace platform {

// SDL wakes a waiting event loop by sending a message to the window over a second X
// connection. When the window is destroyed in the meantime, the server rejects that message
// with BadWindow, and Xlib's default handler would end the process on the way out. Installs
// (once, before SDL opens its connections, so SDL chains to it and puts it back on shutdown)
// a handler that ignores exactly that error and passes every other one to the handler that
// was there before. Harmless where there is no X server.
void tolerateMessagesToGoneWindows();

}  // namespace platform
