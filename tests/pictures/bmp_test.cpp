// The BMP reader on the kinds of file it must take as SDL and the old editors write them:
// the old OS/2 header, 1 to 8 bits with palettes, 16 and 32 bits with and without channel
// masks, run-length coding, rows stored either way up; and on files it must refuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/picture.h"
#include "tests/pictures/bmp_file.h"
#include "tests/support/temp_dir.h"

namespace {

using cqtest::bmp::bmpBytes;
using cqtest::bmp::BmpFile;
using cqtest::bmp::Rgb;

class BmpTest : public ::testing::Test {
  protected:
    bool decode(const std::vector<uint8_t>& bytes, WorkBitmap& out, std::string& error) {
        const std::string path = dir_.write("picture.bmp", std::string(bytes.begin(), bytes.end()));
        return decoder_.decodeBmp(path.c_str(), out, error);
    }

    cqtest::TempDir dir_{"cq-bmp-test"};
    PictureDecoder decoder_;
};

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

// The old header has no count of colours: its palette is always full.
std::vector<Rgb> padded(std::vector<Rgb> colours) {
    colours.resize(256, Rgb{0, 0, 0});
    return colours;
}

struct GoodCase {
    const char* name;
    BmpFile file;
    int bits;                       // of the result
    std::vector<uint8_t> pixels;    // top row first
    std::vector<Rgb> palette = {};  // expected leading entries, for 8 bits
};

std::vector<GoodCase> goodCases() {
    return {
        // Rows bottom first, each padded to four bytes.
        {"Os2Header8Bits",
         {12, 2, 2, 8, 0, {}, padded({kRed, kGreen, kBlue}), {2, 2, 0, 0, 0, 1, 0, 0}},
         8,
         {0, 1, 2, 2},
         {kRed, kGreen, kBlue}},
        {"OneBit",
         {40, 3, 2, 1, 0, {}, {kBlue, kWhite}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}},
         8,
         {0, 1, 0, 1, 0, 1},
         {kBlue, kWhite}},
        {"FourBits",
         {40, 3, 2, 4, 0, {}, {kRed, kGreen}, {0x10, 0x10, 0, 0, 0x01, 0x00, 0, 0}},
         8,
         {0, 1, 0, 1, 0, 1},
         {kRed, kGreen}},
        {"SixteenBitsFiveFiveFive",
         {40, 2, 1, 16, 0, {}, {}, {0xFF, 0x7F, 0x1F, 0x00}},
         24,
         {255, 255, 255, 0, 0, 255}},
        {"SixteenBitsMaskedFiveSixFive",
         {40,
          3,
          1,
          16,
          3,
          {0xF800, 0x07E0, 0x001F},
          {},
          {0x00, 0xF8, 0xE0, 0x07, 0x10, 0x00, 0, 0}},
         24,
         {255, 0, 0, 0, 255, 0, 0, 0, 132}},
        {"ThirtyTwoBits",
         {40, 2, 1, 32, 0, {}, {}, {0x30, 0x20, 0x10, 0x00, 0x01, 0x02, 0x03, 0xFF}},
         24,
         {0x10, 0x20, 0x30, 0x03, 0x02, 0x01}},
        {"TopDown24Bits",
         {40, 1, -2, 24, 0, {}, {}, {0, 0, 255, 0, 0, 255, 0, 0}},
         24,
         {255, 0, 0, 0, 255, 0}},
        // Bottom row: four pixels as they stand, end of row; top row: a run of two 5s, a jump of
        // one pixel right, one 6; then the end mark.
        {"RunLength8",
         {40,
          4,
          2,
          8,
          1,
          {},
          std::vector<Rgb>(10, kWhite),
          {0, 4, 7, 7, 7, 9, 0, 0, 2, 5, 0, 2, 1, 0, 1, 6, 0, 1}},
         8,
         {5, 5, 0, 6, 7, 7, 7, 9}},
        // Bottom row: three pixels as they stand, an odd count whose pad byte follows them,
        // end of row; top row: a run of two 5s; then the end mark.
        {"RunLength8OddCount",
         {40, 3, 2, 8, 1, {}, std::vector<Rgb>(10, kWhite), {0, 3, 1, 2, 3, 0, 0, 0, 2, 5, 0, 1}},
         8,
         {5, 5, 0, 1, 2, 3}},
        // One row: a run of three alternating 1, 2, then the pixels 3, 4 and 5 as they stand.
        {"RunLength4",
         {40, 6, 1, 4, 2, {}, std::vector<Rgb>(16, kWhite), {3, 0x12, 0, 3, 0x34, 0x50, 0, 1}},
         8,
         {1, 2, 1, 3, 4, 5}},
        // A side of 0: a picture without pixels (a texture makes it one pixel wide or high),
        // whatever data follows or does not.
        {"NoWidth", {40, 0, 2, 8, 0, {}, {kRed}, std::vector<uint8_t>(8)}, 8, {}, {kRed}},
        {"NoHeightRunLength", {40, 3, 0, 8, 1, {}, {kRed}, {}}, 8, {}},
        {"NoSides24Bits", {40, 0, 0, 24, 0, {}, {}, {}}, 24, {}},
    };
}

class BmpGoodTest : public BmpTest, public ::testing::WithParamInterface<GoodCase> {};

TEST_P(BmpGoodTest, DecodesToTheExpectedPixels) {
    const GoodCase& c = GetParam();
    WorkBitmap out;
    std::string error = "not cleared";
    ASSERT_TRUE(decode(bmpBytes(c.file), out, error)) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(out.width, c.file.width);
    EXPECT_EQ(out.height, c.file.height < 0 ? -c.file.height : c.file.height);
    EXPECT_EQ(out.bits, c.bits);
    EXPECT_EQ(out.pixels, c.pixels);
    for (size_t i = 0; i < c.palette.size(); ++i)
        EXPECT_EQ((Rgb{out.palette[i][0], out.palette[i][1], out.palette[i][2]}), c.palette[i])
            << "palette entry " << i;
}

INSTANTIATE_TEST_SUITE_P(Kinds, BmpGoodTest, ::testing::ValuesIn(goodCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    BmpFile file;
    const char* reason;  // part of the message
};

std::vector<BadCase> badCases() {
    return {
        {"JpegInside", {40, 2, 2, 24, 4, {}, {}, std::vector<uint8_t>(16)}, "compression 4"},
        {"TwoBits", {40, 2, 2, 2, 0, {}, {}, std::vector<uint8_t>(8)}, "2 bits a pixel"},
        {"RunLengthOf24Bits", {40, 2, 2, 24, 1, {}, {}, std::vector<uint8_t>(16)}, "compression 1"},
        {"MorePaletteThanBits",
         {40, 2, 1, 1, 0, {}, {kRed, kGreen, kBlue}, {0, 0, 0, 0}},
         "3 palette colours"},
        {"RowsMissing", {40, 4, 4, 8, 0, {}, {kRed}, std::vector<uint8_t>(12)}, "ends early"},
        {"RunLengthWithoutEnd", {40, 4, 2, 8, 1, {}, {kRed}, {2, 0, 0, 0}}, "ends early"},
        {"NegativeWidth", {40, -1, 2, 8, 0, {}, {kRed}, std::vector<uint8_t>(8)}, "-1 x 2"},
    };
}

class BmpBadTest : public BmpTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BmpBadTest, IsRefusedNamingTheFileAndLeavesThePictureAsItWas) {
    const BadCase& c = GetParam();
    WorkBitmap out;
    out.width = out.height = 1, out.bits = 24, out.pixels = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(decode(bmpBytes(c.file), out, error));
    EXPECT_NE(error.find("picture.bmp"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(out.width, 1);
    EXPECT_EQ(out.pixels, (std::vector<uint8_t>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(Files, BmpBadTest, ::testing::ValuesIn(badCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BmpTest, MissingFileFailsWithoutAMessage) {
    WorkBitmap out;
    std::string error = "not cleared";
    EXPECT_FALSE(decoder_.decodeBmp(dir_.path("absent.bmp").c_str(), out, error));
    EXPECT_EQ(error, "");
}

}  // namespace
