// The questionnaire's state machine over the screens intro, question rows, answer review,
// result and credits. Click handlers only record what happened and set `requested`; the 50 ms
// timer then repaints or performs the transition, which lays out the screen (screens.h,
// result.h, review.h) and binds its buttons' clicks. The credits handlers transition at once.
// This is the one place that changes QuizState and binds clicks.
#pragma once

#include <cstdint>

#include "app/quiz_state.h"

void TimerTimer();
void performTransition();
// Lays out again what the screen shows, after the layout changed (the page turned): the same
// question with the answers given so far, the same review page, the same result, the credits
// as they were. A click still waiting for the timer keeps waiting.
void reshowCurrentScreen();

// Binds the clicks of the buttons the scene makes shown from the start: exit, start, credits.
void bindButtons();

// Answers that came with a shared result (see quiz/share.h): when they fit the questionnaire,
// records them and requests the result, which the next tick shows. Anything else is ignored.
void requestSharedResult(const char* positions);

void onExit(int32_t arg);
void onStart(int32_t arg);
void onAnswer(int32_t answerIndex);
void onCreditsOpen(int32_t arg);
void onCreditsClose(int32_t arg);
// The review's page button: 0 shows the next page, 1 ends the review.
void showReviewPage(int32_t finished);

// The next question row the review shows, and the first row of the page on show.
extern int32_t reviewPos;
extern int32_t reviewPageStart;
