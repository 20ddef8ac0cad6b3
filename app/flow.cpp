#include "app/flow.h"

#include "app/describe.h"
#include "app/platform.h"
#include "app/result.h"
#include "app/review.h"
#include "app/scene.h"
#include "app/screens.h"
#include "base/cp1251.h"
#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "quiz/scoring.h"
#include "quiz/share.h"
#include "widgets/tree.h"

QuizStateData QuizState;
int32_t reviewPos = 0;
int32_t reviewPageStart = 0;

namespace {

int32_t afterLastQuestion() {
    return settings.analyse_answers ? STATE_REVIEW : STATE_RESULT;
}

void enterIntro() {
    // The intro shows the start button as it is: as the scene made it, or as the result left it
    // («Ещё раз?», starting a new run). Only the review's page button, when a credits button left
    // in its closing state brings the intro back from the review, becomes the start button again.
    const bool fromReview = QuizState.current == STATE_REVIEW;
    showIntro(fromReview);
    if (fromReview) startButton->SetOnClick(onStart, 0);
}

void enterCredits() {
    // A review in progress is waiting like a question: its page button would turn pages over
    // the credits, so it is hidden as well.
    showCredits(QuizState.savedState < 0 && QuizState.savedState != STATE_REVIEW);
}

// The review's page that begins at `from`, and its button.
void showPage(ReviewPage page, int32_t from) {
    reviewPageStart = from;
    reviewPos = page.next;
    startButton->SetOnClick(showReviewPage, page.last ? 1 : 0);
}

void enterReview(bool open, int32_t from) {
    if (open) showPage(openReview(from), from);
}

// Lays out the requested question row. Returns false when no row is left to ask, after
// turning the request into the screen that follows the questions.
bool enterQuestion() {
    showQuestionScreen();
    int32_t& row = QuizState.requested;
    while (row < QuestionTable.rowsInUse() && QuestionTable.rows[row].answersInUse() == 0) ++row;
    if (row >= QuestionTable.rowsInUse()) {
        row = afterLastQuestion();
        return false;
    }
    // A new run: from the intro, the result, or a credits view opened on one of them.
    const bool newRun = QuizState.current < 0 && QuizState.savedState < 0;
    if (newRun) resetAnswerState();
    showQuestion(row, newRun);
    const QuestionRow& question = QuestionTable.rows[row];
    for (int k = 0; k < question.answersInUse(); ++k)
        answerButtons[k]->SetOnClick(onAnswer, question.answerIndex[k]);
    return true;
}

ScoreResult enterResult() {
    if (const platform::Page* page = platform::page()) page->awaitPictures();
    const ScoreResult r = computeResult();
    composeResult(r);
    startButton->SetOnClick(onStart, 0);
    return r;
}

// The credits button closes the credits while they are open (its txtb_nocopy look) and opens
// them otherwise (txtb_copy).
void turnCreditsButton(bool closes) {
    creditsButton->SetOnClick(closes ? onCreditsClose : onCreditsOpen, 0);
    creditsButton->ApplyStyle(style(closes ? txtb_nocopy : txtb_copy));
}

// The page says the screen on show in HTML of its own.
void announce() {
    if (const platform::Page* page = platform::page())
        page->describeScreen(describeScreen(QuizState.current));
}

}  // namespace

void performTransition() {
    // Pictures are loaded below; a tick or a click may come without a paint before it.
    platform::makeOpenGLPanelCurrent();
    if (QuizState.requested >= 0) enterQuestion();
    switch (QuizState.requested) {
        case STATE_INTRO:
            enterIntro();
            break;
        case STATE_CREDITS:
            enterCredits();
            break;
        case STATE_REVIEW:
            enterReview(QuizState.current != STATE_REVIEW, 0);
            break;
        case STATE_RESULT: {
            const ScoreResult r = enterResult();
            // The answers go into the page's address, so the result can be passed on.
            const bool identified = resultSummaryText[0] != 0;
            if (const platform::Page* page = platform::page())
                page->publishResult(sharedPositions().c_str(),
                                    cq::cp1251ToUtf8(resultSummaryText).c_str(),
                                    identified ? creatures[r.bestIndex].id : "");
            break;
        }
        default:
            break;
    }
    QuizState.current = QuizState.requested;
    announce();
}

void reshowCurrentScreen() {
    platform::makeOpenGLPanelCurrent();
    const int32_t waiting = QuizState.requested;
    const bool credits = QuizState.current == STATE_CREDITS;
    const int32_t beneath = credits ? QuizState.savedState : QuizState.current;
    // From the scene as the first transition leaves it, the way the program came: the screen
    // (the one the credits were opened on), then the credits.
    enterIntro();
    QuizState.requested = beneath;
    if (beneath >= 0) {
        enterQuestion();
    } else if (beneath == STATE_REVIEW) {
        showQuestionScreen();  // the review is reached from a question
        enterReview(true, reviewPageStart);
    } else if (beneath == STATE_RESULT) {
        enterResult();
    }
    if (credits) {
        // The scene's set-up gave the credits button its opening look back, and bindButtons
        // its opening click.
        turnCreditsButton(true);
        enterCredits();
    }
    QuizState.requested = waiting;
    RequestRepaint();
    announce();
}

void bindButtons() {
    creditsButton->SetOnClick(onCreditsOpen, 0);
    exitButton->SetOnClick(onExit, 0);
    startButton->SetOnClick(onStart, 0);
}

void TimerTimer() {
    // Nothing to show or move before the first paint has built the scene.
    if (sceneReady == 0) return;
    if (QuizState.timerBusy) return;
    QuizState.timerBusy = true;
    if (repaintCountdown != 0) {
        --repaintCountdown;
        platform::repaint();
    } else if (QuizState.requested != QuizState.current) {
        performTransition();
        RequestRepaint();
    }
    QuizState.timerBusy = false;
}

void requestSharedResult(const char* positions) {
    if (positions == nullptr || positions[0] == '\0') return;
    if (!recordSharedPositions(positions)) return;
    QuizState.requested = STATE_RESULT;
}

void onExit(int32_t) {
    platform::close();
}

void onStart(int32_t) {
    resetAnswerState();
    // A new run: the address stops pointing at the last result.
    if (const platform::Page* page = platform::page()) page->publishResult("", "", "");
    QuizState.requested = 0;
}

void onAnswer(int32_t answerIndex) {
    // The answer belongs to the row on screen. A second click before the next tick records
    // that answer too but still leads to the next row, so no question is skipped unseen.
    if (QuizState.current < 0) return;
    recordAnswer(QuizState.current, answerIndex);
    QuizState.requested = QuizState.current + 1;
    if (QuizState.requested >= QuestionTable.rowsInUse()) QuizState.requested = afterLastQuestion();
}

void onCreditsOpen(int32_t) {
    QuizState.savedState = QuizState.current;
    turnCreditsButton(true);
    QuizState.requested = STATE_CREDITS;
    performTransition();
}

void onCreditsClose(int32_t) {
    turnCreditsButton(false);
    QuizState.requested = QuizState.savedState;
    performTransition();
    QuizState.savedState = STATE_INTRO;
}

void showReviewPage(int32_t finished) {
    if (finished != 0) {
        hideGroup(Group::review);
        QuizState.requested = STATE_RESULT;
        RequestRepaint();
        return;
    }
    showPage(showReviewRows(reviewPos), reviewPos);
    announce();
}
