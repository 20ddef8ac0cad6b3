#include "app/describe.h"

#include <algorithm>
#include <string>

#include "base/cp1251.h"
#include "base/style.h"
#include "data/config.h"

namespace {

// The buttons' ids: the three of every screen, then the answers.
constexpr int kStart = 0, kExit = 1, kCredits = 2, kFirstAnswer = 10;

// A widget's text as words: UTF-8, the colour codes gone, tabs as blanks; null gives "".
std::string words(const char* text) {
    return cq::shownWordsUtf8(text);
}

const char* screenName(int32_t state) {
    switch (state) {
        case STATE_INTRO:
            return "intro";
        case STATE_RESULT:
            return "result";
        case STATE_CREDITS:
            return "credits";
        case STATE_REVIEW:
            return "review";
        default:
            return "question";
    }
}

}  // namespace

wText* describedButton(int id) {
    switch (id) {
        case kStart:
            return startButton;
        case kExit:
            return exitButton;
        case kCredits:
            return creditsButton;
        default:
            break;
    }
    const int k = id - kFirstAnswer;
    return k >= 0 && k < ANSWER_BUTTONS ? answerButtons[k] : nullptr;
}

platform::ScreenDescription describeScreen(int32_t state) {
    platform::ScreenDescription d;
    d.screen = screenName(state);
    d.caption = words(caption->message);
    d.canvasWidth = settings.window_width;
    d.canvasHeight = settings.window_height;
    auto say = [&d](const wText* w, bool heading = false) {
        if (w == nullptr || !w->visible) return;
        for (std::string& p : cq::shownParagraphsUtf8(w->text)) {
            d.texts.push_back({heading, std::move(p)});
            heading = false;  // a heading is its first paragraph
        }
    };
    // Screen A's texts belong to the screen when it is drawn and they are shown; screen B's
    // when it is too.
    const bool screenATexts = screenPair->show_first;
    const bool screenBTexts = screenPair->show_second;
    // A creature's picture: its name and its percentage.
    auto creature = [&d](const wText* name, const wText* percent) {
        if (!name->visible || !percent->visible) return;
        d.texts.push_back({false, words(name->text) + ", " + words(percent->text)});
    };
    const bool question = state >= 0;
    if (question || state == STATE_REVIEW) {
        if (screenATexts) {
            say(screenACaption, true);
            say(screenAPercent);
        }
        d.announcement = words(screenAPercent->text);
        if (!d.announcement.empty() && d.announcement.back() == '\n') d.announcement.pop_back();
        for (int i = 0; i < REVIEW_ROWS; ++i) {
            say(reviewQuestions[i]);
            say(reviewAnswers[i]);
            say(reviewComments[i]);
        }
    } else if (state == STATE_RESULT) {
        say(resultText, true);
        say(resultCaptionA);
        if (screenATexts) creature(screenACaption, screenAPercent);
        say(resultCommentA);
        say(resultCaptionB);
        if (screenBTexts) creature(screenBCaption, screenBPercent);
        say(resultCommentB);
        d.announcement = words(resultText->text) + " " + words(resultCaptionA->text);
        if (!resultCaptionA->visible) d.announcement = words(resultText->text);
    } else if (state == STATE_CREDITS) {
        say(creditsCaption, true);
        for (const wText* line : creditsLines) say(line);
    } else {
        say(introText);
    }

    // The buttons a click reaches now, as the eye reads them: top to bottom, left to right.
    std::vector<int> ids;
    for (int k = 0; k < ANSWER_BUTTONS; ++k) ids.push_back(kFirstAnswer + k);
    ids.insert(ids.end(), {kCredits, kStart, kExit});
    for (int id : ids) {
        const wText* w = describedButton(id);
        if (w == nullptr || !w->visible || w->on_click == nullptr) continue;
        const TapSpan tap = tapSpan(w->y, w->text_height, w->tap_height);
        d.buttons.push_back({id, words(w->text), w->x, static_cast<int>(tap.top), w->width,
                             static_cast<int>(tap.bottom - tap.top)});
    }
    std::stable_sort(d.buttons.begin(), d.buttons.end(), [](const auto& a, const auto& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return d;
}
