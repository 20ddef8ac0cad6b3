/*
 * Draws widgets on a test canvas and reads pixels back, checking the picture together with the
 * fields that decide it. WidgetDrawTest adds a font and JPEG pictures to the canvas fixture, and
 * the caption and screen fixtures each build one widget on top of that. A test sets fields or
 * applies a style, sends an event or calls Draw, then samples points just inside and just outside
 * an edge. JPEG coding and texture filtering shift colours, so the checks ask for a hue or allow a
 * tolerance. Repaint requests show in the shared repaintCountdown, which has to be zeroed before
 * the action being measured.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support.h"
#include "widgets/basement.h"
#include "widgets/screen.h"

namespace fs = std::filesystem;
using namespace cqtest::widgets;

namespace {

// Left half one colour, right half another.
std::vector<uint8_t> halves(int w, int h, Rgb left, Rgb right) {
    // Rows run from y = 0, three bytes per pixel. w / 2 rounds down, so an odd width gives the
    // right half the extra column: 5 splits into 2 and 3. Components have to lie in 0..255, as the
    // casts keep only the low eight bits.
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb& c = x < w / 2 ? left : right;
            rgb.insert(rgb.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
        }
    return rgb;
}

class WidgetDrawTest : public CanvasTest {
  protected:
    void SetUp() override {
        // GoogleTest calls just the most derived SetUp, so each level has to run its base's first.
        CanvasTest::SetUp();
        loadTestFont();
    }
    // Goes through a real file in the fixture's dir, so the texture's own loading is exercised
    // too. The result is that of Load; callers assert it, since a failed load would make the later
    // pixel checks meaningless.
    bool loadJpeg(gTexture24& t, const std::string& name, int w, int h,
                  const std::vector<uint8_t>& rgb) {
        writeJpeg(dir / name, w, h, rgb);
        return t.Load((dir / name).c_str());
    }
};

TEST_F(WidgetDrawTest, BackgroundCoversTheCanvasOneUnitShort) {
    gTexture24 picture(&graphic);
    std::vector<uint8_t> quadrants;  // red, green over blue, yellow
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            Rgb c = y < 16 ? (x < 16 ? Rgb{255, 0, 0} : Rgb{0, 255, 0})
                           : (x < 16 ? Rgb{0, 0, 255} : Rgb{255, 255, 0});
            quadrants.insert(quadrants.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
        }
    ASSERT_TRUE(loadJpeg(picture, "backgr.jpg", 32, 32, quadrants));
    wBasement basement(1024, 768, &picture);
    EXPECT_EQ(1024, basement.width);
    EXPECT_EQ(768, basement.height);
    // The canvas is smaller than 1024 by 768, so the far edges can be sampled only after the size
    // is cut down to the canvas.
    basement.width = kCanvasW;
    basement.height = kCanvasH;
    WidgetEvent draw;
    draw.kind = EVENT_DRAW;
    basement.HandleEvent(draw);
    // A quad of 639 by 351 changes colour near x = 319.5 and y = 175.5. The four samples lie well
    // inside their quadrants, away from the filtered seams.
    EXPECT_TRUE(isRedish(pixelAt(100, 80)));
    EXPECT_TRUE(isGreenish(pixelAt(540, 80)));
    EXPECT_TRUE(isBlueish(pixelAt(100, 270)));
    EXPECT_TRUE(isYellowish(pixelAt(540, 270)));
    EXPECT_FALSE(isClear(pixelAt(0, 0)));
    // Neighbouring samples pin each far edge: column 638 is drawn and 639 clear, row 350 is drawn
    // and 351 clear.
    EXPECT_TRUE(isGreenish(pixelAt(638, 100))) << toString(pixelAt(638, 100));
    EXPECT_TRUE(isYellowish(pixelAt(540, 350))) << toString(pixelAt(540, 350));
    EXPECT_TRUE(isClear(pixelAt(639, 100))) << "the far corner is (639, 351)";
    EXPECT_TRUE(isClear(pixelAt(540, 351)));
}

TEST_F(WidgetDrawTest, BasementDrawsFirstAndItsChildrenAfterIt) {
    gTexture24 grey(&graphic), red(&graphic);
    ASSERT_TRUE(loadJpeg(grey, "grey.jpg", 8, 8, solid(8, 8, {60, 60, 60})));
    ASSERT_TRUE(loadJpeg(red, "red.jpg", 8, 8, solid(8, 8, {230, 0, 0})));
    wBasement basement(kCanvasW, kCanvasH, &grey);
    wBasement child(200, 100, &red);  // any widget drawn after the background shows on it
    child.Attach(&basement);
    WidgetEvent draw;
    draw.kind = EVENT_DRAW;
    // Only the parent is sent the event, so a red pixel also proves that the event travelled on to
    // the attached child.
    basement.HandleEvent(draw);
    // The child covers 200 by 100 from the top left corner, so this point would be grey if the
    // parent were drawn last. The next one lies outside the child and keeps the background.
    EXPECT_TRUE(isRedish(pixelAt(100, 50)));
    EXPECT_TRUE(near(pixelAt(300, 200), {60, 60, 60}, 6)) << toString(pixelAt(300, 200));
}

TEST_F(WidgetDrawTest, BasementSizedAtTheInt32LowerLimitStaysOffTheCanvas) {
    gTexture24 red(&graphic);
    ASSERT_TRUE(loadJpeg(red, "red.jpg", 8, 8, solid(8, 8, {230, 0, 0})));
    // One unit less than INT32_MIN does not fit in an int32. If the subtraction wrapped to
    // INT32_MAX, the quad would cover the whole canvas and the centre pixel would be red.
    wBasement basement(INT32_MIN, INT32_MIN, &red);
    WidgetEvent draw;
    draw.kind = EVENT_DRAW;
    basement.HandleEvent(draw);
    EXPECT_TRUE(isClear(pixelAt(320, 176))) << toString(pixelAt(320, 176));
}

class CaptionTest : public WidgetDrawTest {
  protected:
    void SetUp() override {
        WidgetDrawTest::SetUp();
        ASSERT_TRUE(loadJpeg(bar, "wincapt.jpg", 8, 8, solid(8, 8, {60, 60, 60})));
        // Replaces the constructor's 1024 so that the bar's right edge falls on the canvas, where
        // column 639 can be sampled.
        caption.width = kCanvasW;
    }
    void draw() {
        WidgetEvent e;
        e.kind = EVENT_DRAW;
        caption.HandleEvent(e);
    }
    // The bar's grey; towards its edges it darkens (GL_CLAMP filters with the black border).
    bool barGrey(int x, int y) {
        const Rgb c = pixelAt(x, y);
        // The lower bound lets the darkened edges pass but rejects black, and 63 leaves a little
        // room above the picture's 60. Nearly equal channels rule out the green or red of the
        // message.
        return c.r > 15 && c.r <= 63 && std::abs(c.r - c.g) <= 3 && std::abs(c.r - c.b) <= 3;
    }
    // Declared before the caption, which is handed its address: members are constructed in this
    // order and destroyed in reverse.
    gTexture24 bar{&graphic};
    wWinCaption caption{1024, &font, &bar, 32};
};

TEST_F(CaptionTest, DefaultsThenBarAndGreenMessage) {
    EXPECT_EQ(32, caption.height);
    EXPECT_EQ(32, caption.text_x);
    EXPECT_EQ(6, caption.text_y);
    EXPECT_STREQ("Caption Widget", caption.message);
    EXPECT_EQ(ColorRGBA(0, 255, 0, 255), caption.normal_look.color);
    EXPECT_EQ(4, caption.normal_look.top_slant);
    EXPECT_FLOAT_EQ(1.5f, caption.normal_look.xscale);
    EXPECT_FLOAT_EQ(1.5f, caption.normal_look.yscale);
    EXPECT_EQ(ColorRGBA(255, 0, 0, 255), caption.hover_look.color);

    // A slant of 4 at scale 1.5 makes the shift of 6. The sample (46, 17) is 14 across and 11 down
    // from the text position, close to the middle of the glyph's box.
    caption.message = "W";
    draw();
    // 'W' at (32, 6), 22.5 wide and high, top shifted by 6.
    EXPECT_TRUE(near(pixelAt(46, 17), {0, 255, 0}, 2)) << toString(pixelAt(46, 17));
    EXPECT_TRUE(barGrey(300, 20));
    EXPECT_TRUE(barGrey(300, 30));
    // The bar is drawn one unit short of its size, as the background is: height 32 ends at row 30
    // and width 640 at column 638.
    EXPECT_TRUE(isClear(pixelAt(300, 31))) << "bar from row 0 to 30";
    EXPECT_TRUE(isClear(pixelAt(639, 10)));
}

TEST_F(CaptionTest, HoverTurnsTheMessageRedWithOneRepaintPerChange) {
    caption.message = "W";
    const struct {
        int32_t y;
        bool hovered;
        int32_t countdown;
    } moves[] = {{100, false, 0}, {31, true, 1}, {0, true, 0}, {32, false, 1}, {5, true, 1}};
    // The moves build on each other, each starting from the hover state the last one left. Rows 0
    // to 31 count as inside: y = 31 enters and asks for a repaint, y = 0 stays inside and asks for
    // none, y = 32 leaves and asks again.
    for (const auto& m : moves) {
        repaintCountdown = 0;
        WidgetEvent e;
        e.kind = EVENT_MOVE;
        e.x = 5000;  // any x
        e.y = m.y;
        caption.HandleEvent(e);
        EXPECT_EQ(m.hovered, caption.hovered) << m.y;
        EXPECT_EQ(m.countdown, repaintCountdown) << m.y;
    }
    WidgetEvent press;
    press.kind = EVENT_PRESS;
    // Row 100 is outside the bar, so a press that updated the hover state would clear it here.
    press.y = 100;
    press.buttons = BUTTON_LEFT;
    caption.HandleEvent(press);
    EXPECT_TRUE(caption.hovered) << "presses change nothing";
    draw();
    EXPECT_TRUE(near(pixelAt(46, 17), {255, 0, 0}, 2)) << toString(pixelAt(46, 17));
}

struct CaptionStyleCase {
    int32_t style_y;
    int32_t top;  // first row of the message
};

class CaptionStyleTest : public CaptionTest,
                         public ::testing::WithParamInterface<CaptionStyleCase> {};

TEST_P(CaptionStyleTest, StyleYPlacesTheMessageTop) {
    TextStyle style;
    style.y = GetParam().style_y;
    style.primary = plainLook({0, 255, 0, 255});
    caption.message = "W";
    caption.ApplyStyle(style);
    draw();
    const int top = GetParam().top;
    // Two neighbouring rows fix the first row of the text exactly. For a style y of 10, row 10 is
    // text and row 9 is bar; -1 means unset, so the default 6 stays and rows 6 and 5 are compared.
    EXPECT_TRUE(near(pixelAt(36, top), {0, 255, 0}, 2)) << toString(pixelAt(36, top));
    EXPECT_TRUE(barGrey(36, top - 1)) << toString(pixelAt(36, top - 1));
    EXPECT_EQ(32, caption.height) << "height 0 in the style keeps the bar";
    EXPECT_EQ(32, caption.text_x);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptionStyleTest,
                         ::testing::Values(CaptionStyleCase{10, 10}, CaptionStyleCase{-1, 6}),
                         [](const auto& info) {
                             // GoogleTest does not accept a minus sign in a test name, so -1
                             // becomes Unset while 10 becomes Y10.
                             return info.param.style_y < 0
                                        ? std::string("Unset")
                                        : std::string("Y") + std::to_string(info.param.style_y);
                         });

TEST_F(CaptionTest, StyleTakesHeightPositionLooksAndItsOwnBuffer) {
    char buffer[128] = "hello";
    TextStyle style(buffer, sizeof buffer);
    style.height = 40;
    style.x = 3;
    style.width = 99;  // not used by the bar
    style.secondary.color = ColorRGBA(9, 9, 9, 9);
    caption.ApplyStyle(style);
    EXPECT_EQ(40, caption.height);
    EXPECT_EQ(3, caption.text_x);
    EXPECT_EQ(kCanvasW, caption.width);
    // Compares addresses, not text: the caption points into the style's buffer, which therefore
    // has to stay alive for as long as the caption draws from it.
    EXPECT_EQ(buffer, caption.message);
    EXPECT_EQ(style.secondary, caption.hover_look);
}

TEST_F(CaptionTest, MessageIsCutAfter255Bytes) {
    TextStyle style;
    // Starting at 0 removes the usual offset of 32, so glyph k sits exactly at pixel 2k.
    style.x = 0;
    style.primary = plainLook({255, 255, 255, 255});
    caption.ApplyStyle(style);
    const std::string message(300, 'I');  // glyph k covers pixel 2k
    caption.message = message.c_str();
    draw();
    // Counted from 0, glyph 254 is the 255th and covers pixel 508. Glyph 255 would cover pixel
    // 510, where the bar has to show instead; uncut, the text would run on to pixel 598.
    EXPECT_TRUE(near(pixelAt(2 * 254, 12), {255, 255, 255}, 2));
    EXPECT_TRUE(barGrey(2 * 255, 12));
}

// Screens: frame green, picture red; the big screen's geometry (30, 42, 266 by 266, border 5).
class ScreenTest : public WidgetDrawTest {
  protected:
    void SetUp() override {
        WidgetDrawTest::SetUp();
        ASSERT_TRUE(
            loadJpeg(frame, "screen.jpg", 16, 16, halves(16, 16, {0, 220, 0}, {230, 230, 0})));
        ASSERT_TRUE(loadJpeg(picture, "pic.jpg", 16, 16, halves(16, 16, {230, 0, 0}, {0, 0, 230})));
        screen.y = 42;
        screen.x = 30;
        screen.width = 266;
        screen.height = 266;
        screen.border = 5;
    }
    gTexture24 frame{&graphic}, picture{&graphic};
    wText caption{640, &font, false}, percent{640, &font, false};
    // Declared last, so that the texts and textures it is handed are constructed before it and
    // destroyed after it.
    wScreen screen{&caption, &percent, &picture, &frame};
};

TEST_F(ScreenTest, FrameAndInsetPictureCorners) {
    screen.Draw();
    // Frame from (30, 42) to (295, 307): pixels 30..294 and 42..306.
    EXPECT_TRUE(isGreenish(pixelAt(30, 42))) << toString(pixelAt(30, 42));
    // The far edge is one unit short of the size: 30 + 266 - 1 = 295 is the first clear column, so
    // 294 is the last one drawn.
    EXPECT_TRUE(isYellowish(pixelAt(294, 200))) << toString(pixelAt(294, 200));
    EXPECT_TRUE(isYellowish(pixelAt(200, 306))) << toString(pixelAt(200, 306));
    EXPECT_TRUE(isClear(pixelAt(29, 100)));
    EXPECT_TRUE(isClear(pixelAt(295, 100)));
    EXPECT_TRUE(isClear(pixelAt(100, 307)));
    // Picture from (35, 47) to (290, 302).
    EXPECT_TRUE(isRedish(pixelAt(35, 47))) << toString(pixelAt(35, 47));
    // The border of 5 is taken off both sides, 30 + 5 = 35 and 295 - 5 = 290. Column 34 is thus
    // still frame, 289 is the last of the picture and 290 is frame again.
    EXPECT_TRUE(isGreenish(pixelAt(34, 100)));
    EXPECT_TRUE(isBlueish(pixelAt(289, 200))) << toString(pixelAt(289, 200));
    EXPECT_TRUE(isBlueish(pixelAt(200, 301))) << toString(pixelAt(200, 301));
    EXPECT_TRUE(isYellowish(pixelAt(290, 200))) << toString(pixelAt(290, 200));
    EXPECT_TRUE(isYellowish(pixelAt(200, 302))) << toString(pixelAt(200, 302));
}

TEST_F(ScreenTest, MirroredFlipsThePictureButNeverTheFrame) {
    for (bool mirrored : {false, true}) {
        // Without the reset, pixels from the first pass could hide something the second pass
        // failed to draw.
        resetCanvas();
        screen.mirrored = mirrored;
        screen.Draw();
        const Rgb left = pixelAt(45, 150), right = pixelAt(280, 150);
        EXPECT_TRUE(mirrored ? isBlueish(left) : isRedish(left)) << mirrored << toString(left);
        EXPECT_TRUE(mirrored ? isRedish(right) : isBlueish(right)) << mirrored << toString(right);
        // Columns 32 and 292 lie in the border strips, where the picture does not cover the frame.
        EXPECT_TRUE(isGreenish(pixelAt(32, 150))) << mirrored;
        EXPECT_TRUE(isYellowish(pixelAt(292, 150))) << mirrored;
    }
}

TEST_F(ScreenTest, LayoutTextsPlacesCaptionAtTheTopAndPercentAtTheBottom) {
    screen.LayoutTexts();
    // Both texts are inset by 6, 30 + 6 = 36 and 42 + 6 = 48, while the width loses the border
    // twice: 266 - 2 * 5 = 256.
    EXPECT_EQ(36, caption.x);
    EXPECT_EQ(48, caption.y);
    EXPECT_EQ(256, caption.width);
    EXPECT_EQ(36, percent.x);
    EXPECT_EQ(256, percent.width);
    const struct {
        float line_height, yscale;
        int32_t y;
    } cases[] = {{12, 2.5f, 272}, {15, 2.5f, 264}, {9, 2.5f, 279}, {15, 1.0f, 287}};
    // The percent text sits 6 above the bottom edge at 42 + 266 = 308, less its scaled line
    // height, with the fraction dropped. 12 * 2.5 = 30 gives 272; 15 * 2.5 = 37.5 gives 264.5 and
    // so 264.
    for (const auto& k : cases) {
        font.line_height = k.line_height;
        percent.normal_look.yscale = k.yscale;
        screen.LayoutTexts();
        EXPECT_EQ(k.y, percent.y) << k.line_height << " x " << k.yscale;
    }
}

TEST_F(ScreenTest, GeometryAtTheInt32LimitsSaturatesInsteadOfWrapping) {
    // Any int32 may come from the configuration; edges past the range stop at its limits.
    const struct {
        int32_t x, y, width, height;
        int32_t caption_x, caption_y, text_width, percent_y;
    } cases[] = {
        {INT32_MAX - 2, 42, 266, 266, INT32_MAX, 48, 256, 272},
        {30, INT32_MAX, 266, INT32_MAX, 36, INT32_MAX, 256, INT32_MAX},
        {30, 42, INT32_MIN, 266, 36, 48, INT32_MIN, 272},
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN + 6, INT32_MIN + 6, INT32_MAX - 10,
         INT32_MIN},
    };
    font.line_height = 12;
    percent.normal_look.yscale = 2.5f;
    // In turn: x + 6 stops at INT32_MAX; y + 6 and the bottom edge stop there; width - 10 stops at
    // INT32_MIN; the bottom edge stops at INT32_MIN while x + 6 and width - 10 still fit and stay
    // exact.
    for (const auto& k : cases) {
        screen.x = k.x;
        screen.y = k.y;
        screen.width = k.width;
        screen.height = k.height;
        screen.LayoutTexts();
        EXPECT_EQ(k.caption_x, caption.x) << k.x;
        EXPECT_EQ(k.caption_y, caption.y) << k.y;
        EXPECT_EQ(k.text_width, caption.width) << k.width;
        EXPECT_EQ(k.text_width, percent.width) << k.width;
        EXPECT_EQ(k.percent_y, percent.y) << k.y << " + " << k.height;
        resetCanvas();
        screen.Draw();  // far outside the canvas: nothing of it shows
        EXPECT_TRUE(isClear(pixelAt(320, 176))) << k.x << "," << k.y;
    }
}

TEST_F(ScreenTest, ApplyStyleSetsGeometryLooksAndTheCaptionsLooks) {
    TextStyle style;
    style.primary.color = ColorRGBA(1, 2, 3, 4);
    style.secondary.color = ColorRGBA(5, 6, 7, 8);
    screen.ApplyStyle(style);
    // Position and size left unset in the style keep the screen's own values, whereas the looks
    // are taken over in any case.
    EXPECT_EQ(30, screen.x);
    EXPECT_EQ(42, screen.y);
    EXPECT_EQ(266, screen.width);
    EXPECT_EQ(266, screen.height);
    EXPECT_EQ(style.primary, screen.primary_look);
    EXPECT_EQ(style.secondary, screen.secondary_look);
    // The caption follows the screen's style: primary becomes its normal look and secondary its
    // hover look.
    EXPECT_EQ(style.primary, caption.normal_look);
    EXPECT_EQ(style.secondary, caption.hover_look);
    style.x = 1;
    style.y = 2;
    style.width = 3;
    style.height = 4;
    screen.ApplyStyle(style);
    EXPECT_EQ(1, screen.x);
    EXPECT_EQ(2, screen.y);
    EXPECT_EQ(3, screen.width);
    EXPECT_EQ(4, screen.height);
}

TEST_F(ScreenTest, ScreenTextsAreDrawnOnlyWhenVisible) {
    screen.LayoutTexts();
    caption.normal_look = plainLook({255, 255, 255, 255});
    // Without an indent the glyph begins at the caption's x of 36 and covers the sample at 40.
    caption.text_indent = 0;
    caption.SetText("W");
    for (bool visible : {false, true}) {
        resetCanvas();
        caption.visible = visible;
        screen.Draw();
        const Rgb p = pixelAt(40, 52);  // inside the glyph at (36, 48)
        if (visible)
            EXPECT_TRUE(near(p, {255, 255, 255}, 2)) << toString(p);
        else
            EXPECT_TRUE(isRedish(p)) << toString(p);
    }
}

TEST_F(ScreenTest, PairDrawsTheSecondOverTheFirstUntilHidden) {
    wText c2{640, &font, false}, p2{640, &font, false};
    gTexture24 white(&graphic);
    ASSERT_TRUE(loadJpeg(white, "white.jpg", 8, 8, solid(8, 8, {235, 235, 235})));
    wScreen second(&c2, &p2, &white, &frame);
    // The second frame spans columns 200 to 336 and rows 180 to 316, while the first ends at 294
    // and 306. So (250, 250) lies on both, (320, 300) on the second alone and (100, 100) on the
    // first alone.
    second.x = 200;
    second.y = 180;
    second.width = 138;
    second.height = 138;
    second.border = 5;
    wScreen2 pair(&screen, &second);
    EXPECT_TRUE(pair.show_first && pair.show_second);
    WidgetEvent draw;
    draw.kind = EVENT_DRAW;
    auto whiteish = [](const Rgb& c) { return c.r > 180 && c.g > 180 && c.b > 180; };

    pair.HandleEvent(draw);
    EXPECT_TRUE(whiteish(pixelAt(250, 250))) << "the second lies over the first";
    EXPECT_TRUE(whiteish(pixelAt(320, 300)));
    EXPECT_TRUE(isRedish(pixelAt(100, 100)));

    repaintCountdown = 0;
    pair.HideSecond();
    EXPECT_FALSE(pair.show_second);
    EXPECT_EQ(1, repaintCountdown);
    resetCanvas();
    pair.HandleEvent(draw);
    // With the second screen gone, the right, blue half of the first one's picture shows here
    // again.
    EXPECT_TRUE(isBlueish(pixelAt(250, 250))) << toString(pixelAt(250, 250));
    EXPECT_TRUE(isClear(pixelAt(320, 300)));
    EXPECT_TRUE(isRedish(pixelAt(100, 100)));

    repaintCountdown = 0;
    pair.ShowSecond();
    EXPECT_EQ(1, repaintCountdown);
    resetCanvas();
    pair.HandleEvent(draw);
    EXPECT_TRUE(whiteish(pixelAt(320, 300)));

    // The screens themselves draw nothing on the tree's draw event.
    resetCanvas();
    screen.HandleEvent(draw);
    EXPECT_TRUE(isClear(pixelAt(100, 100)));
}

}  // namespace
