// The answer review between the last question and the result, on generated questionnaires.
// The test font's line advance is 9 units, so a review row of three one-line texts is 27 units
// high and takes 47 units of the area.
#include "app/review.h"

#include <gtest/gtest.h>

#include <string>

#include "app/flow.h"
#include "app/scene.h"
#include "data/questions.h"
#include "quiz/scoring.h"
#include "tests/app/app_session.h"

namespace {

// `count` questions, each with two answers.
std::string questions(int count) {
    std::string ques;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        ques += "? \"Вопрос " + n + "\"\n";
        ques += ": \"Ответ А" + n + "\" \"Комментарий А" + n + "\"\n";
        ques += ": \"Ответ Б" + n + "\" \"Комментарий Б" + n + "\"\n";
    }
    return ques;
}

// The review area starts at y 40 and is `height` units high.
SessionOptions reviewQuestionnaire(int count, int height) {
    return SessionOptions()
        .addConfig("analyse_answers yes\ntxt_aquestion {\n y 40 height " + std::to_string(height) +
                   "\n}")
        .write("database/varden/creaques.txt", questions(count));
}

void playToReview(AppSession& app) {
    app.settle();
    app.click(startButton);
    app.settle();
    while (QuizState.current >= 0) {
        app.click(answerButtons[1]);
        app.settle();
    }
    ASSERT_EQ(QuizState.current, STATE_REVIEW);
}

int visibleRows() {
    int n = 0;
    for (int i = 0; i < REVIEW_ROWS; ++i) n += reviewQuestions[i]->visible ? 1 : 0;
    return n;
}

// The page shows the questions first .. first + rows - 1 (numbered from 1), each with the
// answer chosen for it (always the second) and that answer's comment.
void expectPage(int first, int rows, bool last) {
    EXPECT_EQ(visibleRows(), rows);
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(first + i);
        EXPECT_TRUE(reviewQuestions[i]->visible);
        EXPECT_EQ(shown(reviewQuestions[i]), n + ". " + w1251("Вопрос " + n));
        EXPECT_EQ(shown(reviewAnswers[i]), w1251("Ответ Б" + n));
        EXPECT_EQ(shown(reviewComments[i]), w1251("Комментарий Б" + n));
        EXPECT_EQ(reviewAnswers[i]->text, answers[chosenAnswer[first + i - 1]].text.get());
        EXPECT_EQ(reviewAnswers[i]->y, reviewQuestions[i]->y + reviewQuestions[i]->text_height + 4);
        EXPECT_EQ(reviewComments[i]->y, reviewAnswers[i]->y + reviewAnswers[i]->text_height + 2);
        const int32_t h = reviewQuestions[i]->text_height + reviewAnswers[i]->text_height +
                          reviewComments[i]->text_height;
        EXPECT_EQ(h, 27);
        EXPECT_EQ(reviewQuestions[i]->y, i == 0 ? 40 : reviewQuestions[i - 1]->y + h + 20);
    }
    EXPECT_TRUE(startButton->visible);
    EXPECT_EQ(shown(startButton), w1251(last ? "Короче!.." : "Ну и чё?"));
    EXPECT_EQ(startButton->on_click, &showReviewPage);
    EXPECT_EQ(startButton->click_arg, last ? 1 : 0);
}

TEST(Review, ThreeShortQuestionsFitOnOnePageAndLeadToTheResult) {
    AppSession app(reviewQuestionnaire(3, 260));
    playToReview(app);
    EXPECT_EQ(shown(screenACaption), w1251("Анализируем вашу анкету."));
    EXPECT_EQ(shown(screenAPercent), w1251("Разбор полётов..."));
    EXPECT_TRUE(screenACaption->visible);
    EXPECT_FALSE(screenBCaption->visible);
    EXPECT_FALSE(screenPair->show_second);
    expectPage(1, 3, true);

    app.click(startButton);
    EXPECT_EQ(visibleRows(), 0);
    EXPECT_EQ(QuizState.requested, STATE_RESULT);
    EXPECT_EQ(QuizState.current, STATE_REVIEW);
    app.settle();
    EXPECT_EQ(QuizState.current, STATE_RESULT);
    EXPECT_TRUE(resultText->visible);
}

struct PagingCase {
    const char* name;
    int questions;
    int height;
    std::vector<int> pageSizes;
};

class Paging : public ::testing::TestWithParam<PagingCase> {};

TEST_P(Paging, PagesHoldWhatFitsAndTheLastOneEndsTheReview) {
    const PagingCase& c = GetParam();
    AppSession app(reviewQuestionnaire(c.questions, c.height));
    playToReview(app);
    int first = 1;
    for (size_t page = 0; page < c.pageSizes.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        const bool last = page + 1 == c.pageSizes.size();
        expectPage(first, c.pageSizes[page], last);
        first += c.pageSizes[page];
        app.click(startButton);
        app.settle();
        EXPECT_EQ(QuizState.current, last ? STATE_RESULT : STATE_REVIEW);
    }
    EXPECT_EQ(first, c.questions + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Review, Paging,
    ::testing::Values(
        // Sixteen rows fill a page although the area has room for more.
        PagingCase{"SixteenRowsThenTheSeventeenth", 17, 1000, {16, 1}},
        PagingCase{"ExactlySixteenEndOnTheFirstPage", 16, 1000, {16}},
        // Two rows end at 40 + 47 + 27 + 26 = 140 <= 160; a third would need 187.
        PagingCase{"ARowThatDoesNotFitOpensTheNextPage", 5, 120, {2, 2, 1}},
        // 40 + 27 + 26 > 60 even on an empty page: each row comes alone.
        PagingCase{"RowsTooTallForAnEmptyPageComeOneByOne", 3, 20, {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Review, ARowTooTallForTheAreaIsCutAtItsBottom) {
    AppSession app(reviewQuestionnaire(2, 20));
    playToReview(app);
    // Question at 40, answer at 53 (inside the area, which ends at 60), comment at 64.
    EXPECT_TRUE(reviewQuestions[0]->visible);
    EXPECT_TRUE(reviewAnswers[0]->visible);
    EXPECT_FALSE(reviewComments[0]->visible);
    EXPECT_EQ(reviewComments[0]->y, 64);
}

TEST(Review, AHugeConfiguredAreaDoesNotWrapAround) {
    // y + height is beyond the int32 range: the area still ends below every row.
    AppSession app(SessionOptions()
                       .addConfig("analyse_answers yes\ntxt_aquestion {\n y 2147483000 height "
                                  "2000000000\n}")
                       .write("database/varden/creaques.txt", questions(3)));
    playToReview(app);
    EXPECT_EQ(visibleRows(), 3);
    EXPECT_EQ(reviewQuestions[2]->y, 2147483000 + 2 * 47);
    EXPECT_EQ(shown(startButton), w1251("Короче!.."));
}

TEST(Review, WithoutAnAreaEveryRowStillComesAndTheResultIsReached) {
    // No y and no height for the review area: the defaults leave no room at all.
    AppSession app(SessionOptions()
                       .replaceConfigWith("analyse_answers yes\ntxtb_vars {\n y 60\n}\n")
                       .write("database/varden/creaques.txt", questions(3)));
    playToReview(app);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(visibleRows(), 1) << "page " << page;
        EXPECT_EQ(shown(reviewQuestions[0]).rfind(std::to_string(page) + ". ", 0), 0u);
        app.click(startButton);
        app.settle();
    }
    EXPECT_EQ(QuizState.current, STATE_RESULT);
}

}  // namespace
