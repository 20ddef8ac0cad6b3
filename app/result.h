// The verdict: the best and the second creature with percentages, degree phrases,
// descriptions and pictures, or the fixed text for a user no creature resembles.
#pragma once

#include <cstdint>

#include "quiz/scoring.h"

// The result screen for a verdict of the scoring: the headline with the accuracy, the best
// creature's caption, description and picture with its percentage, and the second's when there
// is one; or the fixed text and picture for a user nobody resembles. The start button says
// "again" (its click is the flow's to bind).
void composeResult(ScoreResult r);

constexpr int DEGREE_PHRASES = 10;
// The phrase for a percentage: index (percent + 5) / 10, kept within the table (95 to 100 per
// cent take the strongest phrase).
const char* degreePhrase(int32_t percent);

// What the result screen shows; each buffer lives as long as the widget shows it.
extern char headlineText[256];
extern char bestCaptionText[256];
extern char secondCaptionText[256];
extern char bestPercentText[16];
extern char secondPercentText[16];
// The verdict in a line, "<best creature>, <percent>%"; empty when nobody is identified.
extern char resultSummaryText[288];
