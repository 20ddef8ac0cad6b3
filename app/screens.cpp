#include "app/screens.h"

#include <algorithm>
#include <cstdio>

#include "app/scene.h"
#include "base/cp1251.h"
#include "base/numbers.h"
#include "data/config.h"
#include "data/places.h"
#include "data/questions.h"

char questionNumberText[128] = {};

void showIntro(bool restyleStart) {
    introText->Show();
    showOnly(Group::intro | Group::start);
    showTerminal();
    // Styling the button again would lay its text out with the style's own look, a taller box
    // than the scene gave it: only a button the review turned into its page button needs it.
    if (restyleStart) startButton->ApplyStyle(style(txtb_start));
    startButton->Show();
}

void showCredits(bool startShown) {
    showOnly(Group::credits | Group::start);
    showTerminal();
    if (startShown)
        startButton->Show();
    else
        startButton->Hide();
    creditsCaption->Show();
    for (wText* line : creditsLines) line->Show();
}

void showQuestionScreen() {
    showOnly(Group::screenAText | Group::answers);
    screenPair->HideSecond();
    setPercentScale(screenAPercent, kQuestionNumberScale);
    screenAPercent->Show();
    screenACaption->Show();
    screenA->LayoutTexts();
    screenACaption->normal_look.color = ColorRGBA(0, 255, 0, 255);
}

void showQuestion(int32_t row, bool newRun) {
    const QuestionRow& question = QuestionTable.rows[row];
    screenACaption->SetText(question.question);
    const bool last = row == QuestionTable.rowsInUse() - 1;
    std::snprintf(questionNumberText, sizeof questionNumberText, cp1251<"Вопрос №%d%s\n">, row + 1,
                  last ? cp1251<" (и последний...)"> : "");
    screenAPercent->SetText(questionNumberText);

    hideGroup(Group::answers);
    if (newRun) screenA->picture->Load(kTerminalPicture);

    // An answer whose text is less tall than the layout's tap height stands in the middle of a
    // box that tall (none unless the layout asks for a larger target); configured values may be
    // huge.
    int32_t y = style(txtb_vars).y;
    for (int k = 0; k < question.answersInUse(); ++k) {
        wText* button = answerButtons[k];
        button->SetText(question.answerText[k]);
        const int32_t box = std::max(button->text_height, button->tap_height);
        button->y = satAdd(y, button->TapAbove());
        y = satAdd(satAdd(y, box), kAnswerGap);
        button->Show();
    }
}
