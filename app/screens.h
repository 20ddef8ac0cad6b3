// The screens without data of their own: the intro, a question and the credits. Like the result
// (result.h) and the review (review.h), each fills and shows its widgets from what it is given
// and hides the groups it does not show (scene.h); none keeps state or binds a click: the flow
// does that (flow.h).
#pragma once

#include <cstdint>

// The intro's text, the start button and screen A with the seeing-glass; with `restyleStart`
// the button takes the start button's style again (its text, place and looks).
void showIntro(bool restyleStart);

// The credits' caption and lines over screen A with the seeing-glass; the start button shown
// or hidden as asked, with whatever it said before.
void showCredits(bool startShown);

// Screen A's texts as the questions show them: the question at the top in green, its number
// at the bottom in the number's look; everything but screen A and the answers hidden.
void showQuestionScreen();

// The question of row `row` (one with answers) with its number and its answers one below the
// other; with `newRun`, screen A's picture is the seeing-glass again.
void showQuestion(int32_t row, bool newRun);

// The question number shown under the question ("Вопрос №3\n").
extern char questionNumberText[128];
