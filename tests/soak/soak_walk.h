// A random walk through the real program: clicks, presses, moves, timer ticks and paints, over
// many runs of the questionnaire (credits opened and closed anywhere, review pages, restarts),
// with the rules of the quiz flow checked after every single step:
// - `current`, `requested` and `savedState` hold valid states;
// - the widgets shown are those of the screen `current` names (the table of screens);
// - the question screen shows its own row's question, number and answers, and the review the
//   answer chosen for each question it lists;
// - every text a widget points at can be read (under AddressSanitizer a freed text stops the
//   test at once), and frames are drawn from them all along;
// - the same answers compose the same result, however often the result is entered.
// A broken rule is a gtest failure naming the step; the walk stops there.
#pragma once

#include <cstdint>

#include "tests/soak/soak_session.h"

struct SoakCounts {
    int steps = 0;
    int transitions = 0;
    int results = 0;
    int recomposed = 0;  // result entered again for answers already seen
    int creditsOpened = 0;
    int reviewPages = 0;
    int questionsShown = 0;
};

SoakCounts soakWalk(SoakSession& session, uint32_t seed, int steps);
