// The keyboard: SDL's key events, as the window layer turns them into calls of the form's key
// handler, press the buttons on screen exactly as a click would.
#include <gtest/gtest.h>

#include <string>

#include "app/backends/sdl_common.h"
#include "app/flow.h"
#include "app/platform.h"
#include "app/scene.h"
#include "data/questions.h"
#include "quiz/scoring.h"
#include "tests/app/app_session.h"

namespace {

void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    platform::sdl::dispatch(e);
}

// Row 1 has ten answers, row 2 three.
std::string tenAnswers() {
    std::string ques = "? \"Десять ответов\"\n";
    for (int i = 1; i <= 10; ++i)
        ques += ": \"Ответ " + std::to_string(i) + "\" \"Комментарий " + std::to_string(i) + "\"\n";
    ques += "? \"Три ответа\"\n";
    for (int i = 1; i <= 3; ++i)
        ques += ": \"Ответ " + std::to_string(i) + "\" \"Комментарий " + std::to_string(i) + "\"\n";
    return ques;
}

void startWithEnter(AppSession& app) {
    app.settle();
    key(SDLK_RETURN);
    app.settle();
    ASSERT_EQ(QuizState.current, 0);
}

TEST(Keys, EachDigitChoosesTheAnswerShownAtItsPlace) {
    AppSession app(SessionOptions().write("database/varden/creaques.txt", tenAnswers()));
    startWithEnter(app);
    const QuestionRow& q = QuestionTable.rows[0];
    ASSERT_EQ(q.answerCount, 10);
    struct {
        SDL_Keycode sym;
        int place;  // 0 the first answer shown
    } cases[] = {
        {SDLK_1, 0},    {SDLK_2, 1},    {SDLK_3, 2},    {SDLK_4, 3},    {SDLK_5, 4},
        {SDLK_6, 5},    {SDLK_7, 6},    {SDLK_8, 7},    {SDLK_9, 8},    {SDLK_0, 9},
        {SDLK_KP_1, 0}, {SDLK_KP_5, 4}, {SDLK_KP_9, 8}, {SDLK_KP_0, 9}, {SDLK_3, 2},
    };
    // Without a tick in between every key answers the row on screen again, as a second click
    // does: the row remembers the latest, and the next row is still the one after it.
    for (const auto& c : cases) {
        key(c.sym);
        EXPECT_EQ(chosenAnswer[0], q.answerIndex[c.place]) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(answers[q.answerIndex[c.place]].chosen, 1) << SDL_GetKeyName(c.sym);
        EXPECT_EQ(QuizState.requested, 1) << SDL_GetKeyName(c.sym);
    }
    app.settle();
    EXPECT_EQ(QuizState.current, 1);
}

TEST(Keys, KeysForHiddenButtonsDoNothing) {
    AppSession app(SessionOptions().write("database/varden/creaques.txt", tenAnswers()));
    app.settle();
    // The intro shows no answers.
    for (SDL_Keycode sym : {SDLK_1, SDLK_0, SDLK_KP_1}) key(sym);
    EXPECT_EQ(QuizState.requested, STATE_INTRO);
    startWithEnter(app);
    key(SDLK_1);
    app.settle();
    ASSERT_EQ(QuizState.current, 1);
    const QuestionRow& q = QuestionTable.rows[1];
    ASSERT_EQ(q.answerCount, 3);
    resetAnswerState();
    // Three answers: 4 to 0 reach hidden buttons; the start button is hidden on a question.
    for (SDL_Keycode sym :
         {SDLK_4, SDLK_9, SDLK_0, SDLK_KP_4, SDLK_RETURN, SDLK_SPACE, SDLK_KP_ENTER}) {
        key(sym);
        EXPECT_EQ(QuizState.requested, 1) << SDL_GetKeyName(sym);
    }
    for (int k = 0; k < q.answerCount; ++k) EXPECT_EQ(answers[q.answerIndex[k]].chosen, 0);
    // Keys other than these, a held key's repeats and keys with Ctrl or Alt press nothing.
    key(SDLK_a);
    key(SDLK_3, KMOD_NONE, 1);
    key(SDLK_3, KMOD_LCTRL);
    key(SDLK_3, KMOD_RALT);
    EXPECT_EQ(QuizState.requested, 1);
    key(SDLK_3, KMOD_LSHIFT);  // Shift changes nothing of a digit key
    EXPECT_EQ(chosenAnswer[1], q.answerIndex[2]);
    EXPECT_NE(QuizState.requested, 1);
}

TEST(Keys, EnterAndSpacePressTheVisibleStartPageAndAgainButtons) {
    // Two questions with the review between them and the result.
    AppSession app(SessionOptions().addConfig("analyse_answers yes"));
    app.settle();
    key(SDLK_SPACE);
    EXPECT_EQ(QuizState.requested, 0);
    app.settle();
    while (QuizState.current >= 0) {
        key(SDLK_2);
        app.settle();
    }
    ASSERT_EQ(QuizState.current, STATE_REVIEW);
    ASSERT_TRUE(startButton->visible);
    // Each press turns a page, as the page button does, until the result.
    int presses = 0;
    while (QuizState.current == STATE_REVIEW && presses < 20) {
        key(presses % 2 == 0 ? SDLK_RETURN : SDLK_KP_ENTER);
        app.settle();
        ++presses;
    }
    EXPECT_EQ(QuizState.current, STATE_RESULT);
    for (int row = 0; row < QuestionTable.count; ++row)
        EXPECT_EQ(chosenAnswer[row], QuestionTable.rows[row].answerIndex[1]) << row;
    // On the result the button starts again.
    key(SDLK_SPACE);
    app.settle();
    EXPECT_EQ(QuizState.current, 0);
}

TEST(Keys, BeforeTheFirstPaintKeysDoNothing) {
    AppSession app(SessionOptions().beforeFirstPaint());
    key(SDLK_RETURN);
    key(SDLK_ESCAPE);
    EXPECT_EQ(QuizState.requested, STATE_INTRO);
    EXPECT_FALSE(platform::sdl::quitRequested);
}

TEST(Keys, EscapePressesTheExitButton) {
    AppSession app;
    app.settle();
    key(SDLK_ESCAPE);
    EXPECT_EQ(platform::runMessageLoop(), 0);  // returns at once: the form is closed
}

}  // namespace
