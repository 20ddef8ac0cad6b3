// What each screen says for a page to render as HTML (app/describe.h): its texts in reading
// order with the question or the verdict as the heading, its buttons with the boxes a tap
// finds them in, what is announced; and a button pressed there acts as a click on its widget.
#include "app/describe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/form.h"
#include "app/review.h"
#include "app/scene.h"
#include "base/cp1251.h"
#include "data/config.h"
#include "data/questions.h"
#include "quiz/scoring.h"
#include "tests/app/app_session.h"

namespace {

using platform::ScreenDescription;

std::string utf8(const char* cp1251) {
    return cq::cp1251ToUtf8(cp1251);
}

std::vector<std::string> buttonTexts(const ScreenDescription& d) {
    std::vector<std::string> out;
    for (const auto& b : d.buttons) out.push_back(b.text);
    return out;
}

std::vector<std::string> paragraphs(const ScreenDescription& d) {
    std::vector<std::string> out;
    for (const auto& t : d.texts)
        if (!t.heading) out.push_back(t.text);
    return out;
}

void start(AppSession& app) {
    app.settle();
    app.click(startButton);
    app.settle();
}

TEST(Describe, TheIntroSaysItsParagraphsWithoutColourCodes) {
    AppSession app(SessionOptions().addConfig(
        R"(txt_intro {
 text "Первый \2абзац\8.\nВторой\9абзац.\n"
})"));
    app.settle();
    const ScreenDescription d = describeScreen(QuizState.current);
    EXPECT_EQ("intro", d.screen);
    EXPECT_EQ(std::vector<std::string>({"Первый абзац.", "Второй абзац."}), paragraphs(d));
    EXPECT_EQ(utf8(caption->message), d.caption);
    // The buttons along the bottom, left to right, each with its box.
    ASSERT_EQ(3u, d.buttons.size());
    for (size_t i = 1; i < d.buttons.size(); ++i) EXPECT_LE(d.buttons[i - 1].x, d.buttons[i].x);
    const auto startAt =
        std::find_if(d.buttons.begin(), d.buttons.end(), [](const auto& b) { return b.id == 0; });
    ASSERT_NE(startAt, d.buttons.end());
    EXPECT_EQ(startButton->x, startAt->x);
    EXPECT_EQ(startButton->y, startAt->y);
    EXPECT_EQ(startButton->text_height, startAt->height);
    EXPECT_EQ(utf8(startButton->text), startAt->text);
}

TEST(Describe, AQuestionIsTheHeadingAndItsAnswersTheFirstButtons) {
    AppSession app(SessionOptions().addConfig("txtb_vars {\n tap_height 40\n}"));
    start(app);
    const ScreenDescription d = describeScreen(QuizState.current);
    const QuestionRow& row = QuestionTable.rows[0];
    EXPECT_EQ("question", d.screen);
    ASSERT_FALSE(d.texts.empty());
    EXPECT_TRUE(d.texts[0].heading);
    EXPECT_EQ(utf8(row.question), d.texts[0].text);
    EXPECT_EQ("Вопрос №1", d.announcement);
    ASSERT_GE(d.buttons.size(), static_cast<size_t>(row.answerCount));
    for (int k = 0; k < row.answerCount; ++k) {
        EXPECT_EQ(utf8(row.answerText[k]), d.buttons[k].text);
        // The box a tap finds it in: the tap height, the text in its middle.
        EXPECT_EQ(40, d.buttons[k].height);
        EXPECT_EQ(answerButtons[k]->y - answerButtons[k]->TapAbove(), d.buttons[k].y);
    }
    // The start button is hidden on a question: it is no button of the screen.
    for (const auto& b : d.buttons) EXPECT_NE(0, b.id);
}

// A press in the page is a click on the widget: the same handler with its guard, carried out
// by the next tick.
TEST(Describe, APressActsAsAClickOnTheWidget) {
    AppSession app;
    start(app);
    const ScreenDescription d = describeScreen(QuizState.current);
    const int second = d.buttons[1].id;
    TForm1::FormPress(second);
    EXPECT_EQ(QuestionTable.rows[0].answerIndex[1], chosenAnswer[0]);
    EXPECT_EQ(1, QuizState.requested);
    EXPECT_EQ(0, QuizState.current) << "the timer shows the next row";
    TForm1::FormPress(second);  // a second press before the tick counts for the same row
    EXPECT_EQ(1, QuizState.requested);
    app.settle();
    EXPECT_EQ(1, QuizState.current);
    TForm1::FormPress(0);  // the start button is hidden on a question: nothing happens
    TForm1::FormPress(99);
    EXPECT_EQ(1, QuizState.requested);
}

TEST(Describe, TheResultSaysTheVerdictAndBothCreatures) {
    AppSession app;
    start(app);
    while (QuizState.current >= 0) {
        app.click(answerButtons[0]);
        app.settle();
    }
    ASSERT_EQ(STATE_RESULT, QuizState.current);
    const ScreenDescription d = describeScreen(QuizState.current);
    EXPECT_EQ("result", d.screen);
    ASSERT_FALSE(d.texts.empty());
    EXPECT_TRUE(d.texts[0].heading);
    EXPECT_EQ(utf8(resultText->text), d.texts[0].text);
    const std::vector<std::string> said = paragraphs(d);
    const std::string best = utf8(screenACaption->text) + ", " + utf8(screenAPercent->text);
    EXPECT_NE(std::find(said.begin(), said.end(), best), said.end()) << best;
    if (screenPair->show_second) {
        const std::string second = utf8(screenBCaption->text) + ", " + utf8(screenBPercent->text);
        EXPECT_NE(std::find(said.begin(), said.end(), second), said.end()) << second;
    }
    EXPECT_NE(d.announcement.find(utf8(resultCaptionA->text)), std::string::npos);
    const auto again =
        std::find_if(d.buttons.begin(), d.buttons.end(), [](const auto& b) { return b.id == 0; });
    ASSERT_NE(again, d.buttons.end());
    EXPECT_EQ(utf8(style(txtb_restart).text), again->text);
}

TEST(Describe, TheReviewSaysEachRowAndTheCreditsTheirLines) {
    AppSession app(SessionOptions().addConfig("analyse_answers yes"));
    start(app);
    while (QuizState.current >= 0) {
        app.click(answerButtons[0]);
        app.settle();
    }
    ASSERT_EQ(STATE_REVIEW, QuizState.current);
    ScreenDescription d = describeScreen(QuizState.current);
    EXPECT_TRUE(d.texts[0].heading);
    EXPECT_EQ("Анализируем вашу анкету.", d.texts[0].text);
    const std::vector<std::string> said = paragraphs(d);
    EXPECT_NE(std::find(said.begin(), said.end(), utf8(reviewComments[0]->text)), said.end());
    EXPECT_NE(std::find(said.begin(), said.end(), utf8(reviewRowText[0])), said.end());

    app.click(creditsButton);
    app.settle();
    d = describeScreen(QuizState.current);
    EXPECT_EQ("credits", d.screen);
    EXPECT_EQ(utf8(creditsCaption->text), d.texts[0].text);
    EXPECT_TRUE(d.texts[0].heading);
    EXPECT_EQ(
        std::vector<std::string>({utf8(style(txtb_nocopy).text), utf8(style(txtb_exit).text)}),
        buttonTexts(d));
}

}  // namespace
