// A look at every presented frame, linked into bench builds only. The bench targets link with
// -Wl,--wrap=SDL_GL_SwapWindow, so every buffer swap of the program passes through here: the
// finished back buffer can be inspected just before it is presented, and the moment the swap
// returns is written down. The program's own sources are unchanged.
//
// When file descriptor 3 is open (a harness gave it), one line per swap is written to it:
//   swap <number from 1> <CLOCK_MONOTONIC ns after the swap returned> <r> <g> <b>
// with the colour of the centre pixel of the presented frame.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace probe {

// Called with the finished back buffer, before it is presented (context current).
using BeforeSwap = void (*)(SDL_Window* window);
extern BeforeSwap beforeSwap;

// Swaps so far.
extern int swapCount;

// CLOCK_MONOTONIC in nanoseconds.
int64_t nowNs();

// FNV-1a over the RGBA pixels of the current back buffer (the whole drawable).
uint64_t backBufferChecksum(SDL_Window* window);

}  // namespace probe
