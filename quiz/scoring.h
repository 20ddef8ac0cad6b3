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
ScoreResult rankCreatures();
ScoreResult rankCreaturesDirect();
ScoreResult computeResult();
// The raw score of creature c in the selected variant (before any average is subtracted), on
// the profile that the last accumulateUserValues built.
int32_t rawScore(int32_t c);
