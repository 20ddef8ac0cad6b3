// Start-up, the first paint and the scene it builds.
#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <string>

#include "app/flow.h"
#include "app/platform.h"
#include "app/scene.h"
#include "data/config.h"
#include "data/questions.h"
#include "tests/app/app_session.h"

namespace {

const Rgb kBackground{20, 30, 90};
const Rgb kCaptionBar{90, 90, 110};
const Rgb kFrame{140, 90, 40};
const Rgb kTerminal{0, 100, 60};

// Borders are the end-to-end test's to check: the offscreen driver has none to remove.
TEST(Startup, FirstPaintCoversTheScreenAndShowsTheIntro) {
    AppSession app;
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    EXPECT_EQ(platform::clientWidth(), screen.w);
    EXPECT_EQ(platform::clientHeight(), screen.h);
    EXPECT_FLOAT_EQ(scaleX, 640.0f / static_cast<float>(screen.w));
    EXPECT_FLOAT_EQ(scaleY, 352.0f / static_cast<float>(screen.h));

    ASSERT_EQ(sceneReady, 1);
    EXPECT_EQ(QuizState.current, STATE_INTRO);
    EXPECT_EQ(QuizState.requested, STATE_INTRO);
    // The data was complete before the window was first shown.
    EXPECT_EQ(QuestionTable.count, 6);

    EXPECT_TRUE(introText->visible);
    EXPECT_EQ(introText->text, style(txt_intro).text);
    EXPECT_TRUE(startButton->visible);
    EXPECT_EQ(shown(startButton), w1251("Поехали! (c)"));
    EXPECT_EQ(startButton->on_click, &onStart);
    EXPECT_EQ(exitButton->on_click, &onExit);
    EXPECT_EQ(creditsButton->on_click, &onCreditsOpen);
    EXPECT_EQ(shown(creditsButton), w1251("Автора, блин, сюда!"));
    for (wText* button : answerButtons) EXPECT_FALSE(button->visible);
    for (wText* line : creditsLines) EXPECT_FALSE(line->visible);
    EXPECT_FALSE(screenACaption->visible);
    EXPECT_FALSE(screenAPercent->visible);
    EXPECT_TRUE(screenPair->show_first);
    EXPECT_FALSE(screenPair->show_second);
    EXPECT_EQ(caption->message, style(wincaption).text);
    EXPECT_EQ(std::string(caption->message), w1251("Тестовая анкета"));
}

TEST(Startup, FirstFrameDrawsBackgroundCaptionScreenAndIntroText) {
    AppSession app;
    app.drawForReading();
    EXPECT_TRUE(colourNear(app.readPixel(318, 345), kBackground));
    EXPECT_TRUE(colourNear(app.readPixel(4, 2), kCaptionBar));
    EXPECT_TRUE(colourNear(app.readPixel(32, 150), kFrame));
    EXPECT_TRUE(colourNear(app.readPixel(160, 175), kTerminal));
    // Somewhere on the intro's first line there is white text over the background.
    int white = 0;
    for (int x = introText->x; x < introText->x + introText->width; x += 2) {
        const Rgb p = app.readPixel(x, introText->y + 5);
        if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
    EXPECT_GT(white, 10);
}

TEST(Startup, WithoutConfigurationTheDefaultsApply) {
    AppSession app(SessionOptions().drop("config/config.txt"));
    EXPECT_EQ(settings.window_width, 640);
    EXPECT_EQ(settings.window_height, 352);
    ASSERT_NE(introText->text, nullptr);
    EXPECT_EQ(std::string(introText->text).rfind(w1251(" Данный тест предназначается"), 0), 0u);
    // txtb_vars gives no geometry: the buttons keep the scene's own places.
    EXPECT_EQ(answerButtons[9]->x, 330);
    EXPECT_EQ(answerButtons[9]->y, 192);
    EXPECT_EQ(answerButtons[9]->width, 300);
    EXPECT_EQ(std::string(caption->message),
              w1251("Предупреждал вас, товарищи? Теперь ужасайтесь."));
}

TEST(Startup, ScalesFollowTheConfiguredCanvas) {
    AppSession app(SessionOptions().addConfig("window_width 800\nwindow_height 600"));
    ASSERT_EQ(platform::clientWidth(), 1024);
    ASSERT_EQ(platform::clientHeight(), 768);
    EXPECT_FLOAT_EQ(scaleX, 0.78125f);
    EXPECT_FLOAT_EQ(scaleY, 0.78125f);
    EXPECT_EQ(basement->width, 800);
    EXPECT_EQ(basement->height, 600);
    EXPECT_EQ(caption->width, 800);
}

struct PlacementCase {
    const char* name;
    const char* config;
    std::function<const wText*()> widget;
    int32_t x, y;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, StylePositionOverridesTheSceneDefault) {
    const PlacementCase& c = GetParam();
    AppSession app(SessionOptions().addConfig(c.config));
    EXPECT_EQ(c.widget()->x, c.x);
    EXPECT_EQ(c.widget()->y, c.y);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, Placement,
    ::testing::Values(PlacementCase{"ResultTextDefault", "", [] { return resultText; }, 330, 42},
                      PlacementCase{"ResultTextMoved", "txt_res_cap {\n x 20\n}",
                                    [] { return resultText; }, 20, 42},
                      PlacementCase{"StartButtonMoved", "txtb_start {\n x 100 y 200\n}",
                                    [] { return startButton; }, 100, 200},
                      PlacementCase{"CreditsButtonDefault", "", [] { return creditsButton; }, 10,
                                    320},
                      PlacementCase{"ExitButtonMoved", "txtb_exit {\n y 300\n}",
                                    [] { return exitButton; }, 500, 300}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, CreditsLinesStackBelowTheirCaption) {
    AppSession app;
    EXPECT_EQ(shown(creditsCaption).rfind(w1251("К данному шедевру"), 0), 0u);
    ASSERT_GT(creditsCaption->text_height, 0);
    EXPECT_EQ(creditsLines[0]->y, creditsCaption->y + creditsCaption->text_height + 10);
    for (int i = 1; i < CREDITS_LINES; ++i)
        EXPECT_EQ(creditsLines[i]->y, creditsLines[i - 1]->y + creditsLines[i - 1]->text_height + 2)
            << "line " << i;
    // Roles are followed by code 7; the heading and the site line are painted with code 6 and
    // return to their own colour with code 8.
    std::string all;
    for (int i = 0; i < CREDITS_LINES; ++i) {
        EXPECT_EQ(creditsLines[i]->text, creditsTexts[i]);
        all += creditsTexts[i];
    }
    EXPECT_NE(all.find('\x06'), std::string::npos);
    EXPECT_NE(all.find('\x07'), std::string::npos);
    EXPECT_NE(all.find('\x08'), std::string::npos);
    EXPECT_NE(all.find('\n'), std::string::npos);
}

TEST(Startup, TheCaptionBarIsAttachedFirstAndDrawnOnTop) {
    AppSession app;
    EXPECT_EQ(basement->first_child, resultCommentB);
    const CSICTL_Base* last = basement->first_child;
    int count = 1;
    while (last->next != nullptr) {
        last = last->next;
        ++count;
    }
    EXPECT_EQ(last, caption);
    // caption, 5 buttons and texts, 10 answers, 7 credits lines, 48 review rows, 4 screen texts,
    // 2 screens, the pair, 5 result texts.
    EXPECT_EQ(count, 1 + 5 + 10 + 7 + 48 + 4 + 2 + 1 + 5);
    EXPECT_EQ(treeRoot.first_child, mainGraphic);
    EXPECT_EQ(fontTexture->first_child, font);
}

// What standard error (and the box) says of a file that cannot be read: the headline, the path
// tried and the folder read from.
std::string fileProblem(const std::string& path, const std::string& why,
                        const std::filesystem::path& folder) {
    return "Error: Resource loading problem\nНе удалось прочесть файл " + path + ": " + why +
           ".\nПрограмма читает данные из папки " + folder.string() + "\n";
}

TEST(Startup, MissingBackgroundReportsResourceProblemAndCloses) {
    AppSession app(SessionOptions().drop("intf_gfx/backgr.jpg").beforeFirstPaint());
    ::testing::internal::CaptureStderr();
    app.firstPaint();
    app.firstPaint();  // a later paint must not try again
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, fileProblem("intf_gfx/backgr.jpg", "нет такого файла", app.dir()));
    EXPECT_EQ(sceneReady, 0);
    EXPECT_TRUE(sceneFailed);
    // The pictures before it were loaded, the background was not.
    EXPECT_NE(captionTexture->gl_name, 0u);
    EXPECT_NE(frameTexture->gl_name, 0u);
    EXPECT_EQ(backgroundTexture->gl_name, 0u);
    EXPECT_EQ(pictureTextureA->gl_name, 0u);
    // The form was closed: the message loop ends at once.
    EXPECT_EQ(platform::runMessageLoop(), 0);
}

struct UnreadableCase {
    const char* name;
    SessionOptions options;
    const char* path;  // as the message gives it
    const char* why;
    bool beforeTheWindow;      // a data file: found before the window is first shown
    const char* earlier = "";  // what the picture loader said first
};

class UnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(UnreadableFile, IsNamedWithTheFolderAndStopsTheStart) {
    const UnreadableCase& c = GetParam();
    ::testing::internal::CaptureStderr();
    AppSession app(c.options);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, c.earlier + fileProblem(c.path, c.why, app.dir()));
    EXPECT_TRUE(sceneFailed);
    EXPECT_EQ(sceneReady, 0);
    // A data file is checked before the first paint: the scene is never built.
    if (c.beforeTheWindow) {
        EXPECT_EQ(basement, nullptr);
    }
    EXPECT_EQ(platform::runMessageLoop(), 0);  // the form is closed
}

INSTANTIATE_TEST_SUITE_P(
    Startup, UnreadableFile,
    ::testing::Values(
        UnreadableCase{"statistics", SessionOptions().drop("database/varden/creastat.txt"),
                       "database/varden/creastat.txt", "нет такого файла", true},
        UnreadableCase{"creatures", SessionOptions().drop("database/varden/creabase.txt"),
                       "database/varden/creabase.txt", "нет такого файла", true},
        UnreadableCase{"questions", SessionOptions().drop("database/varden/creaques.txt"),
                       "database/varden/creaques.txt", "нет такого файла", true},
        // A folder where the file should be.
        UnreadableCase{"questions_folder",
                       SessionOptions()
                           .drop("database/varden/creaques.txt")
                           .write("database/varden/creaques.txt/x", ""),
                       "database/varden/creaques.txt", "это папка, а не файл", true},
        // The set the configuration chooses is the one whose files count.
        UnreadableCase{"other_set", SessionOptions().addConfig("use_calculator kolm"),
                       "database/kolm/creastat.txt", "нет такого файла", true},
        UnreadableCase{"font", SessionOptions().drop("intf_gfx/font.bmp"), "intf_gfx/font.bmp",
                       "нет такого файла", false},
        UnreadableCase{"font_not_a_picture", SessionOptions().write("intf_gfx/font.bmp", "BM"),
                       "intf_gfx/font.bmp", "файл есть, но программа не может его прочесть", false,
                       "Cannot load picture \"intf_gfx\\font.bmp\": not a BMP file\n"},
        UnreadableCase{"picture", SessionOptions().drop("intf_gfx/terminal.jpg"),
                       "intf_gfx/terminal.jpg", "нет такого файла", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Startup, WithoutConfigurationNothingIsReported) {
    ::testing::internal::CaptureStderr();
    AppSession app(SessionOptions().drop("config/config.txt"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(sceneFailed);
    EXPECT_EQ(sceneReady, 1);
}

// The configuration is optional: one that cannot be read is named, and the program starts on
// the defaults.
TEST(Startup, AnUnreadableConfigurationIsNamedAndTheDefaultsAreUsed) {
    ::testing::internal::CaptureStderr();
    AppSession app(SessionOptions().drop("config/config.txt").write("config/config.txt/x", ""));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Cannot read the configuration \"config/config.txt\": Is a directory; the defaults "
              "are used\n");
    EXPECT_FALSE(sceneFailed);
    EXPECT_EQ(sceneReady, 1);
    EXPECT_EQ(settings.window_width, 640);
}

// The scene makes its objects with new (std::nothrow); this test program's own version of it
// can refuse one, the `skip`+1-th of a given size, as memory that has run out would.
std::size_t refusedSize = 0;
int refusedAfter = 0;

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (refusedSize != 0 && size == refusedSize && refusedAfter-- == 0) {
        refusedSize = 0;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

// A stage fails when the allocation of its object fails: the object's size and how many
// objects of that size the stages before it make.
struct StageCase {
    int stage;
    std::size_t size;
    int earlierOfThatSize;
    std::function<bool()> failedObjectMissing;
    std::function<bool()> earlierObjectPresent;
};

class StageFailure : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageFailure, NamesTheStageAndKeepsWhatWasBuilt) {
    const StageCase& c = GetParam();
    AppSession app(SessionOptions().beforeFirstPaint());
    refusedSize = c.size;
    refusedAfter = c.earlierOfThatSize;
    ::testing::internal::CaptureStderr();
    app.firstPaint();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(refusedSize, 0u) << "no allocation of that size was refused";
    refusedSize = 0;
    EXPECT_EQ(err, "Error: Error stage " + std::to_string(c.stage) + "\n");
    EXPECT_EQ(sceneReady, 0);
    EXPECT_TRUE(c.failedObjectMissing());
    EXPECT_TRUE(c.earlierObjectPresent());
    EXPECT_EQ(platform::runMessageLoop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, StageFailure,
    // Text widgets before stage 11: introText; 15: five; 17: five, ten answers and seven
    // credits lines; 29: those, 48 review widgets, four screen texts and four result texts.
    ::testing::Values(StageCase{0, sizeof(MainGraphic), 0, [] { return mainGraphic == nullptr; },
                                [] { return true; }},
                      StageCase{8, sizeof(wBasement), 0, [] { return basement == nullptr; },
                                [] { return pictureTextureB != nullptr; }},
                      StageCase{11, sizeof(wText), 1, [] { return creditsButton == nullptr; },
                                [] { return basement->first_child == introText; }},
                      StageCase{15, sizeof(wText), 5, [] { return answerButtons[0] == nullptr; },
                                [] { return basement->first_child == startButton; }},
                      StageCase{17, sizeof(wText), 22, [] { return reviewQuestions[0] == nullptr; },
                                [] { return creditsLines[6] != nullptr; }},
                      StageCase{29, sizeof(wText), 78, [] { return resultCommentB == nullptr; },
                                [] { return basement->first_child == resultCaptionB; }}),
    [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

TEST(Startup, LaterPaintsNeitherRebuildNorSwitchAgain) {
    AppSession app;
    wText* intro = introText;
    wScreen2* pair = screenPair;
    const uint32_t background = backgroundTexture->gl_name;
    app.firstPaint();
    app.firstPaint();
    EXPECT_EQ(introText, intro);
    EXPECT_EQ(screenPair, pair);
    EXPECT_EQ(backgroundTexture->gl_name, background);
    EXPECT_EQ(QuizState.current, STATE_INTRO);
}

TEST(Startup, RenderStateIsSetOnceAndEveryFrameResetsTheProjection) {
    AppSession app;
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
    GLint value = 0;
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_PROJECTION);
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // A frame projects the canvas with depth -100..100, y downwards.
    EXPECT_FLOAT_EQ(m[0], 2.0f / 640.0f);
    EXPECT_FLOAT_EQ(m[5], -2.0f / 352.0f);
    EXPECT_FLOAT_EQ(m[10], -2.0f / 200.0f);
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[12], 0.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
