// The answer review between the last question and the result: page by page, every question
// with the chosen answer and the specialist's comment on it. The start button turns the pages.
#pragma once

#include <cstdint>

#include "app/scene.h"

// The next QuestionTable row to show.
extern int32_t reviewPos;
// The numbered question texts the review rows show ("3. Question").
extern char reviewRowText[REVIEW_ROWS][4096];

void startReview();
// Click handler of the page button: 0 shows the next page, 1 ends the review.
void showReviewPage(int32_t finished);
