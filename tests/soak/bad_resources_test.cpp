// The real program on the shipped content with one bad picture or font put in place of a good
// one. A picture or font that the program cannot use at start-up stops it with the message box
// "Resource loading problem" (after the loader's own message naming the file, where the file
// exists but cannot be decoded); one it can use starts the program as usual. A creature picture
// that cannot be loaded at the result keeps the screen's previous picture. Nothing crashes, and
// the program goes on taking input afterwards.
//
// The small bad pictures live in tests/fixtures/bad/; the fonts in other pixel formats and
// sizes are made from the shipped font by the build (make_bad.py).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/flow.h"
#include "app/scene.h"
#include "data/config.h"
#include "data/questions.h"
#include "tests/soak/soak_session.h"
#include "tests/soak/soak_walk.h"
#include "widgets/errors.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string>& reported() {
    static std::vector<std::string> messages;
    return messages;
}

// Collects the loader's messages for the length of a test.
class Messages {
  public:
    Messages() {
        reported().clear();
        setFrameworkErrorHandler([](const char* m) { reported().push_back(m); });
    }
    ~Messages() { setFrameworkErrorHandler(nullptr); }
    const std::vector<std::string>& all() const { return reported(); }
};

fs::path badFixture(const char* name) {
    return fs::path(CQ_SOURCE_DIR) / "tests" / "fixtures" / "bad" / name;
}

fs::path badFont(const char* name) {
    return fs::path(CQ_BAD_FONTS_DIR) / name;
}

enum class Outcome { starts, resourceProblem };

struct BadCase {
    const char* name;
    const char* replaced;  // path in the program's folder
    fs::path source;       // empty: the file is removed
    Outcome outcome;
    const char* reason;  // part of the loader's message; null: the loader reports nothing
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadStartupResource : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadStartupResource, EitherPlaysOrNamesTheFileAndStopsWithoutACrash) {
    const BadCase& c = GetParam();
    SoakOptions options;
    if (!c.source.empty()) {
        ASSERT_TRUE(fs::exists(c.source)) << c.source;
        options.copies[c.replaced] = c.source;
    } else {
        options.remove.push_back(c.replaced);
    }
    Messages messages;
    ::testing::internal::CaptureStderr();
    SoakSession session(options);
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(session.started());

    if (c.reason != nullptr) {
        ASSERT_EQ(messages.all().size(), 1u) << err;
        const std::string programPath =
            std::string(c.replaced).replace(std::string(c.replaced).find('/'), 1, "\\");
        EXPECT_NE(messages.all()[0].find(programPath), std::string::npos) << messages.all()[0];
        EXPECT_NE(messages.all()[0].find(c.reason), std::string::npos) << messages.all()[0];
    } else {
        EXPECT_TRUE(messages.all().empty()) << messages.all()[0];
    }

    if (c.outcome == Outcome::resourceProblem) {
        EXPECT_NE(err.find("Error: Resource loading problem"), std::string::npos) << err;
        EXPECT_TRUE(sceneFailed);
        EXPECT_EQ(sceneReady, 0);
        // The window is closing; whatever still arrives is ignored.
        session.tick(5);
        TForm1::FormMouseMove(platform::ShiftState{}, 10, 10);
        TForm1::FormMouseDown(platform::MouseButton::Left, platform::ShiftState{}, 10, 10);
        TForm1::FormMouseUp(platform::MouseButton::Left, platform::ShiftState{}, 10, 10);
        session.paint();
        EXPECT_EQ(QuizState.current, STATE_INTRO);
        EXPECT_EQ(QuizState.requested, STATE_INTRO);
        return;
    }

    EXPECT_EQ(err.find("Resource loading problem"), std::string::npos) << err;
    ASSERT_EQ(sceneReady, 1);
    EXPECT_EQ(QuizState.current, STATE_INTRO);
    EXPECT_TRUE(introText->visible);
    EXPECT_GT(introText->text_height, 0);
    // The program works as usual with it: a few hundred random steps through the quiz.
    const SoakCounts n = soakWalk(session, 11, 400);
    EXPECT_GT(n.transitions, 5);
}

const BadCase kBadCases[] = {
    {"TruncatedBackground", "intf_gfx/backgr.jpg", badFixture("truncated.jpg"),
     Outcome::resourceProblem, "truncated"},
    {"TextAsCaptionBar", "intf_gfx/wincapt.jpg", badFixture("not-a-picture.jpg"),
     Outcome::resourceProblem, "JPEG"},
    {"EmptyFrame", "intf_gfx/screen.jpg", badFixture("empty.jpg"), Outcome::resourceProblem,
     "JPEG"},
    {"HugeTerminal", "intf_gfx/terminal.jpg", badFixture("huge-header.jpg"),
     Outcome::resourceProblem, "16384"},
    {"MissingBackground", "intf_gfx/backgr.jpg", fs::path(), Outcome::resourceProblem, nullptr},
    {"OnePixelBackground", "intf_gfx/backgr.jpg", badFixture("one-pixel.jpg"), Outcome::starts,
     nullptr},
    {"OnePixelTerminal", "intf_gfx/terminal.jpg", badFixture("one-pixel.jpg"), Outcome::starts,
     nullptr},
    {"FontTooShort", "intf_gfx/font.bmp", badFont("font-256x128.bmp"), Outcome::resourceProblem,
     nullptr},
    {"FontTooNarrow", "intf_gfx/font.bmp", badFont("font-255x256.bmp"), Outcome::resourceProblem,
     nullptr},
    {"FontTruncated", "intf_gfx/font.bmp", badFont("font-truncated.bmp"), Outcome::resourceProblem,
     "BMP"},
    {"FontNotBmp", "intf_gfx/font.bmp", badFixture("not-a-picture.jpg"), Outcome::resourceProblem,
     "not a BMP"},
    {"FontEmpty", "intf_gfx/font.bmp", badFixture("empty.jpg"), Outcome::resourceProblem,
     "not a BMP"},
    {"FontJpeg", "intf_gfx/font.bmp", badFixture("one-pixel.jpg"), Outcome::resourceProblem,
     "not a BMP"},
    {"Font1Bit", "intf_gfx/font.bmp", badFont("font-1bit.bmp"), Outcome::starts, nullptr},
    {"Font4Bit", "intf_gfx/font.bmp", badFont("font-4bit.bmp"), Outcome::starts, nullptr},
    {"Font24Bit", "intf_gfx/font.bmp", badFont("font-24bit.bmp"), Outcome::starts, nullptr},
    {"Font32Bit", "intf_gfx/font.bmp", badFont("font-32bit.bmp"), Outcome::starts, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Files, BadStartupResource, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A font in another pixel format is turned into 8 bits by luminance: a grey picture keeps its
// coverage, so the glyphs measure exactly as those of the shipped 8-bit font.
class TrueColourFont : public ::testing::TestWithParam<const char*> {};

TEST_P(TrueColourFont, MeasuresAsTheShippedFont) {
    SoakOptions options;
    options.copies["intf_gfx/font.bmp"] = badFont(GetParam());
    SoakSession session(options);
    ASSERT_EQ(sceneReady, 1);
    gTexture8 referenceTexture(mainGraphic);
    gFont reference(&referenceTexture);
    ASSERT_TRUE(reference.Load((contentDir() / "intf_gfx" / "font.bmp").c_str()));
    EXPECT_EQ(font->line_height, reference.line_height);
    for (int b = 0; b < 256; ++b) ASSERT_EQ(font->glyph_width[b], reference.glyph_width[b]) << b;
}

INSTANTIATE_TEST_SUITE_P(Formats, TrueColourFont,
                         ::testing::Values("font-24bit.bmp", "font-32bit.bmp"),
                         [](const auto& info) {
                             return std::string(info.param).substr(5, 5) == "24bit"
                                        ? std::string("Bits24")
                                        : std::string("Bits32");
                         });

// Every creature picture of the set is broken: each result still shows its texts, the screen
// keeps the picture it had, and every failed picture is reported once, by name.
TEST(BadCreaturePictures, ResultKeepsThePreviousPictureAndGoesOn) {
    SoakOptions options;
    options.variant = "varden";
    options.configExtra = "analyse_answers no";
    const char* kinds[] = {"truncated.jpg", "not-a-picture.jpg", "empty.jpg", "huge-header.jpg"};
    int k = 0;
    for (const auto& entry : fs::directory_iterator(contentDir() / "pics" / "varden"))
        options.copies["pics/varden/" + entry.path().filename().string()] =
            badFixture(kinds[k++ % 4]);
    Messages messages;
    SoakSession session(options);
    ASSERT_EQ(sceneReady, 1);

    session.click(startButton);
    session.tick(3);
    ASSERT_EQ(QuizState.current, 0);
    const uint32_t terminal = pictureTextureA->gl_name;
    const int32_t terminalWidth = pictureTextureA->width;
    for (int guard = 0; guard < 200 && QuizState.current >= 0; ++guard) {
        if (QuizState.requested == QuizState.current && answerButtons[0]->visible)
            session.click(answerButtons[0]);
        session.tick();
    }
    ASSERT_EQ(QuizState.current, STATE_RESULT);
    EXPECT_TRUE(resultText->visible);
    ASSERT_TRUE(resultCaptionA->visible) << "the first answers should identify a creature";
    EXPECT_EQ(pictureTextureA->gl_name, terminal);
    EXPECT_EQ(pictureTextureA->width, terminalWidth);
    const size_t expected = screenPair->show_second ? 2u : 1u;
    ASSERT_EQ(messages.all().size(), expected);
    for (const std::string& m : messages.all())
        EXPECT_NE(m.find("pics\\varden\\"), std::string::npos) << m;
    session.paint();

    // And many more results with broken pictures.
    const SoakCounts n = soakWalk(session, 21, 800);
    EXPECT_GE(n.results, 1);
}

}  // namespace
