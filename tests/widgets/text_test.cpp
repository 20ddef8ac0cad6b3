/*
 * Checks a text widget: word wrap and height, drawn pixels, hover, clicks, repaint requests and
 * styles. Setting a text lays it out with the current width and normal look, so tests change these
 * first and then compare text_height, or draw and probe pixels. Mouse input arrives as
 * WidgetEvents given to HandleEvent, while Show takes the last mouse position from pointerX and
 * pointerY. A standalone text draws on the draw event and asks for repaints through
 * repaintCountdown; one built as not standalone does neither.
 */
#include "widgets/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"

namespace fs = std::filesystem;
using namespace cqtest::widgets;

namespace {

// With the test font and plainLook: 'a' advances 6 (5 wide), 'W' 16 (15 wide), a line 15.
class TextTest : public CanvasTest {
  protected:
    // The box covers x 20 to 79, and its first line starts at 30 because of the indent, which
    // leaves 50 pixels. The pointer is put at (0, 0), outside the box, so Show does not hover the
    // text by chance.
    void SetUp() override {
        CanvasTest::SetUp();
        loadTestFont();
        text.normal_look = plainLook({0, 255, 0, 255});
        text.hover_look = plainLook({255, 0, 0, 255});
        text.x = 20;
        text.y = 40;
        text.width = 60;
        text.text_indent = 10;
        text.wspace = 10;
        pointerX = pointerY = 0;
    }
    wText text{640, &font, true};
};

TEST_F(TextTest, ConstructionDefaults) {
    wText fresh(800, &font, false);
    EXPECT_EQ(800, fresh.width);
    EXPECT_EQ(0, fresh.x);
    EXPECT_EQ(32, fresh.y);
    EXPECT_EQ(10, fresh.text_indent);
    EXPECT_EQ(10, fresh.wspace);
    EXPECT_STREQ("", fresh.text);
    // No layout has run yet: an empty text that is set takes one line, as the layout case Empty
    // shows.
    EXPECT_EQ(0, fresh.text_height);
    EXPECT_FALSE(fresh.visible || fresh.hovered || fresh.pressed || fresh.standalone);
    EXPECT_EQ(ColorRGBA(0, 255, 0, 255), fresh.normal_look.color);
    EXPECT_EQ(ColorRGBA(0, 0, 0, 192), fresh.normal_look.shadow_color);
    EXPECT_EQ(1, fresh.normal_look.shadow_dx);
    EXPECT_EQ(1, fresh.normal_look.shadow_dy);
    TextLook hover = fresh.normal_look;
    hover.color = ColorRGBA(255, 0, 0, 255);
    EXPECT_EQ(hover, fresh.hover_look);
    EXPECT_TRUE(fresh.constructed);
}

struct LayoutCase {
    const char* name;
    std::string text;
    int32_t width;
    int32_t lines;  // text_height in line advances (15)
};

class LayoutTest : public TextTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, TextHeight) {
    const LayoutCase& k = GetParam();
    text.width = k.width;
    text.SetText(k.text.c_str());
    EXPECT_EQ(k.lines * 15, text.text_height);
}

// A line of the 60 wide box ends at 80. In Wraps the first word takes 30 to 54 and a gap of 10
// leads to 64, so bbbb would end at 88 and moves down. WWW in a box of 10 takes one line per glyph
// plus the empty indented one, 4 in all. The literal of LeadingCode is split because 'a' is a hex
// digit and would join the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        LayoutCase{"Empty", "", 60, 1},
        // Carriage return and line feed are two breaks.
        LayoutCase{"CrLf", "a\r\nb", 60, 3},
        // aaaa ends at 20+10+24; bbbb would end past 80.
        LayoutCase{"Wraps", "aaaa bbbb", 60, 2}, LayoutCase{"FitsOnOneLine", "aaaa bbbb", 200, 1},
        // 10 glyphs fill the box; the indented first line stays empty.
        LayoutCase{"LongWordSplit", std::string(15, 'a'), 60, 3},
        // A tab inside a word restarts it at the left edge with no width so far.
        LayoutCase{"TabRestartsTheWord", "aaaaaaaaa\tbbbbbbbbb", 60, 1},
        // A colour code before a word is skipped like a space.
        LayoutCase{"LeadingCode",
                   "\x02"
                   "aaa",
                   60, 1},
        LayoutCase{"SpacesOnly", "   ", 60, 1},
        // 'W' advances 16, more than the box: one glyph per segment, each on its own line.
        LayoutCase{"GlyphWiderThanTheBox", "W", 10, 2},
        LayoutCase{"GlyphsWiderThanTheBox", "WWW", 10, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, NullTextHasNoHeightAndDrawsNothing) {
    // A text is set first, so the height of 0 below shows that null resets it and is not just the
    // initial value.
    text.SetText("aaa");
    text.SetText(nullptr);
    EXPECT_EQ(0, text.text_height);
    text.visible = true;
    text.Draw();
    EXPECT_TRUE(isClear(pixelAt(32, 45)));
}

TEST_F(TextTest, LayoutUsesTheNormalLooksLineAdvance) {
    text.normal_look.yscale = 2.0f;
    text.SetText("a\nb");
    EXPECT_EQ(2 * 30, text.text_height);
}

class TextDrawTest : public TextTest {
  protected:
    // Copies the string into the fixture before SetText, as the widget may go on pointing at the
    // characters while it draws.
    void show(const std::string& s) {
        owned = s;
        text.SetText(owned.c_str());
        text.visible = true;
        text.Draw();
    }
    bool green(int x, int y) { return near(pixelAt(x, y), {0, 255, 0}, 2); }
    std::string owned;
};

TEST_F(TextDrawTest, FirstLineIsIndentedAndAWrappedWordStartsAtTheLeftEdge) {
    show("aaaa bbbb");
    EXPECT_TRUE(green(30, 45)) << "first glyph at x + text_indent";
    EXPECT_TRUE(isClear(pixelAt(29, 45)));
    EXPECT_TRUE(green(20, 60)) << "bbbb on the next line at x";
    EXPECT_TRUE(isClear(pixelAt(44, 60))) << "nothing after bbbb's 4 glyphs";
}

TEST_F(TextDrawTest, TwoSpacesGiveTwoWordGaps) {
    text.width = 300;
    show("aa  bb");
    // aa from 30 (12 wide), then two gaps of 10: bb at 62.
    EXPECT_TRUE(green(62, 45));
    EXPECT_TRUE(isClear(pixelAt(61, 45)));
    EXPECT_TRUE(isClear(pixelAt(52, 45))) << "where one space would have put it";
}

TEST_F(TextDrawTest, LineBreakStartsIndentedOnTheNextLine) {
    show("a\nb");
    EXPECT_TRUE(green(30, 45));
    EXPECT_TRUE(green(30, 60));
    EXPECT_TRUE(isClear(pixelAt(20, 60)));
}

TEST_F(TextDrawTest, LongWordContinuesAtTheLeftEdge) {
    show(std::string(15, 'a'));
    // Line 1 is empty; 10 glyphs on line 2 from 20; the other 5 on line 3 from 20.
    EXPECT_TRUE(isClear(pixelAt(32, 45)));
    EXPECT_TRUE(green(20, 60));
    EXPECT_TRUE(green(74, 60)) << "tenth glyph from 74";
    EXPECT_TRUE(green(20, 75));
    EXPECT_TRUE(green(44, 75));
    EXPECT_TRUE(isClear(pixelAt(50, 75)));
}

TEST_F(TextDrawTest, GlyphWiderThanTheBoxStillMovesOn) {
    text.width = 10;
    show("WWW");
    for (int line = 1; line <= 3; ++line)
        EXPECT_TRUE(green(22, 40 + 15 * line + 5)) << "line " << line;
    EXPECT_TRUE(isClear(pixelAt(22, 40 + 15 * 4 + 5)));
}

TEST_F(TextDrawTest, InlineCodesColourTheRestAndEightReturnsToTheWidgetsLook) {
    text.width = 300;
    // The literal is split after each code because 'a' is a hex digit and would become part of the
    // escape. The codes take no width, so the glyphs stay 6 apart.
    show(
        "a\x02"
        "a\x08"
        "a");  // one word: glyphs at 30, 36, 42
    EXPECT_TRUE(green(32, 45));
    EXPECT_TRUE(near(pixelAt(38, 45), {255, 0, 0}, 2));
    EXPECT_TRUE(green(44, 45));
    EXPECT_EQ(text.normal_look, font.look) << "the look is restored after drawing";
}

TEST_F(TextDrawTest, HoveredTextUsesTheHoverLook) {
    text.hovered = true;
    show("aaa");
    EXPECT_TRUE(near(pixelAt(32, 45), {255, 0, 0}, 2));
}

TEST_F(TextDrawTest, HiddenTextDrawsNothing) {
    text.SetText("aaa");
    text.visible = false;
    text.Draw();
    WidgetEvent draw;
    draw.kind = EVENT_DRAW;
    text.HandleEvent(draw);
    EXPECT_TRUE(isClear(pixelAt(32, 45)));
}

// Both texts share one position: the pixel has to stay clear after inner gets the event, and turn
// green once the standalone text gets the same one.
TEST_F(TextDrawTest, OnlyAStandaloneTextDrawsOnTheDrawEvent) {
    wText inner(640, &font, false);
    inner.normal_look = plainLook({0, 255, 0, 255});
    inner.x = 20;
    inner.y = 40;
    inner.SetText("aaa");
    inner.visible = true;
    WidgetEvent draw;
    draw.kind = EVENT_DRAW;
    draw.x = 12345;  // other fields of a draw event mean nothing
    draw.buttons = 7;
    inner.HandleEvent(draw);
    EXPECT_TRUE(isClear(pixelAt(32, 45)));
    text.SetText("aaa");
    text.visible = true;
    text.HandleEvent(draw);
    EXPECT_TRUE(green(32, 45));
}

// Mouse handling. The box: x 20..79, y 40..54 for one line of text.
int clicks = 0;
int lastArg = 0;
void countClick(int32_t arg) {
    ++clicks;
    lastArg = arg;
}

// In the cases kind 1 presses and kind 3 releases; buttons is 1 for left, 2 for right and 3 for
// both.
struct Step {
    int32_t kind, x, y, buttons;
};

struct MouseCase {
    const char* name;
    bool visible;
    std::vector<Step> steps;
    int clicks;
    // State after the last step; a release clears it even outside the box or with the right
    // button.
    bool pressed;
    // A box taller than the line: 40 puts it at y 28..67, the line in its middle.
    int32_t tapHeight = 0;
};

class MouseTest : public TextTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseTest, ClickNeedsLeftPressAndReleaseInside) {
    const MouseCase& k = GetParam();
    text.SetText("aaa");
    ASSERT_EQ(15, text.text_height);
    text.visible = k.visible;
    text.tap_height = k.tapHeight;
    text.SetOnClick(countClick, 7);
    clicks = 0;
    lastArg = 0;
    for (const Step& s : k.steps) {
        WidgetEvent e;
        e.kind = s.kind;
        e.x = s.x;
        e.y = s.y;
        e.buttons = s.buttons;
        text.HandleEvent(e);
    }
    EXPECT_EQ(k.clicks, clicks);
    if (k.clicks > 0) {
        EXPECT_EQ(7, lastArg);
    }
    EXPECT_EQ(k.pressed, text.pressed);
}

// The box includes x 79 and y 54, so 80 and 55 are the first coordinates outside. A tap height of
// 40 adds (40 - 15) / 2 = 12 rows above, cut to a whole number, which gives 28 to 67. One of 10 is
// less than the line and leaves the box as it was: in TapBoxLowerThanTheText the first pair clicks
// and the pair at y 39 does not. LeftAndRightTogether fails at the press, where left must be the
// only button down.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouseTest,
    ::testing::Values(
        MouseCase{"Click", true, {{1, 30, 45, 1}, {3, 70, 50, 1}}, 1, false},
        MouseCase{"EdgesOfTheBox", true, {{1, 20, 40, 1}, {3, 79, 54, 1}}, 1, false},
        MouseCase{"PressOnly", true, {{1, 30, 45, 1}}, 0, true},
        MouseCase{"LeftAndRightTogether", true, {{1, 30, 45, 3}, {3, 30, 45, 1}}, 0, false},
        MouseCase{"ReleaseOutside", true, {{1, 30, 45, 1}, {3, 80, 45, 1}}, 0, false},
        MouseCase{"ReleaseBelow", true, {{1, 30, 45, 1}, {3, 30, 55, 1}}, 0, false},
        MouseCase{"RightRelease", true, {{1, 30, 45, 1}, {3, 30, 45, 2}}, 0, false},
        MouseCase{"ReleaseWithoutPress", true, {{3, 30, 45, 1}}, 0, false},
        MouseCase{"PressOutside", true, {{1, 19, 45, 1}, {3, 30, 45, 1}}, 0, false},
        MouseCase{"Hidden", false, {{1, 30, 45, 1}, {3, 30, 45, 1}}, 0, false},
        MouseCase{"EdgesOfATallerTapBox", true, {{1, 20, 28, 1}, {3, 79, 67, 1}}, 1, false, 40},
        MouseCase{"AboveTheTapBox", true, {{1, 30, 27, 1}, {3, 30, 45, 1}}, 0, false, 40},
        MouseCase{"BelowTheTapBox", true, {{1, 30, 45, 1}, {3, 30, 68, 1}}, 0, false, 40},
        MouseCase{"TapBoxLowerThanTheText",
                  true,
                  {{1, 20, 40, 1}, {3, 79, 54, 1}, {1, 30, 39, 1}, {3, 30, 39, 1}},
                  1,
                  false,
                  10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, HoverFollowsMovesAndAStandaloneTextAsksForRepaints) {
    text.SetText("aaa");
    text.visible = true;
    wText inner(640, &font, false);
    inner.x = 20;
    inner.y = 40;
    inner.width = 60;
    inner.SetText("aaa");
    inner.visible = true;
    const struct {
        int32_t x, y;
        bool hovered;
        int32_t countdown;  // after the move, for the standalone text
    } moves[] = {{10, 10, false, 0}, {30, 45, true, 1}, {40, 50, true, 0}, {90, 45, false, 1}};
    // A repaint is asked for only where hovered changes: entering at (30, 45) and leaving at (90,
    // 45). The move inside the box to (40, 50) asks for nothing.
    for (const auto& m : moves) {
        WidgetEvent e;
        e.kind = EVENT_MOVE;
        e.x = m.x;
        e.y = m.y;
        repaintCountdown = 0;
        text.HandleEvent(e);
        EXPECT_EQ(m.hovered, text.hovered) << m.x << "," << m.y;
        EXPECT_EQ(m.countdown, repaintCountdown) << m.x << "," << m.y;
        repaintCountdown = 0;
        inner.HandleEvent(e);
        EXPECT_EQ(m.hovered, inner.hovered);
        EXPECT_EQ(0, repaintCountdown) << "a screen's text never asks";
    }
}

// A press with no move before it hovers the text as well. Both hovered and pressed change, yet the
// countdown is 1.
TEST_F(TextTest, PressInsideHoversAndAsksForOneRepaint) {
    text.SetText("aaa");
    text.visible = true;
    WidgetEvent e;
    e.kind = EVENT_PRESS;
    e.x = 30;
    e.y = 45;
    e.buttons = BUTTON_LEFT;
    text.HandleEvent(e);
    EXPECT_TRUE(text.hovered);
    EXPECT_EQ(1, repaintCountdown);
}

// Hover and Show find the text in the same box as a press does.
TEST_F(TextTest, HoverAndShowUseTheTapBox) {
    text.SetText("aaa");
    text.tap_height = 40;  // y 28..67
    pointerX = 30;
    // Row 29 is above the line, which starts at 40, but inside the tap box.
    pointerY = 29;
    text.Show();
    EXPECT_TRUE(text.hovered);
    EXPECT_EQ(12, text.TapAbove());
    WidgetEvent e;
    e.kind = EVENT_MOVE;
    e.x = 30;
    e.y = 68;
    text.HandleEvent(e);
    EXPECT_FALSE(text.hovered);
    e.y = 67;
    text.HandleEvent(e);
    EXPECT_TRUE(text.hovered);
}

TEST_F(TextTest, ShowTestsTheLastPointerPosition) {
    text.SetText("aaa");
    pointerX = 30;
    pointerY = 45;
    text.Show();
    EXPECT_TRUE(text.visible);
    EXPECT_TRUE(text.hovered);
    EXPECT_EQ(1, repaintCountdown);
    // x 100 is past the right edge at 79, and hovered is set by hand so that Show has something to
    // clear.
    pointerX = 100;
    text.hovered = true;
    text.Show();
    EXPECT_FALSE(text.hovered);
    repaintCountdown = 0;
    text.pressed = true;
    text.Hide();
    EXPECT_FALSE(text.visible);
    EXPECT_TRUE(text.pressed) << "Hide leaves pressed alone";
    EXPECT_EQ(1, repaintCountdown);

    wText inner(640, &font, false);
    repaintCountdown = 0;
    inner.Show();
    inner.Hide();
    EXPECT_EQ(0, repaintCountdown);
}

TEST_F(TextTest, ApplyStyleTakesOnlyTheFieldsThatAreSet) {
    TextStyle unset;
    text.SetText("aaa");
    text.ApplyStyle(unset);
    EXPECT_EQ(20, text.x);
    EXPECT_EQ(40, text.y);
    EXPECT_EQ(60, text.width);
    EXPECT_EQ(10, text.text_indent);
    EXPECT_EQ(10, text.wspace);
    EXPECT_EQ(0, text.tap_height);
    EXPECT_EQ(TextLook{}, text.normal_look) << "the looks are always taken";

    char buffer[128] = "aaaa bbbb";
    TextStyle style(buffer, sizeof buffer);
    style.x = 5;
    style.y = 6;
    style.width = 200;
    // An indent of 0 counts as a value that is set, so it replaces the 10.
    style.text_indent = 0;
    style.wspace = 3;
    style.tap_height = 36;
    style.primary.yscale = 3.0f;
    style.secondary.color = ColorRGBA(1, 2, 3, 4);
    text.normal_look = plainLook({0, 255, 0, 255});
    text.ApplyStyle(style);
    EXPECT_EQ(5, text.x);
    EXPECT_EQ(6, text.y);
    EXPECT_EQ(200, text.width);
    EXPECT_EQ(0, text.text_indent);
    EXPECT_EQ(3, text.wspace);
    EXPECT_EQ(36, text.tap_height);
    EXPECT_EQ(buffer, text.text) << "the style's buffer, not a copy";
    EXPECT_EQ(15, text.text_height) << "laid out with the look from before the style";
    EXPECT_EQ(style.primary, text.normal_look);
    EXPECT_EQ(style.secondary, text.hover_look);
}

}  // namespace
