#include "app/flow.h"

#include <algorithm>
#include <cstdio>

#include "app/platform.h"
#include "app/result.h"
#include "app/review.h"
#include "app/scene.h"
#include "base/cp1251.h"
#include "base/numbers.h"
#include "data/config.h"
#include "data/places.h"
#include "data/questions.h"
#include "quiz/scoring.h"
#include "quiz/share.h"
#include "widgets/tree.h"

QuizStateData QuizState;
char questionNumberText[128] = {};

namespace {

void showAll(wText* const* widgets, int count) {
    for (int i = 0; i < count; ++i) widgets[i]->Show();
}

void hideAll(wText* const* widgets, int count) {
    for (int i = 0; i < count; ++i) widgets[i]->Hide();
}

void hideResultTexts() {
    wText* const texts[] = {resultText, resultCaptionA, resultCommentA, resultCaptionB,
                            resultCommentB};
    hideAll(texts, 5);
}

void hideScreenTexts() {
    wText* const texts[] = {screenACaption, screenBCaption, screenAPercent, screenBPercent};
    hideAll(texts, 4);
}

void hideCreditsTexts() {
    creditsCaption->Hide();
    hideAll(creditsLines, CREDITS_LINES);
}

void hideReviewRows() {
    hideAll(reviewQuestions, REVIEW_ROWS);
    hideAll(reviewAnswers, REVIEW_ROWS);
    hideAll(reviewComments, REVIEW_ROWS);
}

// Screen A alone, with the terminal picture and the captions in the screens' primary looks.
void terminalSetUp() {
    screenPair->ShowFirst();
    screenPair->HideSecond();
    screenA->picture->Load(kTerminalPicture);
    screenACaption->normal_look = screenA->primary_look;
    screenACaption->hover_look = screenA->primary_look;
    screenBCaption->normal_look = screenB->primary_look;
    screenBCaption->hover_look = screenB->primary_look;
}

int32_t afterLastQuestion() {
    return settings.analyse_answers ? STATE_REVIEW : STATE_RESULT;
}

void enterIntro() {
    introText->Show();
    hideResultTexts();
    hideScreenTexts();
    terminalSetUp();
    // The intro's button starts the questionnaire, also when the intro comes back through a
    // credits button left in its closing state while the review was turning pages.
    startButton->ApplyStyle(style(txtb_start));
    startButton->SetOnClick(onStart, 0);
    startButton->Show();
    hideAll(answerButtons, ANSWER_BUTTONS);
    hideCreditsTexts();
    hideReviewRows();
}

void enterCredits() {
    introText->Hide();
    hideResultTexts();
    hideScreenTexts();
    terminalSetUp();
    // A review in progress is waiting like a question: its page button would turn pages over
    // the credits, so it is hidden as well.
    if (QuizState.savedState < 0 && QuizState.savedState != STATE_REVIEW)
        startButton->Show();
    else
        startButton->Hide();
    hideAll(answerButtons, ANSWER_BUTTONS);
    hideReviewRows();
    creditsCaption->Show();
    showAll(creditsLines, CREDITS_LINES);
}

// The review's screen, its pages starting with the one that begins at `row`.
void openReview(int32_t row) {
    hideResultTexts();
    screenACaption->Show();
    screenBCaption->Hide();
    screenAPercent->Show();
    screenBPercent->Hide();
    terminalSetUp();
    startReviewAt(row);
}

// `open`: the review's screen is laid out from the page that begins at `row`; otherwise the
// page on show stays.
void enterReview(bool open, int32_t row) {
    if (open) openReview(row);
    hideCreditsTexts();
    hideAll(answerButtons, ANSWER_BUTTONS);
}

// Screen A's texts as the questions show them: the text at the top in green, the number at the
// bottom in a smaller look than the result's percentage. The review keeps them so.
void showQuestionTexts() {
    TextLook& percentLook = screenAPercent->normal_look;
    percentLook.xscale = 1.2f;
    percentLook.yscale = 1.2f;
    screenAPercent->hover_look = percentLook;
    screenAPercent->Show();
    screenACaption->Show();
    screenA->LayoutTexts();
    screenACaption->normal_look.color = ColorRGBA(0, 255, 0, 255);
}

// Lays out the requested question row. Returns false when no row is left to ask, after
// turning the request into the screen that follows the questions.
bool enterQuestion() {
    introText->Hide();
    startButton->Hide();
    screenPair->HideSecond();
    hideResultTexts();
    hideCreditsTexts();
    hideReviewRows();

    showQuestionTexts();

    int32_t& row = QuizState.requested;
    while (row < QuestionTable.count && QuestionTable.rows[row].answerCount == 0) ++row;
    if (row >= QuestionTable.count) {
        row = afterLastQuestion();
        return false;
    }

    const QuestionRow& question = QuestionTable.rows[row];
    screenACaption->SetText(question.question);
    const bool last = row == QuestionTable.count - 1;
    std::snprintf(questionNumberText, sizeof questionNumberText, cp1251<"Вопрос №%d%s\n">, row + 1,
                  last ? cp1251<" (и последний...)"> : "");
    screenAPercent->SetText(questionNumberText);

    hideAll(answerButtons, ANSWER_BUTTONS);
    if (QuizState.current < 0 && QuizState.savedState < 0) {
        // A new run: from the intro, the result, or a credits view opened on one of them.
        resetAnswerState();
        screenA->picture->Load(kTerminalPicture);
    }

    // An answer whose text is less tall than the layout's tap height stands in the middle of a
    // box that tall (none unless the layout asks for a larger target); configured values may be
    // huge.
    int32_t y = style(txtb_vars).y;
    for (int k = 0; k < question.answerCount && k < ANSWER_BUTTONS; ++k) {
        wText* button = answerButtons[k];
        button->SetText(question.answerText[k]);
        const int32_t box = std::max(button->text_height, button->tap_height);
        button->y = satAdd(y, button->TapAbove());
        y = satAdd(satAdd(y, box), kAnswerGap);
        button->SetOnClick(onAnswer, question.answerIndex[k]);
        button->Show();
    }
    return true;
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
        case STATE_RESULT:
            composeResult();
            // The answers go into the page's address, so the result can be passed on.
            platform::publishResult(sharedPositions().c_str(),
                                    cq::cp1251ToUtf8(resultSummaryText).c_str());
            break;
        default:
            break;
    }
    QuizState.current = QuizState.requested;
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
        introText->Hide();  // the review is reached from a question
        showQuestionTexts();
        enterReview(true, reviewPageStart);
    } else if (beneath == STATE_RESULT) {
        composeResult();
    }
    if (credits) {
        // The scene's set-up gave the credits button its opening look and binding back.
        creditsButton->SetOnClick(onCreditsClose, 0);
        creditsButton->ApplyStyle(style(txtb_nocopy));
        enterCredits();
    }
    QuizState.requested = waiting;
    RequestRepaint();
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
    platform::publishResult("", "");
    QuizState.requested = 0;
}

void onAnswer(int32_t answerIndex) {
    // The answer belongs to the row on screen. A second click before the next tick records
    // that answer too but still leads to the next row, so no question is skipped unseen.
    if (QuizState.current < 0) return;
    recordAnswer(QuizState.current, answerIndex);
    QuizState.requested = QuizState.current + 1;
    if (QuizState.requested >= QuestionTable.count) QuizState.requested = afterLastQuestion();
}

void onCreditsOpen(int32_t) {
    QuizState.savedState = QuizState.current;
    creditsButton->SetOnClick(onCreditsClose, 0);
    creditsButton->ApplyStyle(style(txtb_nocopy));
    QuizState.requested = STATE_CREDITS;
    performTransition();
}

void onCreditsClose(int32_t) {
    creditsButton->SetOnClick(onCreditsOpen, 0);
    creditsButton->ApplyStyle(style(txtb_copy));
    QuizState.requested = QuizState.savedState;
    performTransition();
    QuizState.savedState = STATE_INTRO;
}
