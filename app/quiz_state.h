// Where the questionnaire stands: the screen shown, the one to show next, and the one the
// credits return to. The flow changes it; everything else only reads it.
#pragma once

#include <cstdint>

// Question rows are 0 .. QuestionTable.count - 1; the screens without a question are negative.
constexpr int32_t STATE_RESULT = -1;
constexpr int32_t STATE_INTRO = -2;
constexpr int32_t STATE_CREDITS = -3;
constexpr int32_t STATE_REVIEW = -4;

struct QuizStateData {
    int32_t current = STATE_INTRO;     // what the screen shows
    int32_t requested = STATE_INTRO;   // what it shows next
    int32_t savedState = STATE_INTRO;  // where closing the credits returns; negative: no question
    bool timerBusy = false;
};
extern QuizStateData QuizState;
