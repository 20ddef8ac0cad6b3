// Answer recording and the four scoring variants.
#pragma once

#include <cstdint>

#include "data/questions.h"

struct ScoreResult {
    int32_t bestIndex = 0;
    int32_t bestPercent = 0;
    int32_t secondIndex = 0;
    int32_t secondPercent = 0;
    int32_t accuracy = 0;
    friend bool operator==(const ScoreResult&, const ScoreResult&) = default;
};

extern int32_t chosenAnswer[MAX_QUESTIONS];

void resetAnswerState();
void recordAnswer(int32_t row, int32_t answerIndex);
void accumulateUserValues();
int32_t scoreCloseness(int32_t c);
int32_t scoreWeighted(int32_t c);
int32_t scoreTarget(int32_t c);
ScoreResult rankCreaturesDirect();
ScoreResult computeResult();
// The places behind a result. The result alone cannot tell a second place whose share rounds
// down to 0 percent at index 0 from no second place at all; the places can.
struct Placing {
    ScoreResult result;
    int32_t best = -1;    // creature index, -1 when nobody is identified
    int32_t second = -1;  // creature index, -1 when there is no second place
};
// computeResult with its places.
Placing computePlacing();
// The scores the ranking compares, on the profile that the last accumulateUserValues built:
// each creature's raw score less the mean of the positive raw scores over all creatures (kolm
// subtracts nothing). Writes one score per creature in use and returns their number.
int32_t adjustedScores(int64_t* out);
// Places adjusted scores: the higher first, an equal score never displaces an earlier creature,
// only scores above 0 count.
Placing placeScores(const int64_t* scores, int32_t count);
// The raw score of creature c in the selected variant (before any average is subtracted), on
// the profile that the last accumulateUserValues built.
int32_t rawScore(int32_t c);
