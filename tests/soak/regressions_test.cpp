// Findings of the fuzz targets, as readable cases. The configuration can give a style any whole
// number for its place and sizes and any float for its scales ("yscale 1e15", "xscale nan"):
// text layout must neither overflow nor convert an out-of-range float to an integer.
// The raw reproducers are replayed by fuzz_replay_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "widgets/font.h"
#include "widgets/text.h"

namespace {

// A font with metrics only: every glyph 6 texels wide, lines 10 texels high. Layout needs no
// texture.
gFont& metricsFont() {
    static gFont* font = [] {
        auto* f = new gFont(nullptr);
        for (float& w : f->glyph_width) w = 6.0f;
        f->line_height = 10.0f;
        return f;
    }();
    return *font;
}

struct AdvanceCase {
    float yscale;
    int32_t advance;
};

TEST(LayoutRegressions, LineAdvanceStaysInsideTheInt32Range) {
    const float inf = std::numeric_limits<float>::infinity();
    const AdvanceCase cases[] = {
        {1.0f, 10},       {2.5f, 25},         {-1.5f, -15},
        {0.0f, 0},        {1e15f, INT32_MAX}, {-1e15f, INT32_MIN},
        {inf, INT32_MAX}, {-inf, INT32_MIN},  {std::nanf(""), 0},
    };
    gFont& font = metricsFont();
    for (const AdvanceCase& c : cases) {
        TextLook look;
        look.yscale = c.yscale;
        font.SetLook(look);
        EXPECT_EQ(font.LineAdvance(), c.advance) << "yscale " << c.yscale;
    }
}

TEST(LayoutRegressions, HeightOfHugeLinesStopsAtTheLimit) {
    wText text(640, &metricsFont(), false);
    text.normal_look.yscale = 1e9f;  // one line advance is 10^10, already past the limit
    text.SetText("a\rb\rc");
    EXPECT_EQ(text.text_height, INT32_MAX);
    text.normal_look.yscale = -1e9f;
    text.SetText("a\rb\rc");
    EXPECT_EQ(text.text_height, INT32_MIN);
    // Large but representable: three lines of 10^9 would wrap around in 32 bits.
    text.normal_look.yscale = 1e8f;
    text.SetText("a\rb\rc");
    EXPECT_EQ(text.text_height, INT32_MAX);
    text.normal_look.yscale = 1e7f;
    text.SetText("a\rb\rc");
    EXPECT_EQ(text.text_height, 300000000);
}

int clicks = 0;

TEST(LayoutRegressions, BoxAtTheEndOfTheInt32RangeStillTakesClicks) {
    wText text(640, &metricsFont(), false);
    text.x = INT32_MAX - 5;
    text.y = INT32_MAX - 3;
    text.width = 100;
    text.SetText("word");
    ASSERT_EQ(text.text_height, 10);
    text.SetOnClick([](int32_t) { ++clicks; }, 0);
    text.visible = true;
    clicks = 0;
    WidgetEvent press{EVENT_PRESS, INT32_MAX - 1, INT32_MAX - 1, 0, BUTTON_LEFT};
    WidgetEvent release{EVENT_RELEASE, INT32_MAX - 1, INT32_MAX - 1, 0, BUTTON_LEFT};
    text.HandleEvent(press);
    EXPECT_TRUE(text.pressed);
    text.HandleEvent(release);
    EXPECT_EQ(clicks, 1);
    // Left of the box is still outside.
    WidgetEvent outside{EVENT_PRESS, INT32_MAX - 6, INT32_MAX - 1, 0, BUTTON_LEFT};
    text.HandleEvent(outside);
    EXPECT_FALSE(text.pressed);
}

TEST(LayoutRegressions, PlaceAndWidthAtTheInt32LimitsLayOutWithoutWrapping) {
    wText text(640, &metricsFont(), false);
    text.x = INT32_MAX;
    text.text_indent = INT32_MAX;
    text.width = INT32_MAX;
    text.SetText("two words");
    EXPECT_EQ(text.text_height, 10);
    // A negative box whose right edge lies below INT32_MIN: no glyph fits, so each of the
    // eight glyphs starts a line of its own, below an empty first line.
    text.x = -10;
    text.text_indent = 0;
    text.width = INT32_MIN;
    text.SetText("two words");
    EXPECT_EQ(text.text_height, 90);
}

}  // namespace
