// The desktop program's process on Windows. Ending it from outside (TerminateProcess, the task
// manager) ends it at once whatever it is doing, a message box included, and SDL shows its
// message box in the program's own process: there is no signal to handle and no child to tie.
#include <SDL2/SDL.h>

#include "app/process.h"

namespace platform {

void prepareProcess() {
    // Before SDL starts: Ctrl+C in a console the program was started from ends it, as on Linux,
    // rather than becoming a quit request.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

}  // namespace platform
