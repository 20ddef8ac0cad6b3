// The quiz's screens and the moves between them, driven by clicks and timer ticks.
#include "app/flow.h"

#include <gtest/gtest.h>

#include <string>

#include "app/platform.h"
#include "app/review.h"
#include "app/scene.h"
#include "data/config.h"
#include "data/questions.h"
#include "quiz/scoring.h"
#include "tests/app/app_session.h"

namespace {

// The colour expected at point (160, 175) once a question is on screen; the first-question and
// restart tests read that pixel back to check that the picture changed along with the widget
// flags.
const Rgb kTerminal{0, 100, 60};

// Goes through the whole pool of answer buttons instead of stopping at the first hidden one, so a
// button left over from a question with more answers is counted too and breaks the comparison with
// answerCount.
int visibleAnswerButtons() {
    int n = 0;
    for (wText* b : answerButtons) n += b->visible ? 1 : 0;
    return n;
}

// This is not the opposite of creditsHidden(): with the caption shown and one line hidden, both
// return false. Assert the one that is meant, not the negation of the other.
bool creditsShown() {
    bool all = creditsCaption->visible;
    for (wText* line : creditsLines) all = all && line->visible;
    return all;
}

// True only when the caption and each credits line are hidden, so a single line left behind on
// another screen makes it false.
bool creditsHidden() {
    bool none = !creditsCaption->visible;
    for (wText* line : creditsLines) none = none && !line->visible;
    return none;
}

// The row is counted from zero but printed from one: row 0 gives "Вопрос №1". The row at count - 1
// also gets the suffix, so a questionnaire of one question shows number and suffix together. The
// closing newline is part of the expected text.
std::string numberText(int row) {
    const bool last = row == QuestionTable.count - 1;
    return w1251("Вопрос №" + std::to_string(row + 1) + (last ? " (и последний...)" : "") + "\n");
}

// What a question row must show.
void expectQuestionScreen(int row) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
    // checks still run after a mismatch here.
    ASSERT_EQ(QuizState.current, row);
    const QuestionRow& q = QuestionTable.rows[row];
    EXPECT_FALSE(introText->visible);
    EXPECT_FALSE(startButton->visible);
    EXPECT_TRUE(screenPair->show_first);
    EXPECT_FALSE(screenPair->show_second);
    EXPECT_TRUE(screenACaption->visible);
    EXPECT_TRUE(screenAPercent->visible);
    EXPECT_EQ(screenACaption->text, q.question);
    EXPECT_EQ(shown(screenAPercent), numberText(row));
    EXPECT_FLOAT_EQ(screenAPercent->normal_look.xscale, 1.2f);
    EXPECT_FLOAT_EQ(screenAPercent->hover_look.yscale, 1.2f);
    EXPECT_EQ(screenACaption->normal_look.color, ColorRGBA(0, 255, 0, 255));
    EXPECT_TRUE(creditsHidden());
    EXPECT_EQ(visibleAnswerButtons(), q.answerCount);
    // The expected y is built up as a running sum: the first button stands at the style's y, and
    // each next one starts 5 units below the end of the one before. With y 100 and buttons 20
    // high, they stand at 100, 125 and 150. A longer answer that wraps pushes down those after it.
    int32_t y = style(txtb_vars).y;
    for (int k = 0; k < q.answerCount; ++k) {
        const wText* b = answerButtons[k];
        EXPECT_TRUE(b->visible);
        EXPECT_EQ(b->text, q.answerText[k]);
        EXPECT_EQ(b->y, y) << "answer " << k;
        EXPECT_EQ(b->x, 330);
        EXPECT_EQ(b->on_click, &onAnswer);
        // The argument is the answer's index in the answers table, not the button's place k. It is
        // the number that chosenAnswer stores and that selects the entry whose chosen count goes
        // up.
        EXPECT_EQ(b->click_arg, q.answerIndex[k]);
        y += b->text_height + 5;
    }
}

// The click only files a request; settle() lets the timer carry it out, so callers find the first
// question already on screen.
void start(AppSession& app) {
    app.click(startButton);
    app.settle();
}

// Answers every remaining question with the answer at `choice` (or the last one there is).
void answerToTheEnd(AppSession& app, int choice = 0) {
    // Rows count from zero up, and the review and result states are negative, so the loop ends as
    // soon as the last answer has led away from the questions. It must settle after each click, or
    // current would stay on the same row.
    while (QuizState.current >= 0) {
        const QuestionRow& q = QuestionTable.rows[QuizState.current];
        // A choice past the end falls back to the last answer: choice 1 on a question with a
        // single answer clicks button 0, and with three answers it clicks button 1.
        app.click(answerButtons[choice < q.answerCount ? choice : q.answerCount - 1]);
        app.settle();
    }
}

// Separates the two halves of a move: the click sets requested and leaves current alone, then a
// timer tick brings current up to it and rebuilds the screen.
TEST(Flow, StartShowsTheFirstQuestionOnTheNextTick) {
    AppSession app;
    app.settle();
    app.click(startButton);
    EXPECT_EQ(QuizState.requested, 0);
    EXPECT_EQ(QuizState.current, STATE_INTRO);
    app.spendRepaints();  // the click's hover asked for one
    // One tick is enough only because the pending repaints were spent first. Otherwise this tick
    // would just count a repaint down and the intro would still be showing.
    app.tick();
    expectQuestionScreen(0);
    EXPECT_GE(repaintCountdown, 1);  // the transition asks for a repaint
    app.drawForReading();
    EXPECT_TRUE(colourNear(app.readPixel(160, 175), kTerminal));
}

TEST(Flow, EachAnswerIsRecordedAndLeadsToTheNextRow) {
    AppSession app;
    start(app);
    for (int row = 0; row < QuestionTable.count; ++row) {
        expectQuestionScreen(row);
        // Varies the button from row to row so that not just the first one is tried: row 4 with
        // three answers clicks button 1, row 5 button 2. The remainder stays below answerCount, so
        // the index is in range.
        const int choice = row % QuestionTable.rows[row].answerCount;
        const int32_t answer = QuestionTable.rows[row].answerIndex[choice];
        app.click(answerButtons[choice]);
        // Both records are checked before settle(), since the click handler itself writes them and
        // the timer only changes the screen.
        EXPECT_EQ(chosenAnswer[row], answer);
        EXPECT_EQ(answers[answer].chosen, 1);
        app.settle();
    }
    EXPECT_EQ(QuizState.current, STATE_RESULT);
}

// One run of the questionnaire's end: extra configuration text and the state it must lead to. Two
// suites share it, one with the usual questions and one with none.
struct AfterLastCase {
    // Becomes part of the test's name, so it must be unique within its suite and hold no spaces or
    // punctuation.
    const char* name;
    const char* config;
    int32_t next;
};

class AfterLast : public ::testing::TestWithParam<AfterLastCase> {};

TEST_P(AfterLast, TheLastAnswerLeadsToReviewOrResult) {
    AppSession app(SessionOptions().addConfig(GetParam().config));
    start(app);
    // Stops with the last question still on screen, unlike answerToTheEnd(), so that the final
    // click and its single tick can be checked apart. With five questions the loop ends at current
    // 4.
    while (QuizState.current < QuestionTable.count - 1) {
        app.click(answerButtons[0]);
        app.settle();
    }
    app.click(answerButtons[1]);
    EXPECT_EQ(QuizState.requested, GetParam().next);
    app.spendRepaints();
    app.tick();
    EXPECT_EQ(QuizState.current, GetParam().next);
    EXPECT_EQ(visibleAnswerButtons(), 0);
}

// The last argument names each run after its case, so a failure reads as ToResult or ToReview and
// not as a bare index.
INSTANTIATE_TEST_SUITE_P(Flow, AfterLast,
                         ::testing::Values(AfterLastCase{"ToResult", "", STATE_RESULT},
                                           AfterLastCase{"ToReview", "analyse_answers yes",
                                                         STATE_REVIEW}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Flow, RestartFromTheResultBeginsANewRun) {
    AppSession app;
    start(app);
    answerToTheEnd(app);
    ASSERT_EQ(QuizState.current, STATE_RESULT);
    EXPECT_TRUE(startButton->visible);
    EXPECT_EQ(shown(startButton), w1251("Ещё раз?"));
    EXPECT_EQ(startButton->on_click, &onStart);
    const int32_t firstAnswer = QuestionTable.rows[0].answerIndex[0];
    // Makes sure there is a count to clear; without it, the zero expected after the click would
    // prove nothing.
    ASSERT_EQ(answers[firstAnswer].chosen, 1);

    // The click handler clears the counts itself, before the timer moves to the first question,
    // which is why they are checked ahead of settle().
    app.click(startButton);
    EXPECT_EQ(answers[firstAnswer].chosen, 0);  // the answers of the last run no longer count
    app.settle();
    expectQuestionScreen(0);
    EXPECT_FALSE(resultText->visible);
    EXPECT_FALSE(resultCaptionA->visible);
    app.drawForReading();
    EXPECT_TRUE(colourNear(app.readPixel(160, 175), kTerminal));
}

TEST(Flow, TheIntrosStartButtonTakesClicksOnItsTextOnly) {
    // The intro shows the button the scene made; its box is the height of its text laid out
    // once, and a click just under the text does not start the questionnaire. (Styled a second
    // time, the text would be laid out again in the style's larger letters.)
    AppSession app(SessionOptions().addConfig("txtb_start {\n xscale 1.5 yscale 1.5\n}"));
    app.settle();
    // A separate text with the same font, position and width as the button, laid out exactly once,
    // serves as the measure for the button's height.
    wText once(settings.window_width, startButton->font, true);
    once.x = startButton->x;
    once.width = startButton->width;
    once.SetText(startButton->text);
    ASSERT_GT(once.text_height, 0);
    EXPECT_EQ(startButton->text_height, once.text_height);
    // The box covers the rows from y up to, but not including, y + text_height. With y 300 and
    // height 20, row 320 misses and row 319 hits; the two clicks test both sides of that edge.
    app.clickCanvas(startButton->x + 4, startButton->y + once.text_height);
    app.settle();
    EXPECT_EQ(QuizState.current, STATE_INTRO) << "a click under the start button's text started";
    app.clickCanvas(startButton->x + 4, startButton->y + once.text_height - 1);
    app.settle();
    EXPECT_EQ(QuizState.current, 0) << "a click on the last row of its text did not start";
}

TEST(Flow, CreditsOpenAndCloseAtOnceOnTheIntro) {
    AppSession app;
    app.settle();
    app.click(creditsButton);
    // No tick needed.
    EXPECT_EQ(QuizState.current, STATE_CREDITS);
    // The screen to come back to is kept in savedState while current holds STATE_CREDITS. Here
    // both the saved screen and the idle value are STATE_INTRO; the next test uses a question to
    // tell them apart.
    EXPECT_EQ(QuizState.savedState, STATE_INTRO);
    EXPECT_TRUE(creditsShown());
    EXPECT_FALSE(introText->visible);
    EXPECT_TRUE(startButton->visible);  // no question is waiting
    EXPECT_EQ(shown(creditsButton), w1251("Понял, претензий нет..."));
    EXPECT_EQ(creditsButton->on_click, &onCreditsClose);

    app.click(creditsButton);
    EXPECT_EQ(QuizState.current, STATE_INTRO);
    EXPECT_EQ(QuizState.savedState, STATE_INTRO);
    EXPECT_TRUE(creditsHidden());
    EXPECT_TRUE(introText->visible);
    EXPECT_EQ(shown(creditsButton), w1251("Автора, блин, сюда!"));
    EXPECT_EQ(creditsButton->on_click, &onCreditsOpen);
}

TEST(Flow, CreditsOnAQuestionReturnToTheSameQuestionKeepingTheAnswers) {
    AppSession app;
    start(app);
    const int32_t given = QuestionTable.rows[0].answerIndex[1];
    app.click(answerButtons[1]);
    app.settle();
    // Moves on to row 1 first, so that a return to row 0 or to the intro could not pass for a
    // return to the same question.
    ASSERT_EQ(QuizState.current, 1);

    app.click(creditsButton);
    EXPECT_EQ(QuizState.current, STATE_CREDITS);
    EXPECT_EQ(QuizState.savedState, 1);
    EXPECT_FALSE(startButton->visible);  // a question is waiting
    EXPECT_EQ(visibleAnswerButtons(), 0);
    EXPECT_FALSE(screenACaption->visible);
    EXPECT_TRUE(creditsShown());

    app.click(creditsButton);
    expectQuestionScreen(1);
    EXPECT_EQ(answers[given].chosen, 1);
    EXPECT_EQ(chosenAnswer[0], given);
    // Closing also puts savedState back to STATE_INTRO, so the row number does not linger after it
    // has been used.
    EXPECT_EQ(QuizState.savedState, STATE_INTRO);
}

TEST(Flow, CreditsDuringTheReviewStartTheReviewAgain) {
    AppSession app(SessionOptions().addConfig("analyse_answers yes"));
    start(app);
    answerToTheEnd(app);
    ASSERT_EQ(QuizState.current, STATE_REVIEW);
    // With a page on screen, reviewPos already stands at the first row of the next one. If the
    // first page takes rows 0 to 2, it is 3 and the next page opens with "4. ".
    const int32_t firstPage = reviewPos;
    ASSERT_LT(firstPage, QuestionTable.count) << "the fixture's review must need two pages";
    app.click(startButton);  // the next page
    app.settle();
    ASSERT_GT(reviewPos, firstPage);
    // Calling rfind with position 0 can match only at the start of the string, so this is a test
    // for a prefix; comparing the result with 0 rejects a number found further on.
    EXPECT_EQ(shown(reviewQuestions[0]).rfind(std::to_string(firstPage + 1) + ". ", 0), 0u);

    app.click(creditsButton);
    for (int i = 0; i < REVIEW_ROWS; ++i) EXPECT_FALSE(reviewQuestions[i]->visible);
    // The review waits like a question: its page button would turn pages over the credits.
    EXPECT_FALSE(startButton->visible);
    app.click(creditsButton);
    EXPECT_EQ(QuizState.current, STATE_REVIEW);
    // Reopening begins at row 0 and lays out the first page again, so the position comes back to
    // its value after that page, not to the page that was showing.
    EXPECT_EQ(reviewPos, firstPage);
    EXPECT_EQ(shown(reviewQuestions[0]).rfind("1. ", 0), 0u);
    EXPECT_TRUE(reviewQuestions[0]->visible);
    EXPECT_EQ(shown(screenACaption), w1251("Анализируем вашу анкету."));
    EXPECT_EQ(shown(startButton), w1251("Ну и чё?"));
}

TEST(Flow, CreditsOnTheResultComposeTheSameResultAgain) {
    AppSession app;
    start(app);
    answerToTheEnd(app, 1);
    ASSERT_EQ(QuizState.current, STATE_RESULT);
    ASSERT_TRUE(resultCaptionA->visible);
    // The texts are copied before the credits open, because the same widgets are hidden and filled
    // again when the result returns.
    const std::string headline = shown(resultText), bestCaption = shown(resultCaptionA),
                      bestPercent = shown(screenAPercent), second = shown(resultCaptionB);
    // Whether a second creature is shown depends on the answers, so the flag is remembered rather
    // than assumed; the credits must turn it off and the return must restore it.
    const bool secondShown = screenPair->show_second;

    app.click(creditsButton);
    EXPECT_FALSE(resultText->visible);
    EXPECT_FALSE(screenPair->show_second);
    EXPECT_TRUE(startButton->visible);
    app.click(creditsButton);
    EXPECT_EQ(QuizState.current, STATE_RESULT);
    EXPECT_TRUE(resultText->visible);
    EXPECT_EQ(shown(resultText), headline);
    EXPECT_EQ(shown(resultCaptionA), bestCaption);
    EXPECT_EQ(shown(screenAPercent), bestPercent);
    EXPECT_EQ(shown(resultCaptionB), second);
    EXPECT_EQ(screenPair->show_second, secondShown);
}

// Starting from the credits hides them but leaves the credits button in its closing role and
// savedState as it was. The button can therefore bring back an older screen much later, and the
// next three tests build on that.
TEST(Flow, StartingFromTheCreditsViewKeepsTheClosingButton) {
    AppSession app;
    app.settle();
    app.click(creditsButton);
    ASSERT_TRUE(startButton->visible);
    app.click(startButton);
    app.settle();
    expectQuestionScreen(0);
    EXPECT_TRUE(creditsHidden());
    EXPECT_EQ(creditsButton->on_click, &onCreditsClose);
    EXPECT_EQ(shown(creditsButton), w1251("Понял, претензий нет..."));
    // Pressing it returns to the screen saved when the credits opened.
    app.click(creditsButton);
    EXPECT_EQ(QuizState.current, STATE_INTRO);
    EXPECT_TRUE(introText->visible);
    EXPECT_EQ(creditsButton->on_click, &onCreditsOpen);
}

TEST(Flow, TheIntroBroughtBackFromTheReviewStartsTheQuestionnaireAgain) {
    // Credits opened on the intro, the questionnaire started from there and played to the
    // review: the credits button, still closing, brings back the intro.
    AppSession app(SessionOptions().addConfig("analyse_answers yes"));
    app.settle();
    app.click(creditsButton);
    app.click(startButton);
    app.settle();
    answerToTheEnd(app);
    ASSERT_EQ(QuizState.current, STATE_REVIEW);
    ASSERT_TRUE(reviewQuestions[0]->visible);
    app.click(creditsButton);
    ASSERT_EQ(QuizState.current, STATE_INTRO);
    EXPECT_TRUE(introText->visible);
    // This way back skips the result, so the review's rows have to be hidden on the move to the
    // intro itself; otherwise they would lie over its text.
    for (int i = 0; i < REVIEW_ROWS; ++i) EXPECT_FALSE(reviewQuestions[i]->visible);
    // The review had given this button its own page-turning label and handler. Both must be set
    // back, or the intro would offer a button that turns pages.
    EXPECT_EQ(shown(startButton), w1251("Поехали! (c)"));
    EXPECT_EQ(startButton->on_click, &onStart);
    app.click(startButton);
    app.settle();
    expectQuestionScreen(0);
    for (int i = 0; i < REVIEW_ROWS; ++i) EXPECT_FALSE(reviewAnswers[i]->visible);
}

TEST(Flow, TheIntroBroughtBackFromTheResultKeepsTheAgainButton) {
    // Credits opened on the intro, the questionnaire started from there and played to the
    // result: the credits button, still closing, brings back the intro with the button as the
    // result left it, which starts a new run.
    AppSession app;
    app.settle();
    app.click(creditsButton);
    app.click(startButton);
    app.settle();
    answerToTheEnd(app, 1);
    ASSERT_EQ(QuizState.current, STATE_RESULT);
    ASSERT_EQ(creditsButton->on_click, &onCreditsClose);
    app.click(creditsButton);
    ASSERT_EQ(QuizState.current, STATE_INTRO);
    EXPECT_TRUE(introText->visible);
    EXPECT_TRUE(startButton->visible);
    EXPECT_EQ(shown(startButton), w1251("Ещё раз?"));
    EXPECT_EQ(startButton->on_click, &onStart);
    app.click(startButton);
    app.settle();
    expectQuestionScreen(0);
    // The finished run counted an answer on each question, so the whole table in use is checked,
    // not one entry. A count left over would mix the old run into the new one.
    for (int32_t a = 0; a < answersInUse(); ++a)
        EXPECT_EQ(answers[a].chosen, 0) << "the last run's answer " << a << " still counts";
}

TEST(Flow, TheResultBroughtBackFromTheReviewHidesTheReviewsRows) {
    // Credits opened on the result, a new run started from there and played to the review: the
    // credits button, still closing, brings back the result straight from a review page.
    AppSession app(SessionOptions().addConfig("analyse_answers yes"));
    start(app);
    answerToTheEnd(app);
    ASSERT_EQ(QuizState.current, STATE_REVIEW);
    app.click(startButton);
    app.settle();
    // Turns the remaining pages with the same button until the result appears, so the test does
    // not depend on how many pages the questions fill.
    while (QuizState.current == STATE_REVIEW) {
        app.click(startButton);
        app.settle();
    }
    ASSERT_EQ(QuizState.current, STATE_RESULT);
    // Opening the credits here saves STATE_RESULT, and the start that follows leaves it saved.
    // That is how the closing button can later jump from the second run's review to the result.
    app.click(creditsButton);
    app.click(startButton);
    app.settle();
    answerToTheEnd(app, 1);
    ASSERT_EQ(QuizState.current, STATE_REVIEW);
    ASSERT_TRUE(reviewQuestions[0]->visible);
    ASSERT_EQ(creditsButton->on_click, &onCreditsClose);
    app.click(creditsButton);
    ASSERT_EQ(QuizState.current, STATE_RESULT);
    EXPECT_TRUE(resultText->visible);
    for (int i = 0; i < REVIEW_ROWS; ++i) {
        EXPECT_FALSE(reviewQuestions[i]->visible) << "review row " << i;
        EXPECT_FALSE(reviewAnswers[i]->visible) << "review row " << i;
        EXPECT_FALSE(reviewComments[i]->visible) << "review row " << i;
    }
    EXPECT_EQ(shown(startButton), w1251("Ещё раз?"));
}

TEST(Flow, ASharedAddressAsksForTheResultOnlyWhenItIsTaken) {
    AppSession app;
    app.settle();
    std::string zeros;
    // Builds one answer number per question, separated by commas: "0,0,0" for three questions. The
    // count follows the table, so the address stays the right length when the questions change.
    for (int32_t r = 0; r < QuestionTable.count; ++r) zeros += r == 0 ? "0" : ",0";
    // Among the refused texts is one that is well formed but has an entry too many, such as
    // "0,0,0,0" for three questions. A refused text must leave the request as it was, so the intro
    // stays even after settling.
    for (const std::string& refused : {std::string("x"), zeros + ",0", std::string("")}) {
        requestSharedResult(refused.c_str());
        EXPECT_EQ(QuizState.requested, STATE_INTRO) << '"' << refused << '"';
        app.settle();
        EXPECT_EQ(QuizState.current, STATE_INTRO) << '"' << refused << '"';
    }
    requestSharedResult(zeros.c_str());
    // An accepted address goes through the same request as a click: no question is shown, and the
    // timer moves straight from the intro to the result.
    EXPECT_EQ(QuizState.requested, STATE_RESULT);
    app.settle();
    EXPECT_EQ(QuizState.current, STATE_RESULT);
}

// A fixture class of its own, because the parameter sets are tied to the fixture's name; with
// AfterLast reused, both sets would run both tests.
class EmptyQuestionnaire : public ::testing::TestWithParam<AfterLastCase> {};

TEST_P(EmptyQuestionnaire, StartLeadsStraightOn) {
    AppSession app(
        SessionOptions().addConfig(GetParam().config).write("database/varden/creaques.txt", ""));
    ASSERT_EQ(QuestionTable.count, 0);
    app.click(startButton);
    app.spendRepaints();
    app.tick();
    EXPECT_EQ(QuizState.current, GetParam().next);
    EXPECT_EQ(visibleAnswerButtons(), 0);
    EXPECT_FALSE(introText->visible);
    // Only the review case needs another click here. The other case has reached the result
    // already, so both arrive at the checks below in the same state.
    if (GetParam().next == STATE_REVIEW) {
        EXPECT_EQ(shown(startButton), w1251("Короче!.."));  // nothing to review: the last page
        for (int i = 0; i < REVIEW_ROWS; ++i) EXPECT_FALSE(reviewQuestions[i]->visible);
        app.click(startButton);
        app.settle();
    }
    // No answers: no creature can be found.
    EXPECT_EQ(QuizState.current, STATE_RESULT);
    EXPECT_TRUE(resultText->visible);
    EXPECT_EQ(shown(resultText).rfind(w1251("Увы, наука"), 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Flow, EmptyQuestionnaire,
                         ::testing::Values(AfterLastCase{"ToResult", "", STATE_RESULT},
                                           AfterLastCase{"ToReview", "analyse_answers yes",
                                                         STATE_REVIEW}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Flow, PendingRepaintsDelayTheTransitionOneTickEach) {
    AppSession app;
    start(app);
    // Traces the countdown: the first tick takes it from 2 to 1, the second from 1 to 0, and only
    // the third finds nothing pending and performs the move.
    repaintCountdown = 2;
    app.click(answerButtons[0]);
    EXPECT_EQ(QuizState.requested, 1);
    app.tick();
    EXPECT_EQ(QuizState.current, 0);
    EXPECT_EQ(repaintCountdown, 1);
    app.tick();
    EXPECT_EQ(QuizState.current, 0);
    EXPECT_EQ(repaintCountdown, 0);
    app.tick();
    EXPECT_EQ(QuizState.current, 1);
}

TEST(Flow, ASecondClickBeforeTheTickDoesNotSkipAQuestion) {
    AppSession app;
    start(app);
    const QuestionRow& q = QuestionTable.rows[0];
    app.click(answerButtons[0]);
    // The first question is still current at this point, so the second click asks for row 0 + 1
    // again instead of adding to the earlier request.
    app.click(answerButtons[1]);
    EXPECT_EQ(QuizState.requested, 1);
    // Both answers count; the row remembers the later one.
    EXPECT_EQ(answers[q.answerIndex[0]].chosen, 1);
    EXPECT_EQ(answers[q.answerIndex[1]].chosen, 1);
    EXPECT_EQ(chosenAnswer[0], q.answerIndex[1]);
    app.settle();
    expectQuestionScreen(1);
}

TEST(Flow, AnswerStyleWithoutYPutsTheFirstButtonAtMinusOne) {
    // The whole configuration is replaced, not extended, so that no other block can supply the
    // missing y.
    AppSession app(SessionOptions().replaceConfigWith("txtb_vars {\n x 330 width 300\n}\n"));
    start(app);
    EXPECT_EQ(style(txtb_vars).y, -1);
    EXPECT_EQ(answerButtons[0]->y, -1);
    // The missing y is used as the number -1, not swapped for a default, and the stacking goes on
    // from it: a first button 20 high puts the second at 24.
    EXPECT_EQ(answerButtons[1]->y, -1 + answerButtons[0]->text_height + 5);
}

TEST(Flow, AnswerButtonsStackedPastTheInt32RangeStopAtItsLimit) {
    // This y is 7 below INT32_MAX, so adding the gap of 5 and a text 3 or more units high already
    // passes the limit.
    AppSession app(SessionOptions().addConfig("txtb_vars {\n y 2147483640\n}"));
    start(app);
    EXPECT_EQ(answerButtons[0]->y, 2147483640);
    // The sum is held at the limit instead of wrapping round to a negative y, and the third button
    // stays at that same limit.
    EXPECT_EQ(answerButtons[1]->y, INT32_MAX);
    EXPECT_EQ(answerButtons[2]->y, INT32_MAX);
}

TEST(Flow, ATickWhileTheTimerRunsDoesNothing) {
    AppSession app;
    app.settle();
    app.click(startButton);
    app.spendRepaints();
    // Set by hand to stand for a tick that arrives while another is being handled. With the
    // repaints spent, this flag is the only thing holding the move back.
    QuizState.timerBusy = true;
    app.tick(3);
    EXPECT_EQ(QuizState.current, STATE_INTRO);
    QuizState.timerBusy = false;
    // The ignored ticks did not lose the request: the first tick after the flag is cleared carries
    // it out.
    app.tick();
    EXPECT_EQ(QuizState.current, 0);
}

TEST(Flow, ExitClosesTheForm) {
    AppSession app;
    app.click(exitButton);
    EXPECT_EQ(platform::runMessageLoop(), 0);  // returns at once: the form is closed
}

}  // namespace
