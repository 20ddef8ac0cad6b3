// The shipped texts fit the screens the ready configurations lay out, alone and with each
// shipped layout on top (config/layouts/), measured with the real font (the shipped glyph atlas
// in a real Mesa context) and the real text widget: questions above the question number, answer
// buttons, review rows, the result stack, the intro and the credits all end above the buttons
// at the bottom; texts stay beside or below the picture screens and on the canvas; the buttons
// do not overlap. On a canvas made for a phone held upright, body text and tap targets are large
// enough for the smallest phone it is shown on.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/result.h"
#include "app/scene.h"
#include "base/cp1251.h"
#include "content_support.h"
#include "data/config.h"
#include "data/creatures.h"
#include "data/places.h"
#include "data/questions.h"
#include "widgets/font.h"
#include "widgets/text.h"
#include "widgets/texture.h"

using namespace cqtest::content;

namespace {

constexpr float kQuestionNumberScale = 1.2f;  // the question number's look during questions
constexpr int kAnswerGap = 5;                 // between answer buttons
constexpr int kReviewRowExtra = 26;           // a review row needs its heights plus this
// The widest question number: two digits and the last row's words.
const char* const kWidestNumber = cp1251<"Вопрос №99 (и последний...)">;

// Phones held upright, as the page serves them: 360 to 430 CSS pixels wide, 9:16 to 9:21. On the
// shortest, the canvas is as small as it gets; body text must advance 15 CSS pixels a line there
// and a tap target be 32 high.
constexpr float kSmallestPhoneWidth = 360, kSmallestPhoneHeight = 640;
constexpr float kBodyLineCss = 15, kTapTargetCss = 32;

// One GL context for the whole test program (SDL's offscreen driver).
class GlContext {
  public:
    GlContext() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        window_ =
            SDL_CreateWindow("content", 0, 0, 640, 352, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
    }
    bool ok() const { return context_ != nullptr; }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

GlContext& glContext() {
    static GlContext context;
    return context;
}

struct Box {
    int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::string toString(const Box& b) {
    return std::to_string(b.x0) + ".." + std::to_string(b.x1) + " x " + std::to_string(b.y0) +
           ".." + std::to_string(b.y1);
}

struct Case {
    Variant variant;
    const char* layout;  // of config/layouts/, or "" for the configuration's own
};

// The layouts for a screen held upright (config/layouts/portrait.txt).
constexpr const char* kUprightLayouts[] = {"portrait"};

std::vector<Case> cases(bool uprightOnly) {
    std::vector<Case> out;
    for (const Variant& v : kVariants) {
        if (!uprightOnly) out.push_back({v, ""});
        for (const char* layout : kUprightLayouts) out.push_back({v, layout});
    }
    return out;
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    return std::string(c.variant.name) + (c.layout[0] != 0 ? std::string("_") + c.layout : "");
}

class Layout : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(glContext().ok()) << SDL_GetError();
        graphic_ = std::make_unique<MainGraphic>();
        texture_ = std::make_unique<gTexture8>(graphic_.get());
        font_ = std::make_unique<gFont>(texture_.get());
        ASSERT_TRUE(font_->Load("intf_gfx\\font.bmp"));
        bottomRow_ = settings.window_height;
        for (StyleId id : kBottomButtons) bottomRow_ = std::min(bottomRow_, button(id).y0);
    }

    static constexpr StyleId kBottomButtons[] = {txtb_start, txtb_restart, txtb_more,  txtb_result,
                                                 txtb_exit,  txtb_copy,    txtb_nocopy};

    // A widget wearing the style where the scene puts it.
    std::unique_ptr<wText> widget(StyleId id) {
        const BuiltInPlace place = builtInPlace(id);
        auto w = std::make_unique<wText>(settings.window_width, font_.get(), true);
        if (place.x != -1) w->x = place.x;
        if (place.y != -1) w->y = place.y;
        if (place.width != 0) w->width = place.width;
        if (place.text_indent != -1) w->text_indent = place.text_indent;
        w->ApplyStyle(style(id));
        return w;
    }
    // Height of a text laid out as that widget.
    int height(StyleId id, const char* text) {
        auto w = widget(id);
        w->SetText(text);
        return w->text_height;
    }
    // The box of a one-line button, its tap height included.
    Box button(StyleId id) {
        auto w = widget(id);
        w->SetText(style(id).text != nullptr ? style(id).text : "X");
        const int top = w->y - w->TapAbove();
        return {w->x, top, w->x + w->width, top + std::max(w->text_height, w->tap_height)};
    }
    Box screen(StyleId id) {
        const BuiltInPlace place = builtInPlace(id);
        const TextStyle& s = style(id);
        const int x = s.x != -1 ? s.x : place.x, y = s.y != -1 ? s.y : place.y;
        return {x, y, x + (s.width != 0 ? s.width : place.width),
                y + (s.height != 0 ? s.height : place.height)};
    }
    // Height of the caption or percentage text of a screen, which wears the screen's style.
    int screenTextHeight(StyleId id, const char* text, const TextLook* look = nullptr) {
        const Box b = screen(id);
        wText w(640, font_.get(), false);
        w.normal_look = look != nullptr ? *look : style(id).primary;
        w.width = b.x1 - b.x0 - 2 * kScreenBorder;
        w.text_indent = 0;
        w.SetText(text);
        return w.text_height;
    }
    int lineAdvance(const TextLook& look) {
        font_->SetLook(look);
        return font_->LineAdvance();
    }
    // The lowest edge of both picture screens.
    int screensBottom() { return std::max(screen(ScreenA).y1, screen(ScreenB).y1); }

    LoadedContent content_{GetParam().variant.name, GetParam().layout};
    std::unique_ptr<MainGraphic> graphic_;
    std::unique_ptr<gTexture8> texture_;
    std::unique_ptr<gFont> font_;
    int bottomRow_ = 0;  // top of the highest button along the bottom
};

INSTANTIATE_TEST_SUITE_P(Content, Layout, ::testing::ValuesIn(cases(false)), caseName);

class UprightLayout : public Layout {};
INSTANTIATE_TEST_SUITE_P(Content, UprightLayout, ::testing::ValuesIn(cases(true)), caseName);

TEST_P(Layout, ScreensTextsAndButtonsStayOnTheCanvasApart) {
    const int W = settings.window_width, H = settings.window_height;
    const Box canvas{0, 0, W, H};
    for (StyleId id : {ScreenA, ScreenB}) {
        const Box b = screen(id);
        EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 32 && b.x1 <= W && b.y1 <= H)
            << styleKey(id) << " " << toString(b);
    }
    // The columns of text: on the canvas, and beside the screens or below them (each starts at
    // the top of its column's first text).
    const struct {
        StyleId id, column;
    } texts[] = {
        {txt_intro, txt_intro},       {txtb_vars, txtb_vars},        {txt_aquestion, txt_aquestion},
        {txt_aanswer, txt_aquestion}, {txt_acomment, txt_aquestion}, {txt_res_cap, txt_res_cap},
        {txt_res_capA, txt_res_cap},  {txt_comm_A, txt_res_cap},     {txt_res_capB, txt_res_cap},
        {txt_comm_B, txt_res_cap},    {txt_copy_cap, txt_copy_cap},  {txt_authors, txt_copy_cap}};
    for (const auto& t : texts) {
        const auto w = widget(t.id);
        const int top = widget(t.column)->y;
        const Box column{w->x, top, w->x + w->width, bottomRow_};
        EXPECT_TRUE(column.x0 >= 0 && column.x1 <= W) << styleKey(t.id) << " " << toString(column);
        for (StyleId s : {ScreenA, ScreenB})
            EXPECT_FALSE(column.overlaps(screen(s)))
                << styleKey(t.id) << " " << toString(column) << " runs into " << styleKey(s);
    }
    // The buttons along the bottom: one line each, on the canvas, below both screens, and apart
    // (the start button wears four styles in turn, the credits button two).
    const int line = height(txtb_exit, style(txtb_exit).text);
    for (StyleId id : kBottomButtons) {
        const Box b = button(id);
        EXPECT_TRUE(b.x0 >= 0 && b.x1 <= W && b.y1 <= H) << styleKey(id) << " " << toString(b);
        EXPECT_GE(b.y0, screensBottom()) << styleKey(id);
        EXPECT_EQ(line, height(id, style(id).text))
            << styleKey(id) << " wraps: " << utf8(style(id).text);
        EXPECT_TRUE(b.overlaps(canvas));
    }
    for (StyleId a : {txtb_start, txtb_restart, txtb_more, txtb_result})
        for (StyleId b : {txtb_exit, txtb_copy, txtb_nocopy})
            EXPECT_FALSE(button(a).overlaps(button(b))) << styleKey(a) << " and " << styleKey(b);
    for (StyleId b : {txtb_copy, txtb_nocopy})
        EXPECT_FALSE(button(txtb_exit).overlaps(button(b))) << styleKey(b);
    // The caption bar's message is drawn on one line: it must fit the bar, left of the emblem.
    const TextStyle& cap = style(wincaption);
    font_->SetLook(cap.primary);
    float w = 0;
    for (const char* p = cap.text; *p; ++p) w += font_->Advance(static_cast<unsigned char>(*p));
    EXPECT_LE((cap.x == -1 ? builtInPlace(wincaption).x : cap.x) + w, W - 40)
        << "the caption message runs under the emblem";
}

TEST_P(Layout, QuestionsFitAboveTheQuestionNumber) {
    const Box a = screen(ScreenA);
    TextLook numberLook;
    numberLook.xscale = numberLook.yscale = kQuestionNumberScale;
    // The number stands on one line at the bottom of the screen: a second line would run below.
    const int numberLine = lineAdvance(numberLook);
    EXPECT_EQ(numberLine, screenTextHeight(ScreenA, kWidestNumber, &numberLook))
        << "the question number wraps on screen A";
    const int captionY = a.y0 + kScreenBorder + 1;
    const int numberY =
        (a.y1 - kScreenBorder - 1) - static_cast<int>(font_->line_height * kQuestionNumberScale);
    for (int r = 0; r < QuestionTable.count; ++r) {
        const char* q = QuestionTable.rows[r].question;
        EXPECT_LE(captionY + screenTextHeight(ScreenA, q), numberY)
            << "question " << r + 1 << " runs into its number: " << utf8(q);
    }
}

TEST_P(Layout, AnswerButtonsEndAboveTheButtonRow) {
    int tallest = 0;
    for (int r = 0; r < QuestionTable.count; ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        const auto b = widget(txtb_vars);
        int y = b->y;
        for (int k = 0; k < row.answerCount; ++k) {
            b->SetText(row.answerText[k]);
            y += std::max(b->text_height, b->tap_height) + kAnswerGap;
        }
        tallest = std::max(tallest, y - kAnswerGap - widget(txtb_vars)->y);
        EXPECT_LE(y - kAnswerGap, bottomRow_)
            << "the answers of question " << r + 1 << " reach the buttons: " << utf8(row.question);
    }
    std::printf("[layout %s %s] tallest answers %d, from %d to the buttons at %d\n",
                GetParam().variant.name, GetParam().layout, tallest, widget(txtb_vars)->y,
                bottomRow_);
}

TEST_P(Layout, EveryReviewRowFitsAPage) {
    const TextStyle& area = style(txt_aquestion);
    ASSERT_NE(area.y, -1);
    ASSERT_GT(area.height, 0);
    EXPECT_LE(area.y + area.height, bottomRow_) << "the review area reaches the buttons";
    char numbered[4200];
    int tallest = 0;
    for (int r = 0; r < QuestionTable.count; ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        std::snprintf(numbered, sizeof numbered, "%d. %s", r + 1, row.question);
        const int hq = height(txt_aquestion, numbered);
        for (int k = 0; k < row.answerCount; ++k) {
            const option& a = answers[row.answerIndex[k]];
            const int h =
                hq + height(txt_aanswer, a.text.get()) + height(txt_acomment, a.comment.get());
            tallest = std::max(tallest, h);
            // A row taller than an empty page would never be shown and the review would stall.
            EXPECT_LE(h + kReviewRowExtra, area.height)
                << "question " << r + 1 << " with answer " << utf8(a.text.get());
        }
    }
    std::printf("[layout %s %s] tallest review row %d of a %d-unit page\n", GetParam().variant.name,
                GetParam().layout, tallest, area.height);
}

TEST_P(Layout, ResultStackEndsAboveTheButtonRow) {
    char buf[256];
    // The headline with the widest accuracy.
    std::snprintf(buf, sizeof buf, cp1251<"С точностью не менее %d%% вы -">, 100);
    const int headline = height(txt_res_cap, buf);
    // The best creature: its caption with any phrase, and its long description.
    int best = 0, bestOf = 0;
    for (int c = 0; c < creatureCount; ++c) {
        int caption = 0;
        for (int pct = 50; pct <= 100; ++pct) {
            std::snprintf(buf, sizeof buf, "%s: %s", degreePhrase(pct), creatures[c].name.get());
            caption = std::max(caption, height(txt_res_capA, buf));
        }
        const int h = caption + 5 + height(txt_comm_A, creatures[c].longdesc.get());
        if (h > best) best = h, bestOf = c;
    }
    // The second creature: its caption with any phrase, and its short description.
    int second = 0, secondOf = 0;
    for (int c = 0; c < creatureCount; ++c) {
        int caption = 0;
        for (int pct = 1; pct <= 50; ++pct) {
            std::snprintf(buf, sizeof buf, "%s: %s", degreePhrase(pct), creatures[c].name.get());
            caption = std::max(caption, height(txt_res_capB, buf));
        }
        const int h = caption + 5 + height(txt_comm_B, creatures[c].shortdesc.get());
        if (h > second) second = h, secondOf = c;
    }
    const int top = widget(txt_res_cap)->y;
    const int bottom = top + headline + 10 + best + 10 + second;
    EXPECT_LE(bottom, bottomRow_) << "worst case: " << creatures[bestOf].id << " with "
                                  << creatures[secondOf].id << " second";
    std::printf(
        "[layout %s %s] result stack: headline %d, best %d (%s), second %d (%s); from %d to "
        "%d, buttons at %d\n",
        GetParam().variant.name, GetParam().layout, headline, best, creatures[bestOf].id, second,
        creatures[secondOf].id, top, bottom, bottomRow_);
}

TEST_P(Layout, IntroAndCreditsEndAboveTheButtonRow) {
    EXPECT_LE(widget(txt_intro)->y + height(txt_intro, style(txt_intro).text), bottomRow_);
    const char* heading = cp1251<
        "К данному шедевру руки/лапы/прочие конечности прикладывали следующие разумные "
        "существа:">;
    int y = widget(txt_copy_cap)->y + height(txt_copy_cap, heading) + 10;
    for (int i = 0; i < CREDITS_LINES; ++i) y += height(txt_authors, creditsTexts[i]) + 2;
    EXPECT_LE(y - 2, bottomRow_) << "the credits reach the buttons";
    // The unidentified verdict fits too.
    const char* none = cp1251<
        "Увы, наука решительно затрудняется идентифицировать такую экзотику, как вы. :(\r"
        "Единственное утешение - скромная надежда на то, что это не насовсем. Ибо наука таки "
        "развивается, товарищи! ;)">;
    EXPECT_LE(widget(txt_res_cap)->y + height(txt_res_cap, none), bottomRow_);
}

TEST_P(Layout, CreatureNamesFitTheirScreens) {
    for (int c = 0; c < creatureCount; ++c) {
        const char* name = creatures[c].name.get();
        const int line = screenTextHeight(ScreenA, "X");
        EXPECT_EQ(screenTextHeight(ScreenA, name), line) << utf8(name) << " wraps on screen A";
        // Screen B is small: two lines at most, well above its percentage.
        EXPECT_LE(screenTextHeight(ScreenB, name), 2 * screenTextHeight(ScreenB, "X"))
            << utf8(name) << " on screen B";
    }
}

// Held upright, the canvas is shown on phones from 360 CSS pixels wide and 9:16 on: body text
// (answers, the question, the review, the result's comments, the intro) must advance 15 CSS
// pixels a line there, and every answer and button offer a target 32 high.
TEST_P(UprightLayout, BodyTextAndTapTargetsAreLargeEnoughOnAPhone) {
    ASSERT_LT(settings.window_width, settings.window_height);
    const float cssPerUnit = std::min(kSmallestPhoneWidth / settings.window_width,
                                      kSmallestPhoneHeight / settings.window_height);
    for (StyleId id : {txtb_vars, ScreenA, txt_aquestion, txt_aanswer, txt_acomment, txt_intro,
                       txt_res_cap, txt_res_capA, txt_comm_A, txt_res_capB, txt_comm_B}) {
        const float css = lineAdvance(style(id).primary) * cssPerUnit;
        EXPECT_GE(css, kBodyLineCss) << styleKey(id) << " advances " << css << " CSS px a line";
    }
    for (StyleId id : {txtb_vars, txtb_start, txtb_restart, txtb_more, txtb_result, txtb_exit,
                       txtb_copy, txtb_nocopy}) {
        const Box b = button(id);
        const float css = (b.y1 - b.y0) * cssPerUnit;
        EXPECT_GE(css, kTapTargetCss) << styleKey(id) << " offers " << css << " CSS px";
    }
}

}  // namespace
