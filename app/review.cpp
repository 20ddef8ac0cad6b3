#include "app/review.h"

#include <cstdint>
#include <cstdio>

#include "base/cp1251.h"
#include "base/numbers.h"
#include "data/config.h"
#include "data/questions.h"
#include "quiz/scoring.h"
#include "widgets/tree.h"

char reviewRowText[REVIEW_ROWS][4096] = {};

ReviewPage openReview(int32_t from) {
    showOnly(Group::start | Group::review | Group::screenAText);
    screenACaption->Show();
    screenAPercent->Show();
    showTerminal();
    startButton->ApplyStyle(style(txtb_more));
    screenACaption->SetText(cp1251<"Анализируем вашу анкету.">);
    screenAPercent->SetText(cp1251<"Разбор полётов...">);
    return showReviewRows(from);
}

ReviewPage showReviewRows(int32_t from) {
    hideGroup(Group::review);
    int32_t reviewPos = from;
    // The area and the heights come from the configuration and may be huge: measure in 64
    // bits, place with the int32 limits.
    const TextStyle& area = style(txt_aquestion);
    int64_t y = area.y;
    const int64_t bottom = int64_t{area.y} + area.height;
    bool last = false;
    int rowsShown = 0;
    bool pageFull = false;
    for (int i = 0; i < REVIEW_ROWS; ++i) {
        if (reviewPos >= QuestionTable.rowsInUse()) {
            last = true;
            break;
        }
        const option& a = answers[chosenAnswer[reviewPos]];
        std::snprintf(reviewRowText[i], sizeof reviewRowText[i], "%d. %s", reviewPos + 1,
                      QuestionTable.rows[reviewPos].question);
        wText* q = reviewQuestions[i];
        wText* ans = reviewAnswers[i];
        wText* comment = reviewComments[i];
        q->SetText(reviewRowText[i]);
        ans->SetText(a.text.get());
        comment->SetText(a.comment.get());

        const int64_t h = int64_t{q->text_height} + ans->text_height + comment->text_height;
        const bool fits = y + h + 26 <= bottom;
        // A row too tall even for an empty page is shown alone, cut at the bottom of the
        // area; otherwise the same empty page would come back and the result never.
        if (!fits && rowsShown > 0) break;
        q->y = saturate(y);
        ans->y = satAdd(satAdd(q->y, q->text_height), 4);
        comment->y = satAdd(satAdd(ans->y, ans->text_height), 2);
        y += h + 20;
        q->Show();
        if (fits || ans->y < bottom) ans->Show();
        if (fits || comment->y < bottom) comment->Show();
        ++reviewPos;
        ++rowsShown;
        if (!fits) {
            pageFull = true;
            break;
        }
    }
    if (rowsShown == REVIEW_ROWS || pageFull) last = reviewPos >= QuestionTable.rowsInUse();

    startButton->ApplyStyle(style(last ? txtb_result : txtb_more));
    startButton->Show();
    RequestRepaint();
    return {reviewPos, last};
}
