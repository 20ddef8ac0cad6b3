// The questionnaire's state machine over the screens intro, question rows, answer review,
// result and credits. Click handlers only record what happened and set `requested`; the 50 ms
// timer then repaints or performs the transition. The credits handlers transition at once.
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

// The question number shown under the question ("Вопрос №3\n").
extern char questionNumberText[128];

void TimerTimer();
void performTransition();
// Lays out again what the screen shows, after the layout changed (the page turned): the same
// question with the answers given so far, the same review page, the same result, the credits
// as they were. A click still waiting for the timer keeps waiting.
void reshowCurrentScreen();

// Answers that came with a shared result (see quiz/share.h): when they fit the questionnaire,
// records them and requests the result, which the next tick shows. Anything else is ignored.
void requestSharedResult(const char* positions);

void onExit(int32_t arg);
void onStart(int32_t arg);
void onAnswer(int32_t answerIndex);
void onCreditsOpen(int32_t arg);
void onCreditsClose(int32_t arg);

// Picture shown on screen A outside the result.
inline constexpr const char* kTerminalPicture = "intf_gfx\\terminal.jpg";
