// The desktop program's process: how it ends on a signal, and that no child of it outlives it.
#include <SDL2/SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "app/process.h"

namespace platform {
namespace {

pid_t programPid = 0;

// SIGTERM and SIGINT end the program at once, by that signal, whatever it is doing: also while
// a message box waits for its OK, where SDL retries its wait through every interruption, and
// where SDL's own handlers would only queue a quit that nobody reads until the box is gone.
extern "C" void endBySignal(int sig) {
    // The action is the default again (SA_RESETHAND); the signal, blocked while this handler
    // runs, takes effect as it returns.
    raise(sig);
}

// SDL shows its X11 message box in a child process it forks and waits for. A child of the
// program must not outlive it: it is killed when the program ends, however that happens.
extern "C" void tieChildToProgram() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != programPid) _exit(1);  // the program ended before the tie was made
}

}  // namespace

void prepareProcess() {
    if (programPid != 0) return;
    programPid = getpid();
    pthread_atfork(nullptr, nullptr, tieChildToProgram);
    struct sigaction action {};
    action.sa_handler = endBySignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Before SDL starts, which would install its own otherwise.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

}  // namespace platform
