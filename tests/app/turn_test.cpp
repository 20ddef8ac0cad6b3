// Turning the page: the layout of a screen held upright (config/layouts/portrait.txt) replaces
// the configuration's while the window is taller than wide, and the screen on show stays what
// it was: the same question with the answers given so far, the same review page, the same
// result, the credits with their closing button. Turning back gives the very screen of before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/form.h"
#include "app/platform.h"
#include "app/review.h"
#include "app/scene.h"
#include "data/config.h"
#include "data/questions.h"
#include "quiz/scoring.h"
#include "tests/app/app_session.h"

namespace {

using platform::Orientation;

// A tall canvas: screens at the top, texts below, buttons at the bottom with a tap height; a
// background of its own (the fixture's terminal picture, to tell them apart).
const char* const kPortrait =
    "window_width 360 window_height 720\n"
    "background_picture intf_gfx\\\\terminal.jpg\n"
    "ScreenA {\n x 55 y 38 width 250 height 250\n}\n"
    "ScreenB {\n x 236 y 172 width 116 height 116\n}\n"
    "txt_intro {\n x 12 y 298 width 336\n}\n"
    "txtb_vars {\n x 12 y 296 width 336 tap_height 37\n}\n"
    "txt_aquestion {\n x 12 y 298 width 336 height 334\n}\n"
    "txt_res_cap {\n x 12 y 298 width 336\n}\n"
    "txtb_copy {\n x 12 y 646 width 300 tap_height 37\n}\n"
    "txtb_nocopy {\n x 12 y 646 width 300 tap_height 37\n}\n"
    "txtb_start {\n x 12 y 686 width 200 tap_height 37\n}\n"
    "txtb_restart {\n x 12 y 686 width 200 tap_height 37\n}\n"
    "txtb_exit {\n x 250 y 686 width 98 tap_height 37\n}\n";

// The layout file goes to the path named at the top, where applyLayout finds it. The extra
// configuration text is added only when there is some, so a plain call leaves the fixture's
// configuration untouched.
SessionOptions withPortraitLayout(const std::string& config = "") {
    SessionOptions options;
    options.write("config/layouts/portrait.txt", kPortrait);
    if (!config.empty()) options.addConfig(config);
    return options;
}

// Everything a widget shows and where: two screens alike in this are the same screen. What a
// hidden widget holds is not seen (the screen that shows it next gives it its text and place).
struct TextState {
    int32_t x, y, width, text_indent, wspace, tap_height, text_height;
    bool visible;
    std::string text;
    TextLook normal, hover;
    ClickHandler on_click;
    int32_t click_arg;
    bool operator==(const TextState& o) const {
        // Two hidden widgets are equal whatever they still hold. If just one is hidden the full
        // comparison runs and fails on the visible field, so a widget that appears or vanishes in
        // a turn is still noticed.
        if (!visible && !o.visible) return true;
        return x == o.x && y == o.y && width == o.width && text_indent == o.text_indent &&
               wspace == o.wspace && tap_height == o.tap_height && text_height == o.text_height &&
               visible == o.visible && text == o.text && normal == o.normal && hover == o.hover &&
               on_click == o.on_click && click_arg == o.click_arg;
    }
};

// Lists the widgets in a fixed order, and the number that difference() prints is the place in that
// order: 0 to 13 are the widgets named here, 14 is the first answer button, then come the credits
// lines and the review rows in threes of question, answer and comment. A new widget should be
// added here, or no scene comparison will look at it.
std::vector<TextState> everyText() {
    std::vector<wText*> all = {introText,      creditsButton,  creditsCaption, exitButton,
                               startButton,    screenACaption, screenAPercent, screenBCaption,
                               screenBPercent, resultText,     resultCaptionA, resultCommentA,
                               resultCaptionB, resultCommentB};
    for (wText* w : answerButtons) all.push_back(w);
    for (wText* w : creditsLines) all.push_back(w);
    for (int i = 0; i < REVIEW_ROWS; ++i) {
        all.push_back(reviewQuestions[i]);
        all.push_back(reviewAnswers[i]);
        all.push_back(reviewComments[i]);
    }
    std::vector<TextState> out;
    // The values follow the order of TextState's fields, since the braces fill them by position;
    // several neighbours are plain integers, so a swap would still compile.
    for (const wText* w : all)
        out.push_back({w->x, w->y, w->width, w->text_indent, w->wspace, w->tap_height,
                       w->text_height, w->visible, shown(w), w->normal_look, w->hover_look,
                       w->on_click, w->click_arg});
    return out;
}

// A snapshot by value, so it can be taken before a turn and compared after the live widgets have
// moved.
struct SceneState {
    std::vector<TextState> texts;
    // One row for ScreenA and one for ScreenB, each x, y, width, height and border. Comparisons
    // run over the ten numbers as one flat range.
    int32_t screens[2][5];
    bool showFirst, showSecond, mirroredB;
    int32_t canvas[2], captionWidth, captionHeight;
    bool operator==(const SceneState& o) const {
        return texts == o.texts &&
               std::equal(&screens[0][0], &screens[0][0] + 10, &o.screens[0][0]) &&
               showFirst == o.showFirst && showSecond == o.showSecond && mirroredB == o.mirroredB &&
               canvas[0] == o.canvas[0] && canvas[1] == o.canvas[1] &&
               captionWidth == o.captionWidth && captionHeight == o.captionHeight;
    }
};

// Where two scenes differ, for a failure's message.
std::string difference(const SceneState& a, const SceneState& b) {
    std::string out;
    for (size_t i = 0; i < a.texts.size() && i < b.texts.size(); ++i) {
        const TextState &x = a.texts[i], &y = b.texts[i];
        // The same equality as in SceneState, so a pair of hidden widgets is passed over here too.
        // Equal scenes therefore give an empty string, and the tests compare with "" to have the
        // differences printed when they fail.
        if (x == y) continue;
        out += "text " + std::to_string(i) + ":";
        if (x.x != y.x || x.y != y.y || x.width != y.width)
            out += " box " + std::to_string(x.x) + "," + std::to_string(x.y) + "," +
                   std::to_string(x.width) + " / " + std::to_string(y.x) + "," +
                   std::to_string(y.y) + "," + std::to_string(y.width);
        if (x.text_indent != y.text_indent || x.wspace != y.wspace || x.tap_height != y.tap_height)
            out += " spacing";
        if (x.text_height != y.text_height) out += " height";
        if (x.visible != y.visible) out += " visible";
        if (x.text != y.text) out += " text";
        if (!(x.normal == y.normal) || !(x.hover == y.hover)) out += " looks";
        if (x.on_click != y.on_click || x.click_arg != y.click_arg) out += " click";
        out += "\n";
    }
    if (!std::equal(&a.screens[0][0], &a.screens[0][0] + 10, &b.screens[0][0])) out += "screens\n";
    if (a.showFirst != b.showFirst || a.showSecond != b.showSecond) out += "screen pair\n";
    if (a.canvas[0] != b.canvas[0] || a.canvas[1] != b.canvas[1]) out += "canvas\n";
    if (a.captionWidth != b.captionWidth || a.captionHeight != b.captionHeight) out += "caption\n";
    return out;
}

// Reads the program's global widgets as they stand, so take it after the session has settled;
// before that a requested screen may not be on show yet.
SceneState scene() {
    SceneState s{};
    s.texts = everyText();
    const wScreen* screens[] = {screenA, screenB};
    for (int i = 0; i < 2; ++i) {
        const wScreen* w = screens[i];
        const int32_t row[5] = {w->x, w->y, w->width, w->height, w->border};
        std::copy(row, row + 5, s.screens[i]);
    }
    s.showFirst = screenPair->show_first;
    s.showSecond = screenPair->show_second;
    s.mirroredB = screenB->mirrored;
    s.canvas[0] = basement->width;
    s.canvas[1] = basement->height;
    s.captionWidth = caption->width;
    s.captionHeight = caption->height;
    return s;
}

// The quiz's own record: where it is and what has been answered.
struct QuizRecord {
    int32_t current, requested, savedState;
    std::vector<int32_t> chosen;
    bool operator==(const QuizRecord&) const = default;
};

// Copies the chosen answer of each loaded question, unanswered ones included, so an answer lost,
// changed or invented by a turn makes the records differ.
QuizRecord quiz() {
    QuizRecord r{QuizState.current, QuizState.requested, QuizState.savedState, {}};
    for (int row = 0; row < QuestionTable.count; ++row) r.chosen.push_back(chosenAnswer[row]);
    return r;
}

// Lays the screen out anew and then lets the session settle. A test that has to look between these
// two steps calls applyLayout itself, as AWaitingClickStillWaits does.
void turn(AppSession& app, Orientation to) {
    applyLayout(to);
    app.settle();
}

// Settles twice: first so that the start button is there to be clicked, then to carry out the
// click, which by itself only requests the next screen.
void start(AppSession& app) {
    app.settle();
    app.click(startButton);
    app.settle();
}

// Works only while a question is on show, because QuizState.current is used as a row number and is
// negative on the other screens. The choice wraps round the number of answers, so any choice from
// 0 up is allowed: choice 5 on a question with three answers clicks button 2.
void answer(AppSession& app, int choice) {
    const QuestionRow& q = QuestionTable.rows[QuizState.current];
    app.click(answerButtons[choice % q.answerCount]);
    app.settle();
}

TEST(Turn, AQuestionStaysWithItsAnswersAndComesBackAsItWas) {
    AppSession app(withPortraitLayout());
    start(app);
    answer(app, 1);
    answer(app, 2);
    // Rows count from 0, so after two answers the third question is on show. The fixed row 2 used
    // below depends on this.
    ASSERT_EQ(2, QuizState.current);
    const SceneState before = scene();
    const QuizRecord record = quiz();
    const uint32_t background = backgroundTexture->gl_name;

    turn(app, Orientation::Portrait);
    EXPECT_EQ(record, quiz());
    EXPECT_EQ(360, settings.window_width);
    EXPECT_EQ(720, basement->height);
    EXPECT_EQ(360, caption->width);
    EXPECT_NE(background, backgroundTexture->gl_name) << "the layout's own background";
    EXPECT_EQ(screenACaption->text, QuestionTable.rows[2].question);
    EXPECT_EQ(55, screenA->x);
    const QuestionRow& row = QuestionTable.rows[2];
    // Rebuilds the column of answers by hand. 296 is the y of txtb_vars in kPortrait and stands
    // for the top of the first answer's box, not of its text.
    int32_t y = 296;
    for (int k = 0; k < row.answerCount; ++k) {
        const wText* b = answerButtons[k];
        EXPECT_TRUE(b->visible);
        EXPECT_EQ(12, b->x);
        EXPECT_EQ(37, b->tap_height);
        EXPECT_EQ(y + b->TapAbove(), b->y) << "answer " << k << " in the middle of its box";
        // The button carries the answer's index in the answer table, not its position on the
        // screen. The click stores that index, which is why the turn must not lose it.
        EXPECT_EQ(b->click_arg, row.answerIndex[k]);
        // The next box starts 5 below this one, and a box is as high as its text but at least 37.
        // An answer up to 37 high moves the column from 296 to 338; one 50 high moves it to 351.
        y += std::max(b->text_height, 37) + 5;
    }

    turn(app, Orientation::Landscape);
    EXPECT_EQ("", difference(before, scene())) << "turned back, the question is laid out as before";
    EXPECT_EQ(record, quiz());

    // Answered after a turn, the answer belongs to this row and the next one follows.
    turn(app, Orientation::Portrait);
    app.click(answerButtons[0]);
    // The answer is recorded at the click itself, before the session settles; only the step to the
    // next question waits.
    EXPECT_EQ(row.answerIndex[0], chosenAnswer[2]);
    app.settle();
    EXPECT_EQ(3, QuizState.current);
}

TEST(Turn, TheResultStaysTheSameResult) {
    AppSession app(withPortraitLayout());
    start(app);
    while (QuizState.current >= 0) answer(app, QuizState.current);
    ASSERT_EQ(STATE_RESULT, QuizState.current);
    const SceneState before = scene();
    // Copies of the texts, taken before the turn writes the widgets again. They show that the
    // result is laid out anew and not worked out differently.
    const std::string headline = shown(resultText), best = shown(resultCaptionA),
                      second = shown(resultCaptionB), percent = shown(screenAPercent);

    turn(app, Orientation::Portrait);
    EXPECT_EQ(STATE_RESULT, QuizState.current);
    EXPECT_EQ(headline, shown(resultText));
    EXPECT_EQ(best, shown(resultCaptionA));
    EXPECT_EQ(second, shown(resultCaptionB));
    EXPECT_EQ(percent, shown(screenAPercent));
    EXPECT_EQ(before.showSecond, screenPair->show_second);
    EXPECT_EQ(298, resultText->y);
    // The first caption hangs below the headline with a gap of 10, so its place depends on how
    // many lines the headline takes at the new width: a headline 17 high puts it at 325.
    EXPECT_EQ(resultText->y + resultText->text_height + 10, resultCaptionA->y);
    // On the result screen the start button serves as the restart button: it takes the text of
    // txtb_restart but keeps the handler onStart.
    EXPECT_EQ(style(txtb_restart).text, startButton->text);
    EXPECT_EQ(&onStart, startButton->on_click);

    turn(app, Orientation::Landscape);
    EXPECT_EQ("", difference(before, scene()));
}

TEST(Turn, TheReviewStaysOnItsPage) {
    // A height of 60 makes the upright review page short enough to need a second page, while
    // kPortrait gives 334. The two layouts thus have different room for questions, and the page's
    // first question still has to stay.
    AppSession app(withPortraitLayout("analyse_answers yes\ntxt_aquestion {\n height 60\n}"));
    start(app);
    while (QuizState.current >= 0) answer(app, 1);
    ASSERT_EQ(STATE_REVIEW, QuizState.current);
    app.click(startButton);  // the second page
    app.settle();
    const int32_t page = reviewPageStart;
    // On the first page the start is 0, and a turn that fell back to the beginning would go
    // unnoticed.
    ASSERT_GT(page, 0);
    const SceneState before = scene();

    turn(app, Orientation::Portrait);
    EXPECT_EQ(STATE_REVIEW, QuizState.current);
    EXPECT_EQ(page, reviewPageStart);
    // Questions are numbered from 1 on the screen, so a page that starts at row 2 begins with "3.
    // ". Three characters are enough only while that number has one digit.
    EXPECT_EQ(std::to_string(page + 1) + ". ", shown(reviewQuestions[0]).substr(0, 3));
    EXPECT_EQ(298, reviewQuestions[0]->y);
    EXPECT_EQ(w1251("Анализируем вашу анкету."), shown(screenACaption));

    turn(app, Orientation::Landscape);
    EXPECT_EQ("", difference(before, scene()));
}

TEST(Turn, TheCreditsKeepTheirClosingButton) {
    AppSession app(withPortraitLayout());
    start(app);
    // One answer first, so that closing the credits has a question to go back to and an answer to
    // keep.
    answer(app, 0);
    app.click(creditsButton);
    app.settle();
    ASSERT_EQ(STATE_CREDITS, QuizState.current);
    const SceneState before = scene();

    turn(app, Orientation::Portrait);
    // The button that opened the credits is also the one that closes them. A turn that set it up
    // as on a question screen would leave no way back.
    EXPECT_EQ(&onCreditsClose, creditsButton->on_click);
    EXPECT_EQ(style(txtb_nocopy).text, creditsButton->text);
    EXPECT_EQ(646, creditsButton->y);
    EXPECT_FALSE(startButton->visible) << "a question is waiting";
    turn(app, Orientation::Landscape);
    EXPECT_EQ("", difference(before, scene()));

    turn(app, Orientation::Portrait);
    app.click(creditsButton);
    app.settle();
    EXPECT_EQ(1, QuizState.current);
    EXPECT_EQ(QuestionTable.rows[0].answerIndex[0], chosenAnswer[0]);
}

// A click the timer has not carried out yet is carried out after the turn.
TEST(Turn, AWaitingClickStillWaits) {
    AppSession app(withPortraitLayout());
    start(app);
    app.click(answerButtons[0]);
    ASSERT_EQ(1, QuizState.requested);
    ASSERT_EQ(0, QuizState.current);
    // Not turn(), which would settle and carry out the click before the checks below.
    applyLayout(Orientation::Portrait);
    EXPECT_EQ(0, QuizState.current);
    EXPECT_EQ(1, QuizState.requested);
    app.settle();
    EXPECT_EQ(1, QuizState.current);
}

// Held upright from the start, the first paint builds the scene in the portrait layout; a
// questionnaire without one keeps its own.
TEST(Turn, BeforeTheFirstPaintOnlyTheSettingsChange) {
    AppSession app(withPortraitLayout().beforeFirstPaint());
    applyLayout(Orientation::Portrait);
    EXPECT_EQ(360, settings.window_width);
    app.firstPaint();
    app.settle();
    EXPECT_EQ(360, basement->width);
    // A single button's y is the top of its text, so 686 arrives unchanged; only the column of
    // answers adds TapAbove.
    EXPECT_EQ(686, startButton->y);
    EXPECT_EQ(12, introText->x);
}

TEST(Turn, WithoutAPortraitLayoutTheConfigurationStays) {
    AppSession app;
    start(app);
    const SceneState before = scene();
    turn(app, Orientation::Portrait);
    // The landscape width is kept although Portrait was asked for, as this session has no layout
    // file to read.
    EXPECT_EQ(640, settings.window_width);
    EXPECT_EQ("", difference(before, scene()));
}

}  // namespace
