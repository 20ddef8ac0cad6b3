/*
 * Gives the widget tests a hidden OpenGL window, pixel read-back, picture files and a common
 * fixture. The fixture's SetUp calls resetCanvas, which makes the window and context the first
 * time and clears the same canvas later; drawn results are then read one pixel at a time and
 * classed by colour. The BMP writers all end in writeBmp. Window, context and captured error
 * messages belong to the whole process, so tests share them and must not run in parallel threads.
 */
#include "support.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include "tests/pictures/bmp_file.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "widgets/canvas.h"
#include "widgets/errors.h"
#include "widgets/tree.h"

namespace cqtest::widgets {

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;

void fail(const std::string& what) {
    throw std::runtime_error(what);
}

void writeBmp(const std::filesystem::path& file, int width, int height, int bits,
              const std::vector<uint8_t>& rows_top_first, const std::vector<Rgb>& palette,
              bool top_down) {
    const int bytes = bits / 8;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and are
    // stored as 16.
    const int stride = (width * bytes + 3) & ~3;
    bmp::BmpFile bmp;
    bmp.width = width;
    bmp.height = top_down ? -height : height;
    bmp.bits = bits;
    if (bits == 8)
        for (int i = 0; i < 256; ++i) {
            const Rgb c = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{};
            bmp.palette.push_back(
                {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b)});
        }
    for (int k = 0; k < height; ++k) {
        // Rows come in top first, but a BMP with a positive height stores the bottom row first, so
        // k = 0 takes row height - 1.
        const int row = top_down ? k : height - 1 - k;
        const uint8_t* src = rows_top_first.data() + static_cast<size_t>(row) * width * bytes;
        for (int x = 0; x < width; ++x) {
            if (bytes == 1) {
                bmp.data.push_back(src[x]);
            } else {  // stored blue, green, red
                bmp.data.push_back(src[x * 3 + 2]);
                bmp.data.push_back(src[x * 3 + 1]);
                bmp.data.push_back(src[x * 3 + 0]);
            }
        }
        // With padding of 0xEE, a reader that takes it for pixels gets a non-zero value instead of
        // an unremarkable 0.
        for (int pad = width * bytes; pad < stride; ++pad) bmp.data.push_back(0xEE);
    }
    const std::vector<uint8_t> encoded = bmp::bmpBytes(bmp);
    writeBytes(file, std::string(encoded.begin(), encoded.end()));
}

std::vector<std::string> captured;

void capture(const char* message) {
    captured.emplace_back(message);
}

}  // namespace

std::string toString(const Rgb& c) {
    return std::string("(") + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " +
           std::to_string(c.b) + ")";
}

void resetCanvas() {
    if (window == nullptr) {
        // SDL reads the driver name in SDL_Init and the GL attributes when the window is made, so
        // each is set before that call.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) fail(std::string("SDL_Init: ") + SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        window = SDL_CreateWindow("widget tests", 0, 0, kCanvasW, kCanvasH,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr) fail(std::string("SDL_CreateWindow: ") + SDL_GetError());
        context = SDL_GL_CreateContext(window);
        if (context == nullptr) fail(std::string("SDL_GL_CreateContext: ") + SDL_GetError());
    }
    SDL_GL_MakeCurrent(window, context);
    setCanvasState(kCanvasW, kCanvasH, kCanvasW, kCanvasH);
    glClearColor(kClear.r / 255.0f, kClear.g / 255.0f, kClear.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Rgb pixelAt(int x, int y) {
    glFinish();
    uint8_t p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // glReadPixels counts rows from the bottom: canvas row 0 is GL row 351.
    glReadPixels(x, kCanvasH - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Rgb{p[0], p[1], p[2]};
}

bool near(const Rgb& a, const Rgb& e, int tolerance) {
    return std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance &&
           std::abs(a.b - e.b) <= tolerance;
}

std::filesystem::path tempDir() {
    // Kept to the end of the process, when they are removed.
    static std::vector<std::unique_ptr<TempDir>> dirs;
    dirs.push_back(std::make_unique<TempDir>("cq-widgets"));
    return dirs.back()->root();
}

void writeBmp8(const std::filesystem::path& file, int width, int height,
               const std::vector<uint8_t>& indices, const std::vector<Rgb>& palette,
               bool top_down) {
    writeBmp(file, width, height, 8, indices, palette, top_down);
}

void writeBmp24(const std::filesystem::path& file, int width, int height,
                const std::vector<uint8_t>& rgb) {
    writeBmp(file, width, height, 24, rgb, {}, false);
}

std::vector<uint8_t> solid(int w, int h, Rgb c) {
    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i)
        rgb.insert(rgb.end(), {uint8_t(c.r), uint8_t(c.g), uint8_t(c.b)});
    return rgb;
}

void writeJpeg(const std::filesystem::path& file, int width, int height,
               const std::vector<uint8_t>& samples, JpegKind kind) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) fail("cannot write " + file.string());
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager is set before jpeg_create_compress, which may already report through it.
    // The standard one ends the process on a fatal error, so the calls below return no failure to
    // check.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = kind == JpegKind::Rgb ? 3 : kind == JpegKind::Gray ? 1 : 4;
    cinfo.in_color_space = kind == JpegKind::Rgb    ? JCS_RGB
                           : kind == JpegKind::Gray ? JCS_GRAYSCALE
                                                    : JCS_CMYK;
    // The defaults are chosen from in_color_space, so it is set first. The sampling factors come
    // after, because the defaults would halve the chroma resolution of an RGB picture; 1 x 1 for
    // each component keeps it whole.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(width) * cinfo.input_components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, which moves both the loop and the row
        // address. CMYK samples are passed on as given, so the caller has to supply them already
        // inverted.
        JSAMPROW row = const_cast<uint8_t*>(&samples[stride * cinfo.next_scanline]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(f);
}

void writeFontBmp(const std::filesystem::path& file,
                  const std::function<uint8_t(int px, int py)>& coverage, int height) {
    std::vector<uint8_t> indices(256 * static_cast<size_t>(height));
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < 256; ++px) indices[py * 256 + px] = coverage(px, py);
    // A palette that is not grey: the font must read indices, never colours.
    std::vector<Rgb> palette(256);
    for (int i = 0; i < 256; ++i) palette[i] = Rgb{255 - i, i / 2, 17};
    writeBmp8(file, 256, height, indices, palette);
}

void writeTestFont(const std::filesystem::path& file) {
    // Coverage does not depend on the row, so filled cells reach from row 0 to row 15, which gives
    // line_height 15. 'W' and 'I' are tested before the common case because they are above 32 too.
    writeFontBmp(file, [](int px, int py) -> uint8_t {
        const int b = (py / 16) * 16 + px / 16, c = px % 16;
        if (b <= 32) return 0;
        if (b == 'W') return 255;
        if (b == 'I') return (c == 7 || c == 8) ? 255 : 0;
        return c <= 5 ? 255 : 0;
    });
}

TextLook plainLook(ColorRGBA color) {
    TextLook look;
    look.color = color;
    look.lspace = 1.0f;
    return look;
}

bool isRedish(const Rgb& c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}
bool isGreenish(const Rgb& c) {
    return c.g > c.r + 60 && c.g > c.b + 60;
}
// The clear colour (0, 0, 64) has blue 64 above the other channels and would pass the first two
// tests; the limit of 100 keeps it out.
bool isBlueish(const Rgb& c) {
    return c.b > c.r + 60 && c.b > c.g + 60 && c.b > 100;
}
bool isYellowish(const Rgb& c) {
    return c.r > 90 && c.g > 90 && c.b + 60 < c.r;
}
bool isClear(const Rgb& c) {
    return c == Rgb{kClear.r, kClear.g, kClear.b};
}

// Drops what an earlier capture collected. The message list is shared and the destructor sets the
// handler to null, not back to the previous one, so two captures must not overlap.
ErrorCapture::ErrorCapture() {
    captured.clear();
    setFrameworkErrorHandler(capture);
}

ErrorCapture::~ErrorCapture() {
    setFrameworkErrorHandler(nullptr);
}

const std::vector<std::string>& ErrorCapture::messages() const {
    return captured;
}

// gtest builds the fixture's members before it calls SetUp, so in the first test of a process
// graphic, fontTexture and font are constructed without a GL context.
void CanvasTest::SetUp() {
    resetCanvas();
    ASSERT_TRUE(graphic.constructed);
    dir = tempDir();
    // This counter is not a member of the fixture and would carry a repaint request over from the
    // test before.
    repaintCountdown = 0;
}

void CanvasTest::loadTestFont() {
    writeTestFont(dir / "font.bmp");
    ASSERT_TRUE(font.Load((dir / "font.bmp").c_str()));
}

}  // namespace cqtest::widgets
