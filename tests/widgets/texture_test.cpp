#include "widgets/texture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support.h"
#include "tests/support/files.h"
#include "widgets/basement.h"

namespace fs = std::filesystem;
using namespace cqtest::widgets;
using cqtest::readBytes;
using cqtest::writeBytes;

namespace {

// Columns red, green, blue in every row of a picture 3 pixels wide.
std::vector<uint8_t> threeColumns(int h) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < h; ++y) rgb.insert(rgb.end(), {255, 0, 0, 0, 255, 0, 0, 0, 255});
    return rgb;
}

int liveTextures() {
    int n = 0;
    for (GLuint name = 1; name < 200; ++name) n += glIsTexture(name) ? 1 : 0;
    return n;
}

class TextureTest : public CanvasTest {
  protected:
    // Draws the texture over the canvas rectangle (0,0)-(w-1,h-1) with the background quad.
    void drawOver(gTexture24& texture, int w, int h) {
        wBasement quad(w, h, &texture);
        quad.Draw();
    }
};

TEST_F(TextureTest, JpegDecodesAtFullSizeIntoTopFirstRgbRows) {
    std::vector<uint8_t> rgb;  // top half yellow, bottom half blue, 16 x 16
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            rgb.insert(rgb.end(), y < 8 ? std::initializer_list<uint8_t>{250, 250, 0}
                                        : std::initializer_list<uint8_t>{0, 0, 250});
    writeJpeg(dir / "halves.jpg", 16, 16, rgb);
    gTexture24 texture(&graphic);
    ASSERT_TRUE(texture.Load((dir / "halves.jpg").c_str()));
    EXPECT_EQ(16, texture.width);
    EXPECT_EQ(16, texture.height);
    auto texel = [&](int x, int y) {
        const uint8_t* p = texture.pixels + (y * 16 + x) * 3;
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(near(texel(3, 2), {250, 250, 0}, 8)) << toString(texel(3, 2));
    EXPECT_TRUE(near(texel(12, 13), {0, 0, 250}, 8)) << toString(texel(12, 13));
    EXPECT_NE(0u, texture.gl_name);
}

TEST_F(TextureTest, JpegThreePixelsWideUploadsWithoutSkew) {
    writeJpeg(dir / "narrow.jpg", 3, 12, threeColumns(12));
    gTexture24 texture(&graphic);
    ASSERT_TRUE(texture.Load((dir / "narrow.jpg").c_str()));
    ASSERT_EQ(3, texture.width);
    ASSERT_EQ(12, texture.height);
    for (int y = 0; y < 12; ++y) {
        const uint8_t* row = texture.pixels + y * 9;
        EXPECT_TRUE(near({row[0], row[1], row[2]}, {255, 0, 0}, 40)) << "row " << y;
        EXPECT_TRUE(near({row[6], row[7], row[8]}, {0, 0, 255}, 40)) << "row " << y;
    }
    // Drawn 60 pixels wide and high: every row of the picture shows red on the left and blue
    // on the right. Rows uploaded with a 4-byte alignment would drift one texel a row.
    drawOver(texture, 61, 61);
    for (int y : {4, 20, 40, 55}) {
        EXPECT_TRUE(isRedish(pixelAt(6, y))) << "y " << y << " " << toString(pixelAt(6, y));
        EXPECT_TRUE(isBlueish(pixelAt(53, y))) << "y " << y << " " << toString(pixelAt(53, y));
    }
}

TEST_F(TextureTest, ReloadingReplacesTheTextureAndItsBuffer) {
    writeJpeg(dir / "a.jpg", 8, 8, solid(8, 8, {200, 0, 0}));
    writeJpeg(dir / "b.jpg", 4, 2, solid(4, 2, {0, 0, 200}));
    const int before = liveTextures();
    gTexture24 texture(&graphic);
    ASSERT_TRUE(texture.Load((dir / "a.jpg").c_str()));
    ASSERT_TRUE(texture.Load((dir / "b.jpg").c_str()));
    EXPECT_EQ(before + 1, liveTextures()) << "the first GL texture must be deleted";
    EXPECT_EQ(4, texture.width);
    EXPECT_EQ(2, texture.height);
    drawOver(texture, 41, 41);
    EXPECT_TRUE(isBlueish(pixelAt(20, 20))) << toString(pixelAt(20, 20));
    texture.Release(false);
    EXPECT_EQ(0u, texture.gl_name);
    EXPECT_EQ(nullptr, texture.pixels);
    EXPECT_EQ(before, liveTextures());
}

// Textures that load the same file one after the other share one decoding; each is still
// uploaded as a texture of its own. A file that changed, or another file read in between,
// is decoded again.
TEST_F(TextureTest, TheSameUnchangedFileIsDecodedOnce) {
    const fs::path a = dir / "a.jpg";
    writeJpeg(a, 8, 8, solid(8, 8, {200, 0, 0}));
    writeBmp24(dir / "b.bmp", 2, 2, solid(2, 2, {0, 200, 0}));
    gTexture24 first(&graphic), second(&graphic);
    gTexture8 alpha(&graphic);
    ASSERT_TRUE(first.Load(a.c_str()));
    ASSERT_TRUE(second.Load(a.c_str()));
    EXPECT_EQ(1, graphic.decodings);
    EXPECT_NE(first.gl_name, second.gl_name);
    EXPECT_NE(first.pixels, second.pixels);
    EXPECT_TRUE(near({second.pixels[0], second.pixels[1], second.pixels[2]}, {200, 0, 0}, 8));

    EXPECT_FALSE(second.Load((dir / "missing.jpg").c_str()));  // leaves the pixels as they were
    ASSERT_TRUE(second.Load(a.c_str()));
    EXPECT_EQ(1, graphic.decodings);

    // Rewritten with another colour (and a later time, as any later change has).
    writeJpeg(a, 8, 8, solid(8, 8, {0, 0, 200}));
    fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(1));
    ASSERT_TRUE(first.Load(a.c_str()));
    EXPECT_EQ(2, graphic.decodings);
    EXPECT_TRUE(near({first.pixels[0], first.pixels[1], first.pixels[2]}, {0, 0, 200}, 8));

    ASSERT_TRUE(alpha.Load((dir / "b.bmp").c_str()));
    ASSERT_TRUE(second.Load(a.c_str()));
    EXPECT_EQ(4, graphic.decodings) << "the BMP took the work bitmap in between";
    EXPECT_TRUE(near({second.pixels[0], second.pixels[1], second.pixels[2]}, {0, 0, 200}, 8));
}

TEST_F(TextureTest, MissingFileFailsQuietlyAndKeepsTheTexture) {
    writeJpeg(dir / "a.jpg", 8, 8, solid(8, 8, {200, 0, 0}));
    gTexture24 texture(&graphic);
    ASSERT_TRUE(texture.Load((dir / "a.jpg").c_str()));
    const uint32_t name = texture.gl_name;
    const uint8_t* pixels = texture.pixels;
    ErrorCapture errors;
    EXPECT_FALSE(texture.Load((dir / "missing.jpg").c_str()));
    EXPECT_TRUE(errors.messages().empty()) << "the caller reports a missing file";
    EXPECT_EQ(name, texture.gl_name);
    EXPECT_EQ(pixels, texture.pixels);
    EXPECT_EQ(8, texture.width);
}

TEST_F(TextureTest, ProgramPathsWithBackslashesAreFound) {
    fs::create_directories(dir / "intf_gfx");
    writeJpeg(dir / "intf_gfx" / "pic.jpg", 8, 8, solid(8, 8, {0, 200, 0}));
    const std::string path = dir.string() + "\\intf_gfx\\pic.jpg";
    gTexture24 texture(&graphic);
    EXPECT_TRUE(texture.Load(path.c_str()));
}

// Pictures that cannot be decoded: the load fails, the message names the file, the texture
// keeps what it had.
struct BadPicture {
    const char* name;
    bool bmp;  // a BMP for an 8-bit texture, else a JPEG for a 24-bit one
    const char* file;
    std::string (*make)(const fs::path& dir);
    const char* reason_part;  // a piece of the message besides the file name
};

// Noise, so that most of the file is picture data rather than tables.
std::string goodJpegBytes(const fs::path& dir) {
    std::vector<uint8_t> noise(64 * 64 * 3);
    uint32_t state = 12345;
    for (auto& v : noise) {
        state = state * 1103515245u + 12345u;
        v = static_cast<uint8_t>(state >> 24);
    }
    writeJpeg(dir / "source.jpg", 64, 64, noise);
    return readBytes(dir / "source.jpg");
}

std::string truncatedJpeg(const fs::path& dir) {
    auto bytes = goodJpegBytes(dir);
    bytes.resize(bytes.size() / 2);
    return bytes;
}

std::string textNamedJpeg(const fs::path&) {
    return "This is a note, not a picture.\n";
}

std::string emptyFile(const fs::path&) {
    return {};
}

// A real JPEG whose frame header declares 16384 x 16384.
std::string hugeJpegHeader(const fs::path& dir) {
    auto bytes = goodJpegBytes(dir);
    for (size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == '\xFF' && bytes[i + 1] == '\xC0') {  // SOF0: length, precision, h, w
            bytes[i + 5] = 0x40;
            bytes[i + 6] = 0x00;
            bytes[i + 7] = 0x40;
            bytes[i + 8] = 0x00;
            return bytes;
        }
    ADD_FAILURE() << "no frame header";
    return bytes;
}

std::string textNamedBmp(const fs::path& dir) {
    return textNamedJpeg(dir);
}

std::string hugeBmpHeader(const fs::path& dir) {
    writeBmp8(dir / "source.bmp", 4, 4, std::vector<uint8_t>(16, 1), {});
    auto bytes = readBytes(dir / "source.bmp");
    bytes[18] = 0x00;  // width 16384
    bytes[19] = 0x40;
    bytes[20] = 0x00;
    bytes[21] = 0x00;
    return bytes;
}

std::string truncatedBmp(const fs::path& dir) {
    writeBmp8(dir / "source.bmp", 64, 64, std::vector<uint8_t>(64 * 64, 1), {});
    auto bytes = readBytes(dir / "source.bmp");
    bytes.resize(14 + 40 + 1024 + 100);
    return bytes;
}

// A texture with a good 8 x 8 picture loads a bad file: the load fails with one message that
// names the file and why, the texture keeps its picture, and the decoder still works.
class BadPictureTest : public TextureTest, public ::testing::WithParamInterface<BadPicture> {
  protected:
    template <typename Texture>
    void failsCleanly(const fs::path& good) {
        const BadPicture& k = GetParam();
        Texture texture(&graphic);
        ASSERT_TRUE(texture.Load(good.c_str()));
        const uint32_t name = texture.gl_name;
        writeBytes(dir / k.file, k.make(dir));
        const std::string path = (dir / k.file).string();

        ErrorCapture errors;
        EXPECT_FALSE(texture.Load(path.c_str()));
        ASSERT_EQ(1u, errors.messages().size());
        EXPECT_NE(std::string::npos, errors.messages()[0].find(path)) << errors.messages()[0];
        EXPECT_NE(std::string::npos, errors.messages()[0].find(k.reason_part))
            << errors.messages()[0];
        EXPECT_EQ(name, texture.gl_name);
        EXPECT_EQ(8, texture.width);
        EXPECT_TRUE(texture.Load(good.c_str()));
    }
};

TEST_P(BadPictureTest, FailsCleanlyNamingTheFile) {
    if (GetParam().bmp) {
        writeBmp8(dir / "good.bmp", 8, 8, std::vector<uint8_t>(64, 9), {});
        failsCleanly<gTexture8>(dir / "good.bmp");
    } else {
        writeJpeg(dir / "good.jpg", 8, 8, solid(8, 8, {200, 0, 0}));
        failsCleanly<gTexture24>(dir / "good.jpg");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadPictureTest,
    ::testing::Values(BadPicture{"JpegTruncated", false, "cut.jpg", truncatedJpeg, "truncated"},
                      BadPicture{"JpegNotAJpeg", false, "note.jpg", textNamedJpeg, "JPEG"},
                      BadPicture{"JpegZeroBytes", false, "empty.jpg", emptyFile, "JPEG"},
                      BadPicture{"JpegHugeHeader", false, "huge.jpg", hugeJpegHeader, "16384"},
                      BadPicture{"BmpNotABmp", true, "note.bmp", textNamedBmp, "not a BMP"},
                      BadPicture{"BmpZeroBytes", true, "empty.bmp", emptyFile, "not a BMP"},
                      BadPicture{"BmpHugeHeader", true, "huge.bmp", hugeBmpHeader, "16384"},
                      BadPicture{"BmpTruncated", true, "cut.bmp", truncatedBmp, "BMP"}),
    [](const auto& info) { return std::string(info.param.name); });

// An 8-bit BMP gives its palette indices unchanged as alpha, whatever the palette's colours,
// the row order in the file or the padding of rows.
class Bmp8Test : public TextureTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Bmp8Test, IndicesBecomeAlphaOverWhite) {
    const int w = 5, h = 3;  // rows padded to 8 bytes in the file
    const std::vector<uint8_t> indices = {0, 255, 7, 200, 1, 255, 0, 0, 128, 3, 9, 8, 7, 6, 254};
    std::vector<Rgb> palette(256, Rgb{0, 0, 0});  // every index black: colours must not matter
    writeBmp8(dir / "alpha.bmp", w, h, indices, palette, GetParam());
    gTexture8 texture(&graphic);
    ASSERT_TRUE(texture.Load((dir / "alpha.bmp").c_str()));
    ASSERT_EQ(w, texture.width);
    ASSERT_EQ(h, texture.height);
    for (int i = 0; i < w * h; ++i) {
        const uint8_t* t = texture.pixels + i * 4;
        EXPECT_EQ(255, t[0]);
        EXPECT_EQ(255, t[1]);
        EXPECT_EQ(255, t[2]);
        EXPECT_EQ(indices[i], t[3]) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(RowOrder, Bmp8Test, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TopDown" : "BottomUp"; });

// A BMP with a side of 0 is a picture without pixels; its texture is one pixel on that side,
// transparent.
struct NoPixelsCase {
    const char* name;
    int width, height;  // in the file
    int32_t textureW, textureH;
};

class BmpWithoutPixelsTest : public TextureTest,
                             public ::testing::WithParamInterface<NoPixelsCase> {};

TEST_P(BmpWithoutPixelsTest, BecomesATransparentTextureOfOnePixelOnThatSide) {
    const NoPixelsCase& c = GetParam();
    writeBmp8(dir / "none.bmp", c.width, c.height, {}, {});
    gTexture8 texture(&graphic);
    ASSERT_TRUE(texture.Load((dir / "none.bmp").c_str()));
    EXPECT_EQ(c.textureW, texture.width);
    EXPECT_EQ(c.textureH, texture.height);
    EXPECT_NE(0u, texture.gl_name);
    for (int i = 0; i < texture.width * texture.height; ++i)
        EXPECT_EQ(0, texture.pixels[i * 4 + 3]) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(Sides, BmpWithoutPixelsTest,
                         ::testing::Values(NoPixelsCase{"NoWidth", 0, 3, 1, 3},
                                           NoPixelsCase{"NoHeight", 4, 0, 4, 1},
                                           NoPixelsCase{"Neither", 0, 0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextureTest, AlphaTextureDrawsWhiteWhereTheValueIs255AndNothingWhereItIs0) {
    std::vector<uint8_t> checker(8 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) checker[y * 8 + x] = ((x + y) % 2) ? 255 : 0;
    writeBmp8(dir / "checker.bmp", 8, 8, checker, std::vector<Rgb>(256, Rgb{255, 0, 0}));
    gTexture8 texture(&graphic);
    ASSERT_TRUE(texture.Load((dir / "checker.bmp").c_str()));
    // Drawn 9 pixels a texel: pixel 9 k + 4 samples the centre of texel k exactly.
    texture.Bind();
    glBegin(GL_QUADS);
    glColor4ub(255, 255, 255, 255);
    glTexCoord2f(0, 0);
    glVertex2i(0, 0);
    glTexCoord2f(1, 0);
    glVertex2i(72, 0);
    glTexCoord2f(1, 1);
    glVertex2i(72, 72);
    glTexCoord2f(0, 1);
    glVertex2i(0, 72);
    glEnd();
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 7; ++x) {
            const Rgb p = pixelAt(9 * x + 4, 9 * y + 4);
            if ((x + y) % 2)
                EXPECT_TRUE(near(p, {255, 255, 255}, 2)) << x << "," << y << " " << toString(p);
            else
                EXPECT_TRUE(isClear(p)) << x << "," << y << " " << toString(p);
        }
}

TEST_F(TextureTest, ColourBmpBecomesAlphaByLuminance) {
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    writeBmp24(dir / "colour.bmp", 2, 2, rgb);
    gTexture8 texture(&graphic);
    ASSERT_TRUE(texture.Load((dir / "colour.bmp").c_str()));
    const uint8_t expected[] = {76, 150, 29, 255};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[i], texture.pixels[i * 4 + 3]) << i;
}

struct JpegColourCase {
    const char* name;
    JpegKind kind;
    std::vector<uint8_t> sample;  // one pixel's samples as stored
    Rgb expected;
};

class JpegColourTest : public TextureTest, public ::testing::WithParamInterface<JpegColourCase> {};

TEST_P(JpegColourTest, DecodesToRgb) {
    const JpegColourCase& k = GetParam();
    std::vector<uint8_t> samples;
    for (int i = 0; i < 64; ++i) samples.insert(samples.end(), k.sample.begin(), k.sample.end());
    writeJpeg(dir / "c.jpg", 8, 8, samples, k.kind);
    gTexture24 texture(&graphic);
    ASSERT_TRUE(texture.Load((dir / "c.jpg").c_str()));
    const uint8_t* p = texture.pixels + (4 * 8 + 4) * 3;
    EXPECT_TRUE(near({p[0], p[1], p[2]}, k.expected, 4)) << toString({p[0], p[1], p[2]});
}

INSTANTIATE_TEST_SUITE_P(
    Spaces, JpegColourTest,
    ::testing::Values(JpegColourCase{"Grey", JpegKind::Gray, {100}, {100, 100, 100}},
                      // Adobe files store CMYK inverted: red is C 0, M 255, Y 255, K 0.
                      JpegColourCase{"CmykRed", JpegKind::AdobeCmyk, {255, 0, 0, 255}, {255, 0, 0}},
                      JpegColourCase{"CmykGreyByBlack",
                                     JpegKind::AdobeCmyk,
                                     {255, 255, 255, 128},
                                     {128, 128, 128}}),
    [](const auto& info) { return std::string(info.param.name); });

// Pictures are read where they lie: nothing is written into the working directory, so a
// user's own files of any name survive and a read-only folder is no obstacle.
TEST_F(TextureTest, LoadingWritesNothingIntoTheWorkingDirectory) {
    const fs::path pictures = tempDir(), work = tempDir();
    writeJpeg(pictures / "p.jpg", 8, 8, solid(8, 8, {0, 0, 200}));
    writeBmp8(pictures / "p.bmp", 4, 4, std::vector<uint8_t>(16, 5), {});
    const std::string mine = "mine";
    writeBytes(work / "~test.jpg", mine);
    writeBytes(work / "~test.bmp", mine);
    const fs::path old = fs::current_path();
    fs::current_path(work);
    chmod(work.c_str(), 0555);

    gTexture24 jpeg(&graphic);
    gTexture8 bmp(&graphic);
    EXPECT_TRUE(jpeg.Load((pictures / "p.jpg").c_str()));
    EXPECT_TRUE(bmp.Load((pictures / "p.bmp").c_str()));

    chmod(work.c_str(), 0755);
    fs::current_path(old);
    EXPECT_EQ(mine, readBytes(work / "~test.jpg"));
    EXPECT_EQ(mine, readBytes(work / "~test.bmp"));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(work)) ++entries;
    EXPECT_EQ(2, entries);
    entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(pictures)) ++entries;
    EXPECT_EQ(2, entries);
}

}  // namespace
