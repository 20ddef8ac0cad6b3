// The answer review between the last question and the result: page by page, every question
// with the chosen answer and the specialist's comment on it. The start button turns the pages.
#pragma once

#include <cstdint>

#include "app/scene.h"

// The next QuestionTable row to show, and the first row of the page on show.
extern int32_t reviewPos;
extern int32_t reviewPageStart;
// The numbered question texts the review rows show ("3. Question").
extern char reviewRowText[REVIEW_ROWS][4096];

void startReview();
// The review from the page that begins with the given row (0: the first page).
void startReviewAt(int32_t row);
// Click handler of the page button: 0 shows the next page, 1 ends the review.
void showReviewPage(int32_t finished);
