// Every picture the program loads exists and decodes at the size the screens are made for, and
// the glyph atlas has the layout the font reader measures: 256 x 256, 8 bits, palette index =
// coverage, one cell per Windows-1251 byte, all glyphs in one band over a common baseline.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include "base/cp1251.h"
#include "content_support.h"
#include "data/creatures.h"
#include "data/paths.h"
#include "pictures/picture.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

using namespace cqtest::content;

namespace {

struct JpegInfo {
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;
    std::string error;
};

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onJpegError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Decodes the whole picture (every scanline), so a file that only has a valid header fails.
JpegInfo decodeJpeg(const char* programPath) {
    JpegInfo info;
    FILE* f = openDataFile(programPath, "rb");
    if (f == nullptr) {
        info.error = "missing";
        return info;
    }
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = onJpegError;
    if (setjmp(err.jump) != 0) {
        info.error = err.message;
        jpeg_destroy_decompress(&cinfo);
        std::fclose(f);
        return info;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    std::unique_ptr<JSAMPLE[]> row(new JSAMPLE[cinfo.output_width * cinfo.output_components]);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[1] = {row.get()};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    info.width = static_cast<int>(cinfo.output_width);
    info.height = static_cast<int>(cinfo.output_height);
    info.components = cinfo.output_components;
    // A truncated file decodes with warnings only; count them as a failure.
    info.ok = err.mgr.num_warnings == 0;
    if (!info.ok) info.error = "corrupt data";
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    return info;
}

class CreaturePictures : public ::testing::TestWithParam<Variant> {
  protected:
    LoadedContent content_{GetParam().name};
};

// One variant per set is enough: varden and alt_varden read the same files.
const Variant kOnePerSet[] = {kVariants[0], kVariants[2], kVariants[3]};
INSTANTIATE_TEST_SUITE_P(Content, CreaturePictures, ::testing::ValuesIn(kOnePerSet),
                         [](const auto& info) { return std::string(info.param.folder); });

TEST_P(CreaturePictures, EveryCreaturePictureDecodesAt256) {
    ASSERT_GT(creatureCount, 0);
    for (int c = 0; c < creatureCount; ++c) {
        const char* image = creatures[c].image.get();
        ASSERT_NE(image, nullptr) << creatures[c].id;
        const JpegInfo info = decodeJpeg(image);
        EXPECT_TRUE(info.ok) << creatures[c].id << ": " << image << ": " << info.error;
        EXPECT_EQ(info.width, 256) << image;
        EXPECT_EQ(info.height, 256) << image;
        EXPECT_EQ(info.components, 3) << image;
    }
}

struct InterfacePicture {
    const char* path;
    int width;
    int height;
};
const InterfacePicture kInterfacePictures[] = {
    {"intf_gfx\\wincapt.jpg", 1024, 64},   // caption strip, 640 x 32 units
    {"intf_gfx\\backgr.jpg", 1024, 512},   // the whole 640 x 352 canvas
    {"intf_gfx\\screen.jpg", 256, 256},    // frame around a picture
    {"intf_gfx\\terminal.jpg", 256, 256},  // screen A on the intro and the questions
    {"intf_gfx\\xz.jpg", 256, 256},        // the unidentified user
    // The portrait layout's: the canvas of 360 x 720 units and its caption strip of 360 x 32.
    {"intf_gfx\\backgr_portrait.jpg", 512, 1024},
    {"intf_gfx\\wincapt_portrait.jpg", 512, 64},
};

TEST(InterfacePictures, EachDecodesAtItsSize) {
    LoadedContent content("default");
    for (const InterfacePicture& p : kInterfacePictures) {
        const JpegInfo info = decodeJpeg(p.path);
        EXPECT_TRUE(info.ok) << p.path << ": " << info.error;
        EXPECT_EQ(info.width, p.width) << p.path;
        EXPECT_EQ(info.height, p.height) << p.path;
    }
}

// The glyph atlas, read with SDL's BMP reader (which keeps palette indices as they are).
class FontAtlas : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string path = (contentRoot() / "intf_gfx" / "font.bmp").string();
        surface_ = SDL_LoadBMP(path.c_str());
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (surface_ != nullptr) SDL_FreeSurface(surface_);
    }
    int at(int x, int y) const {
        return static_cast<const uint8_t*>(surface_->pixels)[y * surface_->pitch + x];
    }
    // Rows and columns of a cell that hold coverage at least `threshold`; false when none.
    bool inkBox(int b, int threshold, int& left, int& right, int& top, int& bottom) const {
        left = 16, right = -1, top = 16, bottom = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (at(16 * (b % 16) + x, 16 * (b / 16) + y) >= threshold) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return right >= 0;
    }
    static int byteOf(const char* utf8char) {
        return static_cast<uint8_t>(cq::utf8ToCp1251(utf8char)[0]);
    }
    SDL_Surface* surface_ = nullptr;
};

TEST_F(FontAtlas, Is256Square8BitWithGreyPalette) {
    EXPECT_EQ(surface_->w, 256);
    EXPECT_EQ(surface_->h, 256);
    ASSERT_EQ(surface_->format->BitsPerPixel, 8);
    ASSERT_NE(surface_->format->palette, nullptr);
    ASSERT_EQ(surface_->format->palette->ncolors, 256);
    for (int i = 0; i < 256; ++i) {
        const SDL_Color c = surface_->format->palette->colors[i];
        EXPECT_TRUE(c.r == i && c.g == i && c.b == i) << "palette entry " << i;
    }
}

// Bytes that have no glyph: the control codes (1 to 8 are colour codes, 9 a tab), the space
// (drawn as a gap), DEL, the unassigned 0x98, the no-break space and the soft hyphen.
bool blankByte(int b) {
    return b <= 32 || b == 0x7F || b == 0x98 || b == 0xA0 || b == 0xAD;
}

TEST_F(FontAtlas, EveryPrintableCharacterHasAGlyphAndControlCellsAreEmpty) {
    for (int b = 0; b < 256; ++b) {
        int l, r, t, bo;
        const bool inked = inkBox(b, 1, l, r, t, bo);
        if (blankByte(b)) {
            EXPECT_FALSE(inked) << "cell " << b << " should be empty";
        } else {
            ASSERT_TRUE(inked) << "no glyph for byte " << b;
            // The program's quad spans the centres of the first and last covered columns: a
            // glyph must be at least two columns apart or it has no width on screen.
            EXPECT_GE(r - l, 2) << "glyph of byte " << b << " is too narrow to be seen";
        }
    }
}

TEST_F(FontAtlas, GlyphsShareOneBandAndBaseline) {
    // The band the program measures: the topmost and bottommost covered rows of all cells.
    int bandTop = 16, bandBottom = -1;
    for (int b = 0; b < 256; ++b) {
        int l, r, t, bo;
        if (inkBox(b, 1, l, r, t, bo))
            bandTop = std::min(bandTop, t), bandBottom = std::max(bandBottom, bo);
    }
    EXPECT_GE(bandBottom - bandTop, 10) << "line height too small to read";
    EXPECT_LE(bandBottom - bandTop, 15);

    // Flat-bottomed and flat-topped letters, Latin, Cyrillic and digits: solid ink (at least
    // half coverage) starts on one row and ends on one row, so all sit on one baseline.
    const char* const capitals[] = {"E", "H", "I", "L", "N", "T", "Z", "1",
                                    "Г", "Е", "И", "К", "Н", "П", "Т", "Ш"};
    const char* const smalls[] = {"x", "z", "n", "m", "и", "к", "н", "п", "т", "ш"};
    auto solidRows = [&](const char* ch, int& top, int& bottom) {
        int l, r;
        const bool inked = inkBox(byteOf(ch), 128, l, r, top, bottom);
        EXPECT_TRUE(inked) << ch;
    };
    int capTop, baseline;
    solidRows("H", capTop, baseline);
    for (const char* ch : capitals) {
        int t, bo;
        solidRows(ch, t, bo);
        EXPECT_EQ(t, capTop) << ch << " does not start on the cap line";
        EXPECT_EQ(bo, baseline) << ch << " does not sit on the baseline";
    }
    int xTop, xBase;
    solidRows("x", xTop, xBase);
    EXPECT_EQ(xBase, baseline);
    EXPECT_GT(xTop, capTop) << "small letters are lower than capitals";
    for (const char* ch : smalls) {
        int t, bo;
        solidRows(ch, t, bo);
        EXPECT_EQ(t, xTop) << ch;
        EXPECT_EQ(bo, baseline) << ch;
    }
    int l, r, t, bo;
    inkBox(byteOf("у"), 128, l, r, t, bo);
    EXPECT_GT(bo, baseline) << "у has a descender below the baseline";
    inkBox(byteOf("Й"), 1, l, r, t, bo);
    EXPECT_LT(t, capTop) << "Й has its breve above the capitals";
}

}  // namespace

namespace {

// The glyph atlas and the larger one for screens held upright, as the program decodes them.
WorkBitmap decodedAtlas(const char* name) {
    PictureDecoder decoder;
    WorkBitmap atlas;
    std::string error;
    EXPECT_TRUE(decoder.decodeBmp((contentRoot() / "intf_gfx" / name).c_str(), atlas, error))
        << name << ": " << error;
    return atlas;
}

// The columns and rows of a cell with coverage; false for an empty cell.
bool coveredBox(const WorkBitmap& a, int cell, int b, int& left, int& right, int& top,
                int& bottom) {
    left = cell, right = -1, top = cell, bottom = -1;
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            const int px = cell * (b % 16) + x, py = cell * (b / 16) + y;
            if (a.pixels[static_cast<size_t>(py) * a.width + px] == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return right >= 0;
}

}  // namespace

// The font is measured on font.bmp and drawn, held upright, from font_4x.bmp: each glyph there
// must stand where four times its place in font.bmp puts it, and fill that place.
TEST(LargerFontAtlas, DrawsEachGlyphWhereTheFontMeasuresIt) {
    const WorkBitmap small = decodedAtlas("font.bmp");
    const WorkBitmap large = decodedAtlas("font_4x.bmp");
    ASSERT_EQ(256, small.width);
    ASSERT_EQ(1024, large.width);
    ASSERT_EQ(1024, large.height);
    ASSERT_EQ(8, large.bits);
    int bandTop = 16, bandBottom = -1;
    for (int b = 0; b < 256; ++b) {
        int l, r, t, bt;
        if (!coveredBox(small, 16, b, l, r, t, bt)) continue;
        bandTop = std::min(bandTop, t), bandBottom = std::max(bandBottom, bt);
    }
    for (int b = 0; b < 256; ++b) {
        int l, r, t, bt, L, R, T, B;
        const bool drawn = coveredBox(small, 16, b, l, r, t, bt);
        ASSERT_EQ(drawn, coveredBox(large, 64, b, L, R, T, B)) << "byte " << b;
        if (!drawn) continue;
        // Between the centres of the margin columns the program draws from: 4l + 2 .. 4r + 2.
        EXPECT_GE(L, 4 * l) << "byte " << b;
        EXPECT_LE(R, 4 * r + 3) << "byte " << b;
        EXPECT_GE(R - L + 1, 4 * (r - l) - 8) << "byte " << b << " is narrower than its place";
        EXPECT_GE(T, 4 * bandTop) << "byte " << b;
        EXPECT_LE(B, 4 * bandBottom + 3) << "byte " << b;
    }
}

// Both atlases are what fontgen makes of PT Sans (fonts-paratype), byte for byte.
TEST(LargerFontAtlas, FontgenMakesTheShippedAtlases) {
    const std::string font = "/usr/share/fonts/truetype/paratype/PTS55F.ttf";
    ASSERT_TRUE(std::filesystem::exists(font)) << "fonts-paratype is not installed";
    const cqtest::TempDir dir("cq-fontgen");
    for (const auto& [name, scale] : {std::pair{"font.bmp", "1"}, {"font_4x.bmp", "4"}}) {
        const std::string out = dir.path(name);
        const std::string cmd = std::string(CQ_FONTGEN_PATH) + " " + font + " " + out +
                                " --scale " + scale + " >/dev/null";
        ASSERT_EQ(0, std::system(cmd.c_str())) << cmd;
        EXPECT_TRUE(cqtest::readBytes(out) == cqtest::readBytes(contentRoot() / "intf_gfx" / name))
            << name << " differs from what fontgen makes";
    }
}
