// The shipped texts fit the screens the ready configurations lay out, measured with the real
// font (the shipped glyph atlas in a real Mesa context) and the real text widget: questions
// above the question number, answer buttons, review rows, the result stack, the intro and the
// credits all end above the buttons at the bottom, and the columns do not overlap.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/result.h"
#include "app/scene.h"
#include "base/cp1251.h"
#include "content_support.h"
#include "data/config.h"
#include "data/creatures.h"
#include "data/questions.h"
#include "widgets/font.h"
#include "widgets/text.h"
#include "widgets/texture.h"

using namespace content_test;

namespace {

// Scene geometry the configurations do not move (canvas units).
constexpr int kScreenAX = 30, kScreenAY = 42, kScreenASide = 266, kBorder = 5;
constexpr int kScreenBX = 168, kScreenBY = 180, kScreenBSide = 138;
constexpr float kQuestionNumberScale = 1.2f;  // the question number's look during questions
constexpr int kAnswerGap = 5;                 // between answer buttons
constexpr int kReviewRowExtra = 26;           // a review row needs its heights plus this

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

class Layout : public ::testing::TestWithParam<Variant> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(glContext().ok()) << SDL_GetError();
        graphic_ = std::make_unique<MainGraphic>();
        texture_ = std::make_unique<gTexture8>(graphic_.get());
        font_ = std::make_unique<gFont>(texture_.get());
        ASSERT_TRUE(font_->Load("intf_gfx\\font.bmp"));
        bottomRow_ = std::min({style(txtb_start).y, style(txtb_restart).y, style(txtb_more).y,
                               style(txtb_result).y, style(txtb_exit).y});
    }

    // Height of a text laid out as a widget wearing the style (box width and indent as the
    // scene gives them where the style leaves them).
    int height(StyleId id, const char* text, int defaultWidth = 300, int defaultIndent = 0) {
        wText w(640, font_.get(), true);
        w.width = defaultWidth;
        w.text_indent = defaultIndent;
        w.ApplyStyle(style(id));
        w.SetText(text);
        return w.text_height;
    }
    // Height of the caption text of screen A (or B), which wears the screen's style.
    int screenCaptionHeight(StyleId id, int side, const char* text) {
        wText w(640, font_.get(), false);
        w.normal_look = style(id).primary;
        w.width = side - 2 * kBorder;
        w.text_indent = 0;
        w.SetText(text);
        return w.text_height;
    }

    LoadedContent content_{GetParam().name};
    std::unique_ptr<MainGraphic> graphic_;
    std::unique_ptr<gTexture8> texture_;
    std::unique_ptr<gFont> font_;
    int bottomRow_ = 0;  // top of the buttons along the bottom of the right column
};

INSTANTIATE_TEST_SUITE_P(Content, Layout, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(Layout, ColumnsAndButtonRowDoNotOverlap) {
    // The right column lies right of both picture screens and inside the canvas.
    const StyleId column[] = {txt_intro,    txtb_vars,    txt_aquestion, txt_aanswer,  txt_acomment,
                              txt_res_cap,  txt_res_capA, txt_comm_A,    txt_res_capB, txt_comm_B,
                              txt_copy_cap, txt_authors,  txtb_start,    txtb_restart, txtb_more,
                              txtb_result,  txtb_exit};
    for (StyleId id : column) {
        const TextStyle& s = style(id);
        ASSERT_NE(s.x, -1) << styleKey(id) << " gives no x";
        ASSERT_NE(s.width, 0) << styleKey(id) << " gives no width";
        EXPECT_GE(s.x, kScreenAX + kScreenASide) << styleKey(id);
        EXPECT_GE(s.x, kScreenBX + kScreenBSide) << styleKey(id);
        EXPECT_LE(s.x + s.width, settings.window_width) << styleKey(id);
    }
    // The bottom row: below the caption bar and both screens, one line fits the canvas.
    const int line = height(txtb_exit, style(txtb_exit).text);
    for (StyleId id :
         {txtb_start, txtb_restart, txtb_more, txtb_result, txtb_exit, txtb_copy, txtb_nocopy}) {
        const TextStyle& s = style(id);
        ASSERT_NE(s.y, -1) << styleKey(id) << " gives no y";
        EXPECT_GE(s.y, kScreenBY + kScreenBSide) << styleKey(id);
        EXPECT_LE(s.y + height(id, s.text), settings.window_height)
            << styleKey(id) << " runs off the canvas: " << utf8(s.text);
        EXPECT_EQ(height(id, s.text), line) << styleKey(id) << " wraps: " << utf8(s.text);
    }
    // The start-row buttons end before the exit button begins.
    for (StyleId id : {txtb_start, txtb_restart, txtb_more, txtb_result})
        EXPECT_LE(style(id).x + style(id).width, style(txtb_exit).x) << styleKey(id);
    // The credits button stays left of the right column.
    for (StyleId id : {txtb_copy, txtb_nocopy})
        EXPECT_LE(style(id).x + style(id).width, style(txtb_start).x) << styleKey(id);
    // The caption bar's message is drawn on one line: it must fit the bar.
    const TextStyle& cap = style(wincaption);
    font_->SetLook(cap.primary);
    float w = 0;
    for (const char* p = cap.text; *p; ++p) w += font_->Advance(static_cast<unsigned char>(*p));
    EXPECT_LE((cap.x == -1 ? 32 : cap.x) + w, settings.window_width - 40)
        << "the caption message runs under the emblem";
}

TEST_P(Layout, QuestionsFitAboveTheQuestionNumber) {
    const int captionY = kScreenAY + kBorder + 1;
    const int numberY = (kScreenAY + kScreenASide - kBorder - 1) -
                        static_cast<int>(font_->line_height * kQuestionNumberScale);
    for (int r = 0; r < QuestionTable.count; ++r) {
        const char* q = QuestionTable.rows[r].question;
        EXPECT_LE(captionY + screenCaptionHeight(ScreenA, kScreenASide, q), numberY)
            << "question " << r + 1 << " runs into its number: " << utf8(q);
    }
}

TEST_P(Layout, AnswerButtonsEndAboveTheButtonRow) {
    for (int r = 0; r < QuestionTable.count; ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        int y = style(txtb_vars).y;
        for (int k = 0; k < row.answerCount; ++k)
            y += height(txtb_vars, row.answerText[k], 300, 10) + kAnswerGap;
        EXPECT_LE(y - kAnswerGap, bottomRow_)
            << "the answers of question " << r + 1 << " reach the buttons: " << utf8(row.question);
    }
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
    std::printf("[layout %s] tallest review row %d of a %d-unit page\n", GetParam().name, tallest,
                area.height);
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
        const int h = caption + 5 + height(txt_comm_A, creatures[c].longdesc.get(), 300, 10);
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
        const int h = caption + 5 + height(txt_comm_B, creatures[c].shortdesc.get(), 300, 10);
        if (h > second) second = h, secondOf = c;
    }
    const int bottom = style(txt_res_cap).y + headline + 10 + best + 10 + second;
    EXPECT_LE(bottom, bottomRow_) << "worst case: " << creatures[bestOf].id << " with "
                                  << creatures[secondOf].id << " second";
    std::printf(
        "[layout %s] result stack: headline %d, best %d (%s), second %d (%s); ends at %d, "
        "buttons at %d\n",
        GetParam().name, headline, best, creatures[bestOf].id, second, creatures[secondOf].id,
        bottom, bottomRow_);
}

TEST_P(Layout, IntroAndCreditsEndAboveTheButtonRow) {
    EXPECT_LE(style(txt_intro).y + height(txt_intro, style(txt_intro).text, 300, 10), bottomRow_);
    const char* heading = cp1251<
        "К данному шедевру руки/лапы/прочие конечности прикладывали следующие разумные "
        "существа:">;
    int y = style(txt_copy_cap).y + height(txt_copy_cap, heading) + 10;
    for (int i = 0; i < CREDITS_LINES; ++i) y += height(txt_authors, creditsTexts[i]) + 2;
    EXPECT_LE(y - 2, bottomRow_) << "the credits reach the buttons";
    // The unidentified verdict fits too.
    const char* none = cp1251<
        "Увы, наука решительно затрудняется идентифицировать такую экзотику, как вы. :(\r"
        "Единственное утешение - скромная надежда на то, что это не насовсем. Ибо наука таки "
        "развивается, товарищи! ;)">;
    EXPECT_LE(style(txt_res_cap).y + height(txt_res_cap, none), bottomRow_);
}

TEST_P(Layout, CreatureNamesFitTheirScreens) {
    for (int c = 0; c < creatureCount; ++c) {
        const char* name = creatures[c].name.get();
        const int line = screenCaptionHeight(ScreenA, kScreenASide, "X");
        EXPECT_EQ(screenCaptionHeight(ScreenA, kScreenASide, name), line)
            << utf8(name) << " wraps on screen A";
        // Screen B is small: two lines at most, well above its percentage.
        EXPECT_LE(screenCaptionHeight(ScreenB, kScreenBSide, name),
                  2 * screenCaptionHeight(ScreenB, kScreenBSide, "X"))
            << utf8(name) << " on screen B";
    }
}

}  // namespace
