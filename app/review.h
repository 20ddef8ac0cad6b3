// The answer review between the last question and the result: page by page, every question with
// the chosen answer and the specialist's comment on it. The start button turns the pages (the
// flow binds it and keeps where the review stands).
#pragma once

#include <cstdint>

#include "app/scene.h"

// The numbered question texts the review rows show ("3. Question").
extern char reviewRowText[REVIEW_ROWS][4096];

// A page as laid out: the row the next page begins with, and whether this one is the last.
struct ReviewPage {
    int32_t next = 0;
    bool last = false;
};

// The review's screen: screen A with the seeing-glass and the review's headings, and the page
// that begins with row `from`.
ReviewPage openReview(int32_t from);

// The page that begins with row `from`: as many rows as fit the review's area (at most
// REVIEW_ROWS), and the page button, styled for a next page or for the result.
ReviewPage showReviewRows(int32_t from);
