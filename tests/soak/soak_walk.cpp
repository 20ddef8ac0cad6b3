/*
 * Walks the running program with seeded random actions and checks its screens after each one.
 * run() alternates step(), which picks one action by a roll, with check(), which tests first the
 * quiz state and then the widgets of the current screen. Inside step(), observe() compares the
 * state with the last one seen, counts the change and verifies a result as soon as it appears.
 * Widgets, answers and quiz state are globals of the program, so the session must have built its
 * scene before the walker is constructed.
 */
#include "tests/soak/soak_walk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/review.h"
#include "app/scene.h"
#include "app/screens.h"
#include "base/cp1251.h"
#include "data/config.h"
#include "data/questions.h"
#include "quiz/scoring.h"

namespace {

// What the result screen shows, as text.
struct ResultShot {
    // Compared by position: five entries for the result texts, and five more (four screen texts
    // and the mirroring) when the first result caption is visible.
    std::vector<std::string> parts;
    bool operator==(const ResultShot&) const = default;
};

// Building a std::string from a null pointer is undefined, so a null text becomes a marker that
// can still be compared and printed.
std::string textOf(const wText* w) {
    return w->text != nullptr ? std::string(w->text) : std::string("<null>");
}

// Copies the pointers as they are at the time of the call; a widget created later in place of one
// of these would not be followed.
std::vector<wText*> allTexts() {
    std::vector<wText*> all = {introText,      creditsButton,  creditsCaption, exitButton,
                               startButton,    screenACaption, screenAPercent, screenBCaption,
                               screenBPercent, resultText,     resultCaptionA, resultCommentA,
                               resultCaptionB, resultCommentB};
    all.insert(all.end(), answerButtons, answerButtons + ANSWER_BUTTONS);
    all.insert(all.end(), creditsLines, creditsLines + CREDITS_LINES);
    all.insert(all.end(), reviewQuestions, reviewQuestions + REVIEW_ROWS);
    all.insert(all.end(), reviewAnswers, reviewAnswers + REVIEW_ROWS);
    all.insert(all.end(), reviewComments, reviewComments + REVIEW_ROWS);
    return all;
}

std::string stateName(int32_t s) {
    switch (s) {
        case STATE_RESULT:
            return "result";
        case STATE_INTRO:
            return "intro";
        case STATE_CREDITS:
            return "credits";
        case STATE_REVIEW:
            return "review";
        default:
            return "row " + std::to_string(s);
    }
}

class Soak {
  public:
    Soak(SoakSession& session, uint32_t seed) : s_(session), rng_(seed), texts_(allTexts()) {}

    void run(int steps) {
        // Starting from the live state keeps the first observe() from counting a transition that
        // happened before the walk.
        lastCurrent_ = QuizState.current;
        check("after the first paint");
        const bool trace = std::getenv("CQ_SOAK_TRACE") != nullptr;
        for (int i = 0; i < steps && !::testing::Test::HasFatalFailure(); ++i) {
            // Failures raised by observe() inside step() get their step number from this trace,
            // since check() adds its own description only later.
            SCOPED_TRACE("step " + std::to_string(i));
            const std::string what = step();
            if (trace)
                std::printf("%d: %s -> %s (requested %s, saved %s)\n", i, what.c_str(),
                            stateName(QuizState.current).c_str(),
                            stateName(QuizState.requested).c_str(),
                            stateName(QuizState.savedState).c_str());
            ++counts_.steps;
            check("step " + std::to_string(i) + " (" + what + ")");
            // One broken rule is reported with its step; the rest of the walk would only repeat it.
            if (::testing::Test::HasFailure()) break;
        }
    }

    const SoakCounts& counts() const { return counts_; }

  private:
    SoakSession& s_;
    // The only source of randomness, so a seed replays the same walk with the same standard
    // library. Adding, removing or reordering a draw changes every action after it.
    std::mt19937 rng_;
    std::vector<wText*> texts_;
    SoakCounts counts_;
    int32_t lastCurrent_ = STATE_INTRO;
    // The first screen seen for each set of chosen answers, keyed by their indices in ascending
    // order.
    std::map<std::vector<int32_t>, ResultShot> results_;

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // Both bounds are inclusive and reach five past each edge: a width of 640 gives -5 to 645, so
    // points outside the window are tried too.
    int32_t randomX() { return uniform(-5, settings.window_width + 5); }
    int32_t randomY() { return uniform(-5, settings.window_height + 5); }

    // A visible, clickable widget: mostly the buttons that move the quiz on.
    wText* pickVisible(bool buttonsOnly) {
        // The odds are drawn anew for each call: the exit button stays in with 1 chance in 31, the
        // credits button with 1 in 8 during the review and 1 in 3 elsewhere.
        std::vector<wText*> candidates;
        for (wText* w : texts_) {
            // Clicks aim 2 right of the left edge and at half the text height, so a box too narrow
            // or without height offers no point to hit.
            if (!w->visible || !w->standalone || w->text_height <= 0 || w->width <= 2) continue;
            const bool button = w->on_click != nullptr;
            if (buttonsOnly && !button) continue;
            // The exit button only closes the window; it is pressed now and then.
            if (w == exitButton && uniform(0, 30) != 0) continue;
            // The credits button is always there; taken as often as the others, it would
            // restart the review before its last page was ever reached.
            if (w == creditsButton && uniform(0, QuizState.current == STATE_REVIEW ? 7 : 2) != 0)
                continue;
            candidates.push_back(w);
        }
        // The draws above can remove the last candidates as well, and an empty list would ask
        // uniform() for the invalid range 0 to -1. Callers must handle the null.
        if (candidates.empty()) return nullptr;
        return candidates[uniform(0, static_cast<int>(candidates.size()) - 1)];
    }

    // Every screen change is noted right after the action that made it: the result is checked
    // against the answers it was composed from, before a later action of the same step (a
    // release on the restart button) starts a new run.
    void observe() {
        const int32_t current = QuizState.current;
        // Leaving a state and coming back within one action goes unnoticed here, which is why
        // callers observe after each single click or tick.
        if (current != lastCurrent_) {
            ++counts_.transitions;
            if (current >= 0) ++counts_.questionsShown;
            if (current == STATE_RESULT) checkResultComposition();
        }
        lastCurrent_ = current;
    }

    void click(const wText* w) {
        s_.click(w);
        observe();
    }

    // Observing after every tick, not once at the end, catches a result that one tick enters and
    // the next one leaves.
    void tick(int count) {
        for (int i = 0; i < count; ++i) {
            s_.tick();
            observe();
        }
    }

    std::string step() {
        // Out of 100 rolls, 36 click a button, 26 tick, 6 click any text, 7 move, 7 press and
        // release anywhere, 6 hold a press over ticks, 4 right-click, 3 reopen credits over a
        // result and 5 paint. Away from the result screen, the rolls 92 to 94 fall through to
        // paint as well.
        const int roll = uniform(0, 99);
        if (roll < 36) {
            wText* w = pickVisible(true);
            if (w == nullptr) return "no button";
            // The handlers and the label are read before the click, because the click may give the
            // same widget another handler or text.
            if (w == creditsButton && w->on_click == onCreditsOpen) ++counts_.creditsOpened;
            if (w == startButton && w->on_click == showReviewPage) ++counts_.reviewPages;
            // Windows-1251 uses one byte per character, so cutting at 24 bytes cannot split a
            // letter; converting to UTF-8 first could.
            const std::string label = cq::cp1251ToUtf8(textOf(w).substr(0, 24).c_str());
            click(w);
            return "click \"" + label + "\"";
        }
        if (roll < 62) {
            const int n = uniform(1, 3);
            tick(n);
            return "tick x" + std::to_string(n);
        }
        if (roll < 68) {
            // Buttons are candidates here too, but clicks on them from this branch do not enter
            // the credits and review counts.
            wText* w = pickVisible(false);
            if (w == nullptr) return "no text";
            click(w);
            return "click on text";
        }
        if (roll < 75) {
            s_.move(randomX(), randomY());
            return "move";
        }
        if (roll < 82) {
            // The release draws its own button and place, so pairs that do not match, such as left
            // down and right up, are covered.
            const int button = uniform(0, 2);
            s_.press(randomX(), randomY(), button);
            if (uniform(0, 1) == 1) s_.move(randomX(), randomY());
            s_.release(randomX(), randomY(), uniform(0, 2));
            observe();
            return "press and release anywhere";
        }
        if (roll < 88) {
            // A press whose release comes only after the screen has changed under it.
            wText* w = pickVisible(true);
            if (w == nullptr) return "no button";
            // The point is kept from before the ticks: the release must land where the press was,
            // even if the widget has since moved or been hidden.
            const int32_t x = w->x + 2, y = w->y + w->text_height / 2;
            s_.move(x, y);
            s_.press(x, y);
            tick(uniform(1, 3));
            s_.release(x, y);
            observe();
            return "press, ticks, release";
        }
        if (roll < 92) {
            wText* w = pickVisible(true);
            if (w == nullptr) return "no button";
            const int32_t x = w->x + 2, y = w->y + w->text_height / 2;
            s_.move(x, y);
            s_.press(x, y, 1);
            s_.release(x, y, 1);
            observe();
            return "right click";
        }
        if (roll < 95 && QuizState.current == STATE_RESULT &&
            creditsButton->on_click == onCreditsOpen) {
            // The result composed again: opened credits, maybe some ticks, closed.
            ++counts_.creditsOpened;
            // With zero ticks the closing click follows the opening one with no timer call in
            // between.
            click(creditsButton);
            tick(uniform(0, 2));
            click(creditsButton);
            return "credits over the result";
        }
        s_.paint();
        observe();
        return "paint";
    }

    bool validState(int32_t st) const {
        // Question rows run from 0 to count - 1, so with an empty table no row is valid and only
        // the four named states remain.
        return (st >= 0 && st < QuestionTable.count) || st == STATE_RESULT || st == STATE_INTRO ||
               st == STATE_CREDITS || st == STATE_REVIEW;
    }

    // A failed ASSERT returns from this method at once. That keeps checkScreen() from using an
    // invalid state as an index into the question table.
    void check(const std::string& when) {
        SCOPED_TRACE(when + ", on " + stateName(QuizState.current));
        const int32_t current = QuizState.current;
        ASSERT_TRUE(validState(current)) << "current " << current;
        // The start button asks for row 0 even when the table is empty; the transition then
        // goes on to the review or the result.
        ASSERT_TRUE(validState(QuizState.requested) || QuizState.requested == 0)
            << "requested " << QuizState.requested;
        // The saved state may be a row, the intro, the result or the review, but not the credits
        // view itself.
        ASSERT_TRUE(QuizState.savedState == STATE_INTRO ||
                    (validState(QuizState.savedState) && QuizState.savedState != STATE_CREDITS))
            << "savedState " << QuizState.savedState;
        EXPECT_FALSE(QuizState.timerBusy);

        // Every text any widget points at is readable memory (AddressSanitizer checks the read).
        for (const wText* w : texts_) {
            if (w->text == nullptr) continue;
            // The read runs up to the terminator; the limit of 1048576 bytes also reports a text
            // that has lost its end.
            EXPECT_LT(std::strlen(w->text), size_t{1} << 20);
        }

        checkScreen(current);
    }

    void expectShown(const wText* w, bool shown, const char* name) {
        EXPECT_EQ(w->visible, shown) << name << (shown ? " should be shown" : " should be hidden");
    }

    void checkScreen(int32_t current) {
        const bool credits = current == STATE_CREDITS;
        expectShown(exitButton, true, "exitButton");
        expectShown(creditsButton, true, "creditsButton");
        expectShown(creditsCaption, credits, "creditsCaption");
        for (const wText* line : creditsLines) expectShown(line, credits, "a credits line");
        expectShown(introText, current == STATE_INTRO, "introText");
        expectShown(resultText, current == STATE_RESULT, "resultText");
        // Each comment goes with its caption, the second pair needs the first, and neither may
        // appear outside the result. The second screen is then shown exactly when the second
        // caption is.
        EXPECT_EQ(resultCommentA->visible, resultCaptionA->visible);
        EXPECT_EQ(resultCommentB->visible, resultCaptionB->visible);
        if (resultCaptionB->visible) {
            EXPECT_TRUE(resultCaptionA->visible);
        }
        if (current != STATE_RESULT) {
            EXPECT_FALSE(resultCaptionA->visible);
        }
        EXPECT_TRUE(screenPair->show_first);
        EXPECT_EQ(screenPair->show_second, current == STATE_RESULT && resultCaptionB->visible);

        // The credits button always carries a matching text and handler.
        const bool closing = creditsButton->on_click == onCreditsClose;
        EXPECT_TRUE(closing || creditsButton->on_click == onCreditsOpen);
        // Compares pointers, not contents: the button must point at the style's own text, so an
        // equal copy would fail.
        EXPECT_EQ(creditsButton->text, style(closing ? txtb_nocopy : txtb_copy).text);
        // Checked in one direction only: the closing handler may already be set while another
        // state is still current.
        if (credits) {
            EXPECT_TRUE(closing) << "the credits view must offer to close itself";
        }

        if (current >= 0) {
            checkQuestion(current);
        } else {
            for (const wText* b : answerButtons) expectShown(b, false, "an answer button");
        }
        if (current == STATE_REVIEW) {
            checkReview();
        } else {
            for (int i = 0; i < REVIEW_ROWS; ++i) {
                expectShown(reviewQuestions[i], false, "a review question");
                expectShown(reviewAnswers[i], false, "a review answer");
                expectShown(reviewComments[i], false, "a review comment");
            }
        }

        switch (current) {
            case STATE_INTRO:
            case STATE_CREDITS:
                expectShown(screenACaption, false, "screenACaption");
                expectShown(screenAPercent, false, "screenAPercent");
                // In the credits view the start button stands only where no question and no
                // review is waiting.
                expectShown(
                    startButton,
                    !credits || (QuizState.savedState < 0 && QuizState.savedState != STATE_REVIEW),
                    "startButton");
                // The handler is tied to the intro only; when the credits view shows this button,
                // its handler is not checked.
                if (!credits) {
                    EXPECT_EQ(startButton->on_click, onStart);
                }
                break;
            case STATE_REVIEW:
                expectShown(startButton, true, "the page button");
                expectShown(screenACaption, true, "screenACaption");
                EXPECT_EQ(textOf(screenACaption), cq::utf8ToCp1251("Анализируем вашу анкету."));
                break;
            case STATE_RESULT:
                expectShown(startButton, true, "the restart button");
                EXPECT_EQ(startButton->on_click, onStart);
                break;
            // check() has already rejected unknown states, so what arrives here is a question row.
            default:
                expectShown(startButton, false, "startButton");
                break;
        }
    }

    void checkQuestion(int32_t row) {
        const QuestionRow& r = QuestionTable.rows[row];
        expectShown(screenACaption, true, "the question");
        expectShown(screenAPercent, true, "the question number");
        // Pointer equality again: the widgets must show the table's own question and the shared
        // number buffer, not copies of them.
        EXPECT_EQ(screenACaption->text, r.question);
        EXPECT_EQ(screenAPercent->text, questionNumberText);
        const std::string number = cq::utf8ToCp1251("Вопрос №") + std::to_string(row + 1);
        // rfind with position 0 can match only at the start, so this is a prefix test; row 0 must
        // begin with number 1.
        EXPECT_EQ(std::string(questionNumberText).rfind(number, 0), 0u) << questionNumberText;
        const bool lastRow = row == QuestionTable.count - 1;
        // Comparing two booleans demands the marker on the last row and forbids it on every other
        // row.
        EXPECT_EQ(std::string(questionNumberText).find(cq::utf8ToCp1251("(и последний...)")) !=
                      std::string::npos,
                  lastRow);
        for (int k = 0; k < ANSWER_BUTTONS; ++k) {
            const wText* b = answerButtons[k];
            // With three answers, buttons 0 to 2 must be shown and the rest hidden.
            if (k >= r.answerCount) {
                expectShown(b, false, "an answer button past the row's answers");
                continue;
            }
            expectShown(b, true, "an answer button of the row");
            EXPECT_EQ(b->text, r.answerText[k]);
            EXPECT_EQ(b->on_click, onAnswer);
            // The click argument is an index into the global answers array, not the button's
            // position on the screen.
            EXPECT_EQ(b->click_arg, r.answerIndex[k]);
        }
    }

    // The rows shown are consecutive questions numbered from the page's first, each with the
    // answer chosen for it and that answer's comment.
    void checkReview() {
        int shown = 0;
        int firstNumber = 0;
        for (int i = 0; i < REVIEW_ROWS; ++i) {
            if (!reviewQuestions[i]->visible) {
                EXPECT_FALSE(reviewAnswers[i]->visible);
                EXPECT_FALSE(reviewComments[i]->visible);
                continue;
            }
            // If rows 0, 1 and 3 were visible, row 3 would find shown at 2 and fail.
            EXPECT_EQ(i, shown) << "review rows shown with a gap";
            ++shown;
            // atoi stops at the dot, so "12. Text" gives 12. A text without a leading number gives
            // 0, which the range check below rejects before it is used as an index.
            const int number = std::atoi(reviewQuestions[i]->text);
            if (i == 0) firstNumber = number;
            ASSERT_EQ(number, firstNumber + i) << textOf(reviewQuestions[i]);
            ASSERT_TRUE(number >= 1 && number <= QuestionTable.count);
            const option& a = answers[chosenAnswer[number - 1]];
            EXPECT_EQ(reviewAnswers[i]->text, a.text.get());
            EXPECT_EQ(reviewComments[i]->text, a.comment.get());
            const std::string expected =
                std::to_string(number) + ". " + QuestionTable.rows[number - 1].question;
            // A longer line is expected to be cut to its first 4095 bytes.
            EXPECT_EQ(textOf(reviewQuestions[i]), expected.substr(0, 4095));
        }
    }

    // The profile counts the chosen answers only, so the chosen set decides the verdict: the
    // same set must always give the same screen.
    void checkResultComposition() {
        ++counts_.results;
        // Collected by index, so the order in which the answers were clicked does not affect the
        // key.
        std::vector<int32_t> chosen;
        for (int32_t a = 0; a < answerTotal; ++a)
            if (answers[a].chosen) chosen.push_back(a);
        for (int32_t row = 0; row < QuestionTable.count; ++row) {
            const int32_t a = chosenAnswer[row];
            ASSERT_TRUE(a >= 0 && a < answerTotal);
            // The row's question is identified through its first answer, so every row needs at
            // least one.
            const int32_t question = answers[QuestionTable.rows[row].answerIndex[0]].questionIndex;
            // Index 0 is accepted on any row; every other index must belong to the row's own
            // question.
            if (a != 0 || row == 0) {
                EXPECT_EQ(answers[a].questionIndex, question)
                    << "row " << row << " remembers an answer of another question";
            }
        }
        ResultShot shot;
        // Hidden widgets are recorded as a marker, so text left over in them from an earlier
        // result cannot make two equal results differ.
        for (const wText* w :
             {resultText, resultCaptionA, resultCommentA, resultCaptionB, resultCommentB})
            shot.parts.push_back(w->visible ? textOf(w) : "<hidden>");
        if (resultCaptionA->visible) {
            for (const wText* w : {screenACaption, screenAPercent, screenBCaption, screenBPercent})
                shot.parts.push_back(textOf(w));
            shot.parts.push_back(screenB->mirrored ? "mirrored" : "plain");
        }
        // emplace leaves an existing entry untouched, so every later result is compared with the
        // first one for the same answers.
        const auto [it, inserted] = results_.emplace(chosen, shot);
        if (!inserted) {
            ++counts_.recomposed;
            EXPECT_EQ(it->second.parts, shot.parts) << "the same answers composed another result";
        }
    }
};

}  // namespace

SoakCounts soakWalk(SoakSession& session, uint32_t seed, int steps) {
    Soak soak(session, seed);
    soak.run(steps);
    return soak.counts();
}
