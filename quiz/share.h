// A result as a short text that can travel in a link: the position of the chosen answer in
// every question row, in row order, separated by commas ("3,2,0,1"). The positions are those
// `creaquiz-tool score` takes, so a shared result can be checked from the command line.
#pragma once

#include <string>

// The positions of the answers chosen in this run; empty when some row has no answer of this
// run on record (a run still in progress, or a row without answers).
std::string sharedPositions();

// Reads positions written by sharedPositions and, when every row gets exactly one position
// inside its answers, records them as this run's answers (after resetting the answer state).
// Anything else (a count that does not match the rows, a number out of range, a stray
// character, an over-long text) leaves the answer state as it was and returns false.
bool recordSharedPositions(const char* text);
