/*
 * Fills the result screen from the scoring's verdict. composeResult formats the texts into global
 * buffers, hands these to the scene's widgets, loads the pictures and places the result texts one
 * under another from the top down. A best percentage of 1 or less takes a separate path, which
 * shows one fixed text and returns early. The scene's widgets must exist by then, since they are
 * used without a null check.
 */
#include "app/result.h"

#include <cstdio>

#include "app/scene.h"
#include "base/cp1251.h"
#include "base/numbers.h"
#include "data/config.h"
#include "data/creatures.h"
#include "quiz/scoring.h"
#include "widgets/tree.h"

char headlineText[256] = {};
char bestCaptionText[256] = {};
char secondCaptionText[256] = {};
char bestPercentText[16] = {};
char secondPercentText[16] = {};
char resultSummaryText[288] = {};

namespace {

// Entries 4 and 5 are the same: both halves of an even split are "partly".
const char* const kDegreePhrases[DEGREE_PHRASES] = {
    cp1251<"Но где-то, в тёмных глубинах вашего подсознания, кроется">,
    cp1251<"Но в глубине вашей души есть частичка от существа">,
    cp1251<"Но, судя по всему, в вашей родословной имеется существо">,
    cp1251<"Но нельзя не считаться с тем, что с вашей биологической сущностью соседствует">,
    cp1251<"отчасти">,
    cp1251<"отчасти">,
    cp1251<"лицом и телом вполне сойдёте за существо">,
    cp1251<"по жизни">,
    cp1251<"в общем и целом">,
    cp1251<"практически чистокровное существо">,
};

const char* const kUnidentifiedText = cp1251<
    "Увы, наука решительно затрудняется идентифицировать такую экзотику, как вы. :(\n"
    "Единственное утешение - скромная надежда на то, что это не насовсем. Ибо наука таки "
    "развивается, товарищи! ;)">;

// A creature may lack any of its texts; it then shows the empty text.
const char* orEmpty(const vstring& text) {
    // A missing text tests false. snprintf's %s must not be given a null pointer, so the empty
    // literal goes there instead.
    return text ? text.get() : "";
}

// Configured positions and scales may be huge: stop at the int32 limits.
void stackBelow(wText* text, const wText* above, int32_t gap) {
    // Uses the position and height of the text above, so that one must have its text and its place
    // first.
    text->y = satAdd(satAdd(above->y, above->text_height), gap);
}

}  // namespace

// 14 gives 19 / 10 = 1 and 15 gives 2; 100 gives 10, which is cut to 9. Percentages from 35 to 54
// read alike.
const char* degreePhrase(int32_t percent) {
    int32_t index = (percent + 5) / 10;
    if (index < 0) index = 0;
    if (index >= DEGREE_PHRASES) index = DEGREE_PHRASES - 1;
    return kDegreePhrases[index];
}

void composeResult(ScoreResult r) {
    // Screen A's texts stay as they were until a creature is shown in them.
    showOnly(Group::start | Group::result | Group::screenAText | Group::screenBText);
    startButton->Show();
    startButton->SetText(style(txtb_restart).text);
    startButton->ApplyStyle(style(txtb_restart));

    // Cleared before the branch, so the early return below leaves no summary of a former result
    // behind.
    resultSummaryText[0] = '\0';
    if (r.bestPercent <= 1) {
        std::snprintf(headlineText, sizeof headlineText, "%s", kUnidentifiedText);
        screenA->picture->Load(kUnidentifiedPicture);
        screenPair->HideSecond();
        // showOnly kept the whole result group, so the four texts this outcome does not use are
        // hidden one by one.
        resultText->SetText(headlineText);
        resultText->Show();
        resultCaptionA->Hide();
        resultCommentA->Hide();
        resultCaptionB->Hide();
        resultCommentB->Hide();
        return;
    }

    // bestIndex is used from here on, past the unidentified case, and must be a valid row of
    // creatures.
    const Creature& best = creatures[r.bestIndex];
    // showTerminal puts the primary looks back when the terminal picture returns.
    screenACaption->normal_look = screenA->secondary_look;
    screenACaption->hover_look = screenA->secondary_look;
    screenBCaption->normal_look = screenB->secondary_look;
    screenBCaption->hover_look = screenB->secondary_look;
    // The two shown percentages add up to 100.
    if (r.bestPercent + r.secondPercent < 100) r.bestPercent += 1;

    std::snprintf(headlineText, sizeof headlineText, cp1251<"С точностью не менее %d%% вы -">,
                  r.accuracy);
    // Built after the correction above, so the phrase agrees with the number shown: 64 and 35
    // become 65 and 35, and 65 takes phrase 7 where 64 would take 6.
    std::snprintf(bestCaptionText, sizeof bestCaptionText, "%s: %s", degreePhrase(r.bestPercent),
                  orEmpty(best.name));
    resultText->SetText(headlineText);
    resultCaptionA->SetText(bestCaptionText);
    resultCommentA->SetText(orEmpty(best.longdesc));

    setPercentScale(screenAPercent, kPercentScale);
    setPercentScale(screenBPercent, kPercentScale);
    std::snprintf(bestPercentText, sizeof bestPercentText, "%d%%", r.bestPercent);
    std::snprintf(resultSummaryText, sizeof resultSummaryText, "%s, %s", orEmpty(best.name),
                  bestPercentText);
    screenA->LayoutTexts();
    screenAPercent->SetText(bestPercentText);
    screenACaption->SetText(orEmpty(best.name));
    if (best.image) screenA->picture->Load(best.image.get());
    screenAPercent->Show();
    screenACaption->Show();

    // All three texts are set by now. The caption is placed before the comment, which hangs below
    // it.
    stackBelow(resultCaptionA, resultText, 10);
    stackBelow(resultCommentA, resultCaptionA, 5);
    resultText->Show();
    resultCaptionA->Show();
    resultCommentA->Show();

    // At zero there is no second creature to show, and the other branch hides its screen and
    // texts.
    if (r.secondPercent > 0) {
        const Creature& second = creatures[r.secondIndex];
        std::snprintf(secondCaptionText, sizeof secondCaptionText, "%s: %s",
                      degreePhrase(r.secondPercent), orEmpty(second.name));
        std::snprintf(secondPercentText, sizeof secondPercentText, "%d%%", r.secondPercent);
        resultCaptionB->SetText(secondCaptionText);
        resultCommentB->SetText(orEmpty(second.shortdesc));
        screenB->LayoutTexts();
        screenBPercent->SetText(secondPercentText);
        screenBCaption->SetText(orEmpty(second.name));
        screenPair->ShowSecond();
        if (second.image) screenB->picture->Load(second.image.get());
        screenB->mirrored = second.flipsec;
        screenBPercent->Show();
        screenBCaption->Show();
        // Continues the column under the best creature's comment, whose place must already be
        // final.
        stackBelow(resultCaptionB, resultCommentA, 10);
        stackBelow(resultCommentB, resultCaptionB, 5);
        resultCaptionB->Show();
        resultCommentB->Show();
    } else {
        screenPair->HideSecond();
        resultCaptionB->Hide();
        resultCommentB->Hide();
    }
    RequestRepaint();
}
