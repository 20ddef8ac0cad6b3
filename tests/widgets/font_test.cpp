/*
 * Checks the metrics, line advance and glyph drawing of a font loaded from a picture of 16 x 16
 * cells, one per byte value. The metric tests write a BMP with known covered pixels, load it and
 * compare widths and texture coordinates. The drawing tests load the shared test font, set a look,
 * draw at canvas coordinates and read single pixels back inside and outside the expected quad.
 * There the font is loaded, a texture bound and the look set before any glyph is drawn.
 */
#include "widgets/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support.h"
#include "widgets/texture.h"

namespace fs = std::filesystem;
using namespace cqtest::widgets;

namespace {

class FontTest : public CanvasTest {};

// Cells of the metrics picture: 'A' covers columns 2..11 on rows 3..12; 'B' only column 7;
// 'C' columns 0 and 15, one of them with coverage 1 on row 14; byte 200 a single pixel of
// its column 4 on row 1. Every other cell is empty.
uint8_t metricsPixel(int px, int py) {
    // A row of the picture holds 16 cells, so the byte is the cell row times 16 plus the cell
    // column. Pixel (18, 67) is in column 1 of cell row 4, byte 65 or 'A', at c = 2 and r = 3, its
    // first covered pixel.
    const int b = (py / 16) * 16 + px / 16, c = px % 16, r = py % 16;
    switch (b) {
        case 'A':
            return (c >= 2 && c <= 11 && r >= 3 && r <= 12) ? 255 : 0;
        case 'B':
            return (c == 7 && (r == 5 || r == 6)) ? 255 : 0;
        case 'C':
            if (c == 0 && r == 14) return 1;
            return (c == 15 && r == 3) ? 255 : 0;
        case 200:
            return (c == 4 && r == 1) ? 128 : 0;
        default:
            return 0;
    }
}

TEST_F(FontTest, MetricsComeFromTheCoveredPixels) {
    writeFontBmp(dir / "font.bmp", metricsPixel);
    ASSERT_TRUE(font.Load((dir / "font.bmp").c_str()));
    // One band for the whole font: rows 1 (byte 200) to 14 (byte 'C').
    EXPECT_FLOAT_EQ(13.0f, font.line_height);
    struct Case {
        int byte;
        float width;
        int left, right;  // covered columns whose centres the s coordinates hit
    };
    // A width is the distance between the outer covered columns, so 'A' has 11 - 2 = 9 and a
    // single column gives 0.
    const Case cases[] = {
        {'A', 9, 2, 11}, {'B', 0, 7, 7}, {'C', 15, 0, 15},
        {200, 0, 4, 4},  {' ', 6, 0, 6}, {0, 6, 0, 6},  // empty cells: 6 wide from column 0
    };
    for (const Case& k : cases) {
        // Texture coordinates point at texel centres, hence the 0.5. The cell of 'A' starts at
        // (16, 64): left is 18.5 / 256 and right 27.5 / 256, while top and bottom use the font's
        // common rows, 65.5 / 256 and 78.5 / 256.
        const int cell_x = 16 * (k.byte % 16), cell_y = 16 * (k.byte / 16);
        EXPECT_FLOAT_EQ(k.width, font.glyph_width[k.byte]) << k.byte;
        EXPECT_FLOAT_EQ((cell_x + k.left + 0.5f) / 256, font.tex_left[k.byte]) << k.byte;
        EXPECT_FLOAT_EQ((cell_x + k.right + 0.5f) / 256, font.tex_right[k.byte]) << k.byte;
        EXPECT_FLOAT_EQ((cell_y + 1 + 0.5f) / 256, font.tex_top[k.byte]) << k.byte;
        EXPECT_FLOAT_EQ((cell_y + 14 + 0.5f) / 256, font.tex_bottom[k.byte]) << k.byte;
    }
    EXPECT_EQ(font.tex_left[uint8_t{'B'}], font.tex_right[uint8_t{'B'}]);
}

TEST_F(FontTest, AnEmptyPictureGivesSixTexelGlyphsAndLines) {
    writeFontBmp(dir / "font.bmp", [](int, int) -> uint8_t { return 0; });
    ASSERT_TRUE(font.Load((dir / "font.bmp").c_str()));
    EXPECT_FLOAT_EQ(6.0f, font.line_height);
    for (int b = 0; b < 256; ++b) {
        EXPECT_FLOAT_EQ(6.0f, font.glyph_width[b]) << b;
        EXPECT_FLOAT_EQ((16 * (b / 16) + 0.5f) / 256, font.tex_top[b]) << b;
        EXPECT_FLOAT_EQ((16 * (b / 16) + 6.5f) / 256, font.tex_bottom[b]) << b;
    }
}

// The texture takes the picture before its size is refused, so Load returns false with the
// texture's size already changed and line_height still 0.
TEST_F(FontTest, APictureNotOf256By256IsRefused) {
    writeFontBmp(dir / "half.bmp", metricsPixel, 128);
    EXPECT_FALSE(font.Load((dir / "half.bmp").c_str()));
    EXPECT_EQ(256, fontTexture.width) << "the texture itself is loaded";
    EXPECT_EQ(128, fontTexture.height);
    EXPECT_FLOAT_EQ(0.0f, font.line_height) << "no metrics";
    EXPECT_FALSE(font.Load((dir / "missing.bmp").c_str()));
}

// The advance is line_height times yscale, cut to a whole number: 15 x 1.5 = 22.5 gives 22. xscale
// must not enter, though it does scale the height of a drawn glyph.
TEST_F(FontTest, LineAdvanceUsesYscaleAndTruncates) {
    writeTestFont(dir / "font.bmp");
    ASSERT_TRUE(font.Load((dir / "font.bmp").c_str()));
    ASSERT_FLOAT_EQ(15.0f, font.line_height);
    const struct {
        float xscale, yscale;
        int32_t advance;
    } cases[] = {{1, 1, 15}, {2, 1, 15}, {1, 1.5f, 22}, {1, 2.5f, 37}, {3, 0.5f, 7}};
    for (const auto& k : cases) {
        TextLook look;
        look.xscale = k.xscale;
        look.yscale = k.yscale;
        font.SetLook(look);
        EXPECT_EQ(k.advance, font.LineAdvance()) << k.xscale << " " << k.yscale;
    }
}

class GlyphTest : public FontTest {
  protected:
    // The base SetUp comes first, since it makes the GL context and the folder that loading needs.
    // The texture is bound here because draw() does not bind one.
    void SetUp() override {
        FontTest::SetUp();
        loadTestFont();
        fontTexture.Bind();
    }
    void draw(int x, int y, const std::string& text, int max_len) {
        font.DrawGlyphs(x, y, text.c_str(), max_len);
    }
};

TEST_F(GlyphTest, XscaleScalesWidthAndHeight) {
    TextLook look = plainLook({0, 0, 255, 255});
    look.xscale = 2.0f;
    font.SetLook(look);
    draw(20, 30, "W", 1);  // 15 x 15 texels: a quad from (20, 30) to (50, 60)
    EXPECT_TRUE(near(pixelAt(21, 31), {0, 0, 255}, 2));
    EXPECT_TRUE(near(pixelAt(49, 59), {0, 0, 255}, 2));
    for (auto [x, y] : {std::pair{50, 45}, {19, 45}, {35, 60}, {35, 29}})
        EXPECT_TRUE(isClear(pixelAt(x, y))) << x << "," << y;
}

// A larger atlas of the same cells draws the letters, while the font picture keeps measuring
// them: here its 'W' is covered on the left half of the cell only.
TEST_F(GlyphTest, ALargerAtlasDrawsTheLettersTheFontPictureMeasures) {
    constexpr int kSide = 512;
    std::vector<uint8_t> cells(kSide * kSide, 0);
    for (int py = 0; py < kSide; ++py)
        for (int px = 0; px < kSide; ++px) {
            const int b = (py / 32) * 16 + px / 32;
            cells[py * kSide + px] = b == 'W' && px % 32 < 16 ? 255 : 0;
        }
    std::vector<Rgb> greys;
    for (int i = 0; i < 256; ++i) greys.push_back({uint8_t(i), uint8_t(i), uint8_t(i)});
    writeBmp8(dir / "large.bmp", kSide, kSide, cells, greys);
    gTexture8 large(&graphic);
    ASSERT_TRUE(large.Load((dir / "large.bmp").c_str()));

    TextLook look = plainLook({0, 0, 255, 255});
    look.xscale = 2.0f;
    font.SetLook(look);
    font.sharp = &large;
    font.Bind();
    draw(20, 30, "W", 1);  // the quad of a 15 x 15 glyph, (20, 30) to (50, 60)
    // The 30 pixels of the quad span 30 texels of the larger atlas, starting 1 texel into the
    // cell. Pixel centre 26.5 samples 6.5 + 1 = 7.5, in the covered half; 44.5 samples 25.5, in
    // the empty one.
    EXPECT_TRUE(near(pixelAt(26, 45), {0, 0, 255}, 2)) << toString(pixelAt(26, 45));
    EXPECT_TRUE(isClear(pixelAt(44, 45))) << "the right half comes from the larger atlas";
    EXPECT_TRUE(isClear(pixelAt(52, 45))) << "and the quad is as wide as the font measures";
    EXPECT_EQ(15.0f, font.glyph_width['W']);

    // The font outlives the local atlas, so the pointer is cleared before the atlas goes away.
    // Bind then has to run again to switch textures.
    font.sharp = nullptr;
    font.Bind();
    draw(20, 80, "W", 1);
    EXPECT_TRUE(near(pixelAt(44, 95), {0, 0, 255}, 2)) << "without it, the font picture";
}

TEST_F(GlyphTest, SlantShiftsTheTopEdgeRight) {
    TextLook look = plainLook({0, 0, 255, 255});
    look.xscale = 2.0f;
    look.top_slant = 4;  // 8 units at the top, 0 at the bottom
    font.SetLook(look);
    draw(20, 30, "W", 1);
    // The quad's top edge runs from 28 to 58 and its bottom edge from 20 to 50. So x = 22 is
    // outside near the top and inside near the bottom, and x = 55 is the reverse.
    EXPECT_TRUE(isClear(pixelAt(22, 32)));
    EXPECT_TRUE(isBlueish(pixelAt(22, 58)));
    EXPECT_TRUE(isBlueish(pixelAt(55, 32)));
    EXPECT_TRUE(isClear(pixelAt(55, 58)));
}

TEST_F(GlyphTest, ShadowQuadLiesUnderTheGlyphAtItsOffset) {
    TextLook look = plainLook({0, 0, 255, 255});
    look.xscale = 2.0f;
    look.shadow_dx = 3;
    look.shadow_dy = 4;
    look.shadow_color = ColorRGBA(255, 0, 0, 128);
    font.SetLook(look);
    draw(20, 30, "W", 1);  // shadow from (23, 34) to (53, 64)
    // Only the shadow covers this pixel. Alpha 128 mixes half red into the clear colour (0, 0,
    // 64): red 255 x 0.5 = 128, blue 64 x 0.5 = 32.
    EXPECT_TRUE(near(pixelAt(52, 62), {128, 0, 32}, 3)) << toString(pixelAt(52, 62));
    EXPECT_TRUE(near(pixelAt(40, 50), {0, 0, 255}, 2)) << "glyph over its shadow";
    EXPECT_TRUE(isClear(pixelAt(22, 62)));
    EXPECT_TRUE(isClear(pixelAt(52, 33)));
}

TEST_F(GlyphTest, NoShadowWithoutAnOffsetWhateverItsColour) {
    TextLook look = plainLook({0, 0, 255, 128});  // half transparent: a shadow would show
    look.shadow_color = ColorRGBA(255, 0, 0, 255);
    font.SetLook(look);
    draw(20, 30, "W", 1);
    // Half blue over the clear colour gives 128 + 32 = 160. A red shadow beneath would leave about
    // 127 in the red channel.
    EXPECT_TRUE(near(pixelAt(27, 37), {0, 0, 160}, 3)) << toString(pixelAt(27, 37));
}

TEST_F(GlyphTest, InlineCodesOneToSevenSetTheColourAndKeepIt) {
    // Indexed by the code itself, so entry 0 is a filler that the loop skips. Code 1 stands for
    // blue, 2 for red and 4 for green, and the others are sums: 5 is 4 + 1, cyan.
    const Rgb expected[8] = {{},          {0, 0, 255},   {255, 0, 0},   {255, 0, 255},
                             {0, 255, 0}, {0, 255, 255}, {255, 255, 0}, {255, 255, 255}};
    for (int code = 1; code <= 7; ++code) {
        resetCanvas();
        fontTexture.Bind();
        font.SetLook(plainLook({90, 90, 90, 255}));
        const std::string text = {static_cast<char>(code), 'W'};
        draw(100, 100, text, 255);
        // The code draws nothing and does not move the pen: the glyph starts at 100.
        EXPECT_TRUE(near(pixelAt(101, 107), expected[code], 2))
            << "code " << code << " " << toString(pixelAt(101, 107));
        EXPECT_TRUE(isClear(pixelAt(99, 107)));
        EXPECT_EQ(255, font.look.color.a);
        EXPECT_TRUE(
            near({font.look.color.r, font.look.color.g, font.look.color.b}, expected[code], 0))
            << "the colour stays for later calls";
    }
}

TEST_F(GlyphTest, CodeEightReturnsToTheSavedColour) {
    font.SetLook(plainLook({100, 100, 100, 255}));
    font.SaveLook();
    font.SetLook(plainLook({200, 200, 0, 255}));
    // The saved look is the grey one, not the yellow in use when drawing starts, so the third
    // glyph tells the two apart. Each 'W' advances 15 + 1 = 16, and the probes lie 7 pixels into
    // the glyphs.
    draw(10, 10, "W\x02W\x08W", 255);  // glyphs at 10, 26 and 42
    EXPECT_TRUE(near(pixelAt(17, 17), {200, 200, 0}, 2)) << toString(pixelAt(17, 17));
    EXPECT_TRUE(near(pixelAt(33, 17), {255, 0, 0}, 2)) << toString(pixelAt(33, 17));
    EXPECT_TRUE(near(pixelAt(49, 17), {100, 100, 100}, 2)) << toString(pixelAt(49, 17));
}

// 'I' is one texel wide: with letter spacing 1 glyph k covers exactly pixel 10 + 2k.
struct MaxLenCase {
    const char* name;
    std::string text;
    int max_len;
    int last_drawn;  // pixel of the last glyph drawn, -1 for none
    Rgb last_colour;
};

class MaxLenTest : public GlyphTest, public ::testing::WithParamInterface<MaxLenCase> {};

TEST_P(MaxLenTest, StopsAfterMaxLenBytesOrAtZero) {
    const MaxLenCase& k = GetParam();
    font.SetLook(plainLook({255, 255, 255, 255}));
    draw(10, 50, k.text, k.max_len);
    if (k.last_drawn >= 0) {
        EXPECT_TRUE(near(pixelAt(k.last_drawn, 55), k.last_colour, 2))
            << toString(pixelAt(k.last_drawn, 55));
    }
    const int next = k.last_drawn < 0 ? 10 : k.last_drawn + 2;
    EXPECT_TRUE(isClear(pixelAt(next, 55))) << "pixel " << next;
}

// The last of n glyphs is at 10 + 2(n - 1), so 300 of them end at pixel 608, still on the 640 wide
// canvas. The string with a zero byte is given its length, since building it from the literal
// alone would stop at the zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, MaxLenTest,
    ::testing::Values(
        MaxLenCase{"Zero", "III", 0, -1, {}},
        MaxLenCase{
            "ThreeHundredCutAt255", std::string(300, 'I'), 255, 10 + 2 * 254, {255, 255, 255}},
        MaxLenCase{"ThreeHundredWhole", std::string(300, 'I'), 300, 10 + 2 * 299, {255, 255, 255}},
        MaxLenCase{"StopsAtZeroByte", std::string("II\0II", 5), 255, 12, {255, 255, 255}},
        // The code byte counts: 253 glyphs, the code, one red glyph, and the 256th byte not.
        MaxLenCase{"CodesCount", std::string(253, 'I') + "\x02II", 255, 10 + 2 * 253, {255, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
