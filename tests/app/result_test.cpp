// The result screen, reached through the real flow on questionnaires whose scores are known:
// with the `tessor` variant a creature that weighs one parameter by 1 scores exactly what the
// one answer adds to that parameter.
#include "app/result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/describe.h"
#include "app/flow.h"
#include "app/scene.h"
#include "data/questions.h"
#include "tests/app/app_session.h"

namespace {

// One creature of a generated questionnaire. Its place in the vector becomes its number, so
// creature 0 is written as c0, weighs parameter p0 and is named "Существо 0".
struct Contender {
    int score;
    const char* image;  // in intf_gfx
    bool flipsec = false;
    bool named = true;
};

// Writes the three data files as text. With scores 10, 8 and 0 the one answer carries "p0 10", "p1
// 8" and "p2 0", and because each creature weighs its own parameter by 1, the creatures score 10,
// 8 and 0 without influencing each other.
SessionOptions scoredQuestionnaire(const std::vector<Contender>& creatures) {
    std::string stat, base, ques = "? \"Единственный вопрос\"\n: \"Ответ\" \"Комментарий\"\n";
    for (size_t i = 0; i < creatures.size(); ++i) {
        const std::string id = std::string("c") + std::to_string(i);
        const std::string p = std::string("p") + std::to_string(i);
        stat += id + " g " + p + " 1\n";
        base += "<creature> " + id + "\n";
        // Without a name the whole tag is left out, so the test sees how a creature lacking one is
        // shown, not one with an empty string.
        if (creatures[i].named) base += "<name> \"Существо " + std::to_string(i) + "\"\n";
        base += "<shortdesc> \"Кратко " + std::to_string(i) + "\"\n";
        base += "<longdesc> \"Подробно о существе " + std::to_string(i) + "\"\n";
        base += "<image> \"intf_gfx\\\\" + std::string(creatures[i].image) + "\"\n";
        base += std::string("<flipsec> ") + (creatures[i].flipsec ? "yes" : "no") + "\n";
        // The parameter lines come after the answer's line in the file and so belong to that
        // answer.
        ques += p + " " + std::to_string(creatures[i].score) + "\n";
    }
    // The files go to database/tessor because use_calculator also selects the folder the data is
    // read from.
    return SessionOptions()
        .addConfig("use_calculator tessor")
        .write("database/tessor/creastat.txt", stat)
        .write("database/tessor/creabase.txt", base)
        .write("database/tessor/creaques.txt", ques);
}

// A click only requests the next state and settle() lets it become current, hence the settle after
// each click. One question means one answer leads to the result. A failed ASSERT here leaves this
// helper, not the calling test, which then goes on.
void playToResult(AppSession& app) {
    app.settle();
    app.click(startButton);
    app.settle();
    ASSERT_EQ(QuizState.current, 0);
    app.click(answerButtons[0]);
    app.settle();
    ASSERT_EQ(QuizState.current, STATE_RESULT);
}

// Colours expected at single sample points of the drawn pictures; the elf needs one for each half
// so that mirroring can be told apart.
const Rgb kDragonLeft{220, 30, 20};
const Rgb kElfLeft{40, 200, 60};
const Rgb kElfRight{240, 240, 240};
const Rgb kUnidentified{200, 0, 200};

// The order of creatures matters: the test expects creatures[0] as the best match and creatures[1]
// as the second, and takes names, descriptions and flipsec from those places. On a tie, as with 10
// and 10, the one listed first is expected to lead.
struct ResultCase {
    const char* name;
    std::vector<Contender> creatures;
    // The share of all adjusted scores that the two leaders hold, rounded down: 12 of 14 is 85.7
    // and shows as 85.
    int accuracy;
    // Both shares are rounded down and the best takes what is missing to 100: 4 of 6 gives 66, 2
    // of 6 gives 33, so 66 becomes 67.
    int bestPercent;    // as shown
    int secondPercent;  // as shown; 0: no second
    const char* bestPhrase;
    const char* secondPhrase;
};

// The parameterised tests run as Composition/Result, which keeps them apart from the plain
// TEST(Result, ...) cases below; googletest demands one fixture class per suite.
class Result : public ::testing::TestWithParam<ResultCase> {};

TEST_P(Result, ShowsTheLeadersWithPercentagesPhrasesAndPictures) {
    const ResultCase& c = GetParam();
    AppSession app(scoredQuestionnaire(c.creatures));
    playToResult(app);

    EXPECT_EQ(shown(resultText),
              w1251("С точностью не менее " + std::to_string(c.accuracy) + "% вы -"));
    // Already converted here, so the comparisons below append it outside w1251(). For a nameless
    // creature the caption is expected to end in ": " with nothing after it.
    const std::string bestName = c.creatures[0].named ? w1251("Существо 0") : "";
    EXPECT_EQ(shown(resultCaptionA), w1251(c.bestPhrase) + ": " + bestName);
    // The best match shows its long description, while the second further down shows its short
    // one.
    EXPECT_EQ(shown(resultCommentA), w1251("Подробно о существе 0"));
    EXPECT_EQ(shown(screenACaption), bestName);
    EXPECT_EQ(shown(screenAPercent), std::to_string(c.bestPercent) + "%");
    EXPECT_TRUE(resultText->visible && resultCaptionA->visible && resultCommentA->visible);
    EXPECT_TRUE(screenACaption->visible && screenAPercent->visible);
    EXPECT_EQ(screenACaption->normal_look, screenA->secondary_look);
    EXPECT_FLOAT_EQ(screenAPercent->normal_look.xscale, 2.5f);
    EXPECT_EQ(screenAPercent->normal_look.top_slant, 3);
    EXPECT_FALSE(screenA->mirrored);  // screen A is never mirrored
    // Stacked under each other.
    EXPECT_EQ(resultCaptionA->y, resultText->y + resultText->text_height + 10);
    // The gaps are 10 units above a caption and 5 between a caption and its description. They are
    // added to measured text heights, so the checks hold however many lines a text takes.
    EXPECT_EQ(resultCommentA->y, resultCaptionA->y + resultCaptionA->text_height + 5);
    // The restart button.
    EXPECT_TRUE(startButton->visible);
    EXPECT_EQ(shown(startButton), w1251("Ещё раз?"));
    // The review uses this same button with showReviewPage as its handler, so the label alone
    // would not prove that a click restarts the quiz.
    EXPECT_EQ(startButton->on_click, &onStart);

    app.drawForReading();
    // This point shows the left colour even in the case where the dragon has flipsec set, which
    // confirms on the drawn frame that screen A ignores the flag.
    EXPECT_TRUE(colourNear(app.readPixel(40, 100), kDragonLeft));

    // A share of 0 means no second creature is shown, so the rest of the checks, including the
    // empty secondPhrase, do not apply.
    if (c.secondPercent == 0) {
        EXPECT_FALSE(screenPair->show_second);
        EXPECT_FALSE(resultCaptionB->visible);
        EXPECT_FALSE(resultCommentB->visible);
        return;
    }
    const bool named = c.creatures[1].named;
    const std::string secondName = named ? w1251("Существо 1") : "";
    EXPECT_TRUE(screenPair->show_second);
    EXPECT_EQ(shown(resultCaptionB), w1251(c.secondPhrase) + ": " + secondName);
    EXPECT_EQ(shown(resultCommentB), w1251("Кратко 1"));
    EXPECT_EQ(shown(screenBCaption), secondName);
    EXPECT_EQ(shown(screenBPercent), std::to_string(c.secondPercent) + "%");
    // Compares the case's own numbers; as both were matched against the screen above, the shown
    // percentages add up to 100.
    EXPECT_EQ(c.bestPercent + c.secondPercent, 100);
    EXPECT_TRUE(resultCaptionB->visible && resultCommentB->visible);
    EXPECT_TRUE(screenBCaption->visible && screenBPercent->visible);
    EXPECT_EQ(screenBCaption->hover_look, screenB->secondary_look);
    EXPECT_EQ(resultCaptionB->y, resultCommentA->y + resultCommentA->text_height + 10);
    EXPECT_EQ(resultCommentB->y, resultCaptionB->y + resultCaptionB->text_height + 5);
    EXPECT_EQ(screenB->mirrored, c.creatures[1].flipsec);
    // The left part of screen B's picture: the elf's left half, or its right half mirrored.
    EXPECT_TRUE(colourNear(app.readPixel(180, 250), c.creatures[1].flipsec ? kElfRight : kElfLeft));
}

// The mean is a whole number, rounded down (403 / 4 gives 100, 50 / 4 gives 12), and only scores
// above it count, less the mean. In SecondAtZero the fourth creature matters: with three the mean
// would be 134, and 102 would fall below it instead of rounding to 0 %.
INSTANTIATE_TEST_SUITE_P(
    Composition, Result,
    ::testing::Values(
        // 10, 8, 0: mean 6, adjusted 4 and 2: 66 and 33, shown as 67 and 33.
        ResultCase{"SixtySixThirtyThree",
                   {{10, "dragon.jpg"}, {8, "elf.jpg"}, {0, "troll.jpg"}},
                   100,
                   67,
                   33,
                   "по жизни",
                   "Но нельзя не считаться с тем, что с вашей биологической сущностью "
                   "соседствует"},
        // 10, 10, 1: mean 7, adjusted 3 and 3.
        ResultCase{"FiftyFifty",
                   {{10, "dragon.jpg"}, {10, "elf.jpg"}, {1, "troll.jpg"}},
                   100,
                   50,
                   50,
                   "отчасти",
                   "отчасти"},
        // 301, 102, 0, 0: mean 100, adjusted 201 and 2: the second's share rounds to 0, so it
        // is left out and the best, 99 evened out to 100, takes the strongest phrase.
        ResultCase{"SecondAtZero",
                   {{301, "dragon.jpg"}, {102, "elf.jpg"}, {0, "troll.jpg"}, {0, "troll.jpg"}},
                   100,
                   100,
                   0,
                   "практически чистокровное существо",
                   ""},
        // 20, 16, 14, 0: mean 12, adjusted 8, 4 and 2: the leaders hold 12 of 14.
        ResultCase{"AccuracyBelowHundred",
                   {{20, "dragon.jpg"}, {16, "elf.jpg"}, {14, "troll.jpg"}, {0, "troll.jpg"}},
                   85,
                   67,
                   33,
                   "по жизни",
                   "Но нельзя не считаться с тем, что с вашей биологической сущностью "
                   "соседствует"},
        ResultCase{"FlipsecMirrorsOnlyTheSecondScreen",
                   {{10, "dragon.jpg", true}, {8, "elf.jpg", true}, {0, "troll.jpg"}},
                   100,
                   67,
                   33,
                   "по жизни",
                   "Но нельзя не считаться с тем, что с вашей биологической сущностью "
                   "соседствует"},
        ResultCase{"NamelessSecondShowsAnEmptyName",
                   {{10, "dragon.jpg"}, {8, "elf.jpg", false, false}, {0, "troll.jpg"}},
                   100,
                   67,
                   33,
                   "по жизни",
                   "Но нельзя не считаться с тем, что с вашей биологической сущностью "
                   "соседствует"}),
    [](const auto& info) { return std::string(info.param.name); });

// With every score 0 the mean is 0 too, and no creature lies above it, so there is no leader to
// name.
TEST(Result, NoCreatureFoundShowsTheUnidentifiedVerdict) {
    AppSession app(scoredQuestionnaire({{0, "dragon.jpg"}, {0, "elf.jpg"}, {0, "troll.jpg"}}));
    playToResult(app);
    // The verdict takes the widget that otherwise holds the accuracy line.
    EXPECT_TRUE(resultText->visible);
    EXPECT_EQ(shown(resultText),
              w1251("Увы, наука решительно затрудняется идентифицировать такую экзотику, как "
                    "вы. :(\nЕдинственное утешение - скромная надежда на то, что это не "
                    "насовсем. Ибо наука таки развивается, товарищи! ;)"));
    EXPECT_FALSE(resultCaptionA->visible);
    EXPECT_FALSE(resultCommentA->visible);
    EXPECT_FALSE(resultCaptionB->visible);
    EXPECT_FALSE(resultCommentB->visible);
    EXPECT_FALSE(screenPair->show_second);
    // Screen A keeps the last question and its number.
    EXPECT_TRUE(screenACaption->visible);
    EXPECT_EQ(screenACaption->text, QuestionTable.rows[0].question);
    // On a result with a leader this widget holds the percentage; here it still has the text of
    // the question.
    EXPECT_EQ(shown(screenAPercent), w1251("Вопрос №1 (и последний...)\n"));
    EXPECT_EQ(shown(startButton), w1251("Ещё раз?"));
    app.drawForReading();
    EXPECT_TRUE(colourNear(app.readPixel(160, 175), kUnidentified));
}

// Two runs on one questionnaire: the first answer scores 10, 8 and 0 (67 % for c0, c1 second),
// the other nothing, which identifies nobody.
SessionOptions twoRuns() {
    // The second answer lists no parameters, so all three creatures stay at 0. Parameters may
    // stand on the answer's own line, as here, or on lines below it.
    return SessionOptions()
        .addConfig("use_calculator tessor")
        .write("database/tessor/creastat.txt", "c0 g p0 1\nc1 g p1 1\nc2 g p2 1\n")
        .write("database/tessor/creabase.txt",
               "<creature> c0 <name> \"Существо 0\" <image> \"intf_gfx\\\\dragon.jpg\"\n"
               "<creature> c1 <name> \"Существо 1\" <image> \"intf_gfx\\\\elf.jpg\"\n"
               "<creature> c2 <name> \"Существо 2\" <image> \"intf_gfx\\\\troll.jpg\"\n")
        .write("database/tessor/creaques.txt",
               "? \"Вопрос\"\n: \"Ясно\" \"К\" p0 10 p1 8 p2 0\n: \"Никак\" \"К\"\n");
}

void answerAndSettle(AppSession& app, int answer) {
    app.click(answerButtons[answer]);
    app.settle();
}

// Both runs share one session, so anything the first leaves behind would show up in the second.
TEST(Result, TheSummaryIsTheBestMatchAndItsShareOrNothing) {
    AppSession app(twoRuns());
    app.settle();
    app.click(startButton);
    app.settle();
    answerAndSettle(app, 0);
    ASSERT_EQ(QuizState.current, STATE_RESULT);
    // Screen B must be on at this point, or finding it off after the restart would prove nothing.
    ASSERT_TRUE(screenPair->show_second);
    EXPECT_STREQ(w1251("Существо 0, 67%").c_str(), resultSummaryText);

    // «Ещё раз?»: the question shows screen A alone again.
    app.click(startButton);
    app.settle();
    ASSERT_EQ(QuizState.current, 0);
    EXPECT_TRUE(screenPair->show_first);
    EXPECT_FALSE(screenPair->show_second) << "screen B stays on the question";
    EXPECT_FALSE(screenBCaption->visible);
    EXPECT_FALSE(screenBPercent->visible);

    // No verdict: no summary, not the last run's.
    answerAndSettle(app, 1);
    ASSERT_EQ(QuizState.current, STATE_RESULT);
    ASSERT_FALSE(resultCaptionA->visible);
    // EXPECT_STREQ tells a null pointer from an empty string, so the summary must be cleared to ""
    // and not to null.
    EXPECT_STREQ("", resultSummaryText);
}

// The verdict is one widget text with a line break in it; the description is expected to split it
// there, the first line as heading and the rest as paragraph.
TEST(Result, TheUnidentifiedVerdictIsSaidAsAHeadingAndAParagraph) {
    AppSession app(scoredQuestionnaire({{0, "dragon.jpg"}, {0, "elf.jpg"}}));
    playToResult(app);
    ASSERT_FALSE(resultCaptionA->visible);
    const platform::ScreenDescription d = describeScreen(QuizState.current);
    // Fatal, because the checks below index the first two texts.
    ASSERT_GE(d.texts.size(), 2u);
    EXPECT_TRUE(d.texts[0].heading);
    // The literal is not passed through w1251(): unlike the widgets' text, the description uses
    // the encoding of this source.
    EXPECT_EQ("Увы, наука решительно затрудняется идентифицировать такую экзотику, как вы. :(",
              d.texts[0].text);
    EXPECT_FALSE(d.texts[1].heading);
    // rfind with position 0 can match only at the start, so this is a "begins with" check.
    EXPECT_EQ(0u, d.texts[1].text.rfind("Единственное утешение - ", 0)) << d.texts[1].text;
    for (size_t i = 2; i < d.texts.size(); ++i) EXPECT_FALSE(d.texts[i].heading) << i;
    // The verdict is announced whole.
    EXPECT_EQ(0u, d.announcement.rfind("Увы, наука", 0)) << d.announcement;
    // These are the verdict's last words; with the beginning checked above, both heading and
    // paragraph must be in the announcement.
    EXPECT_NE(d.announcement.find("товарищи! ;)"), std::string::npos) << d.announcement;
}

// A creature's picture that cannot be found does not stop the program, unlike the scene's own
// pictures at start-up. The scores are unaffected: 10, 8 and 0 still give 67 %.
TEST(Result, AMissingCreaturePictureKeepsThePreviousOne) {
    std::vector<Contender> creatures = {{10, "nowhere.jpg"}, {8, "elf.jpg"}, {0, "troll.jpg"}};
    AppSession app(scoredQuestionnaire(creatures));
    playToResult(app);
    EXPECT_EQ(shown(screenAPercent), "67%");
    app.drawForReading();
    EXPECT_TRUE(colourNear(app.readPixel(160, 175), Rgb{0, 100, 60}));  // still the terminal
}

// Needs no session, as the phrase depends on the percentage alone. The pairs 4 and 5, and 74 and
// 75, pin the exact places where the phrase changes, while 94 and 95 must share one.
TEST(Result, DegreePhrasesByPercentage) {
    const struct {
        int percent;
        const char* phrase;
    } cases[] = {
        {1, "Но где-то, в тёмных глубинах вашего подсознания, кроется"},
        {4, "Но где-то, в тёмных глубинах вашего подсознания, кроется"},
        {5, "Но в глубине вашей души есть частичка от существа"},
        {24, "Но, судя по всему, в вашей родословной имеется существо"},
        {44, "отчасти"},
        {50, "отчасти"},
        {55, "лицом и телом вполне сойдёте за существо"},
        {74, "по жизни"},
        {75, "в общем и целом"},
        {94, "практически чистокровное существо"},
        {95, "практически чистокровное существо"},
        {100, "практически чистокровное существо"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(degreePhrase(c.percent)), w1251(c.phrase)) << c.percent << "%";
}

}  // namespace
