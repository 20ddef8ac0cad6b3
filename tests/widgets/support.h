// Shared pieces of the toolkit tests: a real OpenGL context (SDL's offscreen driver) whose
// canvas maps one unit to one pixel, pixel read-back, writers for the small pictures the tests
// load, and the fixture most of them start from. Folders and whole files are tests/support's.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/style.h"
#include "widgets/font.h"
#include "widgets/texture.h"

namespace cqtest::widgets {

inline constexpr int kCanvasW = 640;
inline constexpr int kCanvasH = 352;
// Clear colour: no picture or glyph in the tests uses it.
inline constexpr ColorRGBA kClear{0, 0, 64, 255};

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::string toString(const Rgb& c);

// Creates (once per process) a window and a compatibility context, then puts the GL state
// the program draws with: canvas projection, texturing and alpha blending on, and clears.
void resetCanvas();
// The pixel at canvas (x, y), y downwards.
Rgb pixelAt(int x, int y);
// Whether the pixel is within `tolerance` of `expected` in every channel.
bool near(const Rgb& actual, const Rgb& expected, int tolerance);

// A fresh empty folder, removed at exit of the test process.
std::filesystem::path tempDir();

// 8-bit palettised BMP; indices row by row, top row first. palette: 256 RGB entries (or
// fewer). top_down writes a negative height.
void writeBmp8(const std::filesystem::path& file, int width, int height,
               const std::vector<uint8_t>& indices, const std::vector<Rgb>& palette,
               bool top_down = false);
// 24-bit BMP; rgb row by row, top row first.
void writeBmp24(const std::filesystem::path& file, int width, int height,
                const std::vector<uint8_t>& rgb);

// Red, green, blue of every pixel of a picture w x h of one colour, row by row.
std::vector<uint8_t> solid(int w, int h, Rgb c);

enum class JpegKind { Rgb, Gray, AdobeCmyk };
// Quality 100 without chroma subsampling, so flat colours come back almost exactly.
// samples: 3 (Rgb), 1 (Gray) or 4 (AdobeCmyk, stored inverted as such files are) per pixel.
void writeJpeg(const std::filesystem::path& file, int width, int height,
               const std::vector<uint8_t>& samples, JpegKind kind = JpegKind::Rgb);

// A 256 x 256 font picture: coverage(px, py) gives each pixel's value.
void writeFontBmp(const std::filesystem::path& file,
                  const std::function<uint8_t(int px, int py)>& coverage, int height = 256);

// The font most drawing tests use (line_height 15, every glyph 16 texels high): bytes 33 to
// 255 cover columns 0..5 of their cell (width 5); 'W' covers the whole cell (width 15); 'I'
// covers columns 7..8 (width 1). Bytes 0 to 32 are empty (width 6).
void writeTestFont(const std::filesystem::path& file);
// A look without shadow or slant, scales 1 and letter spacing 1: a glyph of width w
// advances the pen by w + 1 pixels.
TextLook plainLook(ColorRGBA color);

// Broad colour classes for pixels of filtered textures, whose edges blend with the border.
bool isRedish(const Rgb& c);
bool isGreenish(const Rgb& c);
bool isBlueish(const Rgb& c);
bool isYellowish(const Rgb& c);
bool isClear(const Rgb& c);

// Collects what the toolkit reports through reportFrameworkError while alive.
class ErrorCapture {
  public:
    ErrorCapture();
    ~ErrorCapture();
    const std::vector<std::string>& messages() const;
};

// A cleared canvas, a folder of the test's own and the program's graphic state, with a font
// on a texture of its own; nothing waits to be repainted.
class CanvasTest : public ::testing::Test {
  protected:
    void SetUp() override;
    // Writes the test font (writeTestFont) into the folder and loads it into `font`.
    void loadTestFont();

    MainGraphic graphic;
    gTexture8 fontTexture{&graphic};
    gFont font{&fontTexture};
    std::filesystem::path dir;
};

}  // namespace cqtest::widgets
