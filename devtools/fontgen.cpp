// fontgen: renders a TrueType font into the glyph atlas the program reads (intf_gfx\font.bmp).
//
// The atlas is 256 x 256 pixels, 8 bits per pixel, one 16 x 16 cell per Windows-1251 byte (byte b
// in column b % 16, row b / 16), each pixel's palette index being the glyph's coverage (0 to 255;
// the palette is 256 greys so that the file also looks right in a picture viewer).
//
// The program measures each glyph from its covered pixels and gives every glyph the same vertical
// band (the topmost and bottommost covered rows of the whole atlas), so:
//   - all glyphs are placed on one common baseline, and the size is chosen so that the tallest
//     accent and the deepest descender fit into the band;
//   - each glyph gets a column of coverage 1 (invisible when drawn) on both sides of its ink. The
//     program's quad runs from the centre of the first covered column to the centre of the last,
//     so without it a one-pixel stroke (l, i, the full stop) would have no width at all, and the
//     outer half of every edge column would be cut;
//   - cells 0 to 31, DEL, the unassigned byte 0x98, the space, the no-break space and the soft
//     hyphen stay empty (the program draws empty cells as 6-pixel gaps).
//
// With --scale N it writes, instead, the same atlas N times as large (256N x 256N pixels, cells of
// 16N): a sharper picture to draw the letters from where one texel covers several screen pixels.
// The program keeps measuring the glyphs on the 256 x 256 atlas, so each glyph is drawn N times
// as large, fitted to exactly N times its ink width there and placed at N times its place there
// (margin columns and band included); the file is run-length encoded (BMP RLE8), being mostly
// empty.
//
// Usage: fontgen FONT.ttf OUT.bmp [--band ROWS] [--fallback OTHER.ttf] [--scale N]
//   --band      height of the common band in rows, 8 to 16 (default 14)
//   --fallback  a second font for characters the first one lacks
//   --scale     2 to 8: the larger atlas (default 1, the atlas itself)
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/cp1251.h"

namespace {

constexpr int kAtlas = 256;
constexpr int kCell = 16;

struct Glyph {
    std::vector<uint8_t> pixels;  // rows x width coverage
    int width = 0;
    int rows = 0;
    int top = 0;  // rows above the baseline
};

struct Fonts {
    FT_Library lib = nullptr;
    std::vector<FT_Face> faces;
};

// The Unicode character of a byte, or 0 for bytes that get no glyph.
char32_t charOfByte(int b) {
    if (b <= 32 || b == 0x7F) return 0;
    if (b < 0x80) return static_cast<char32_t>(b);
    char32_t cp = cq::kCp1251High[b - 0x80];
    if (cp == 0x00A0 || cp == 0x00AD) return 0;  // no-break space, soft hyphen: blank
    return cp;
}

FT_Face faceFor(const Fonts& fonts, char32_t cp) {
    for (FT_Face f : fonts.faces)
        if (FT_Get_Char_Index(f, cp) != 0) return f;
    return nullptr;
}

bool setSize(const Fonts& fonts, int px) {
    for (FT_Face f : fonts.faces)
        if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(px)) != 0) return false;
    return true;
}

// Renders one character; xsqueeze < 1 narrows it (for the few glyphs wider than a cell).
bool render(FT_Face face, char32_t cp, double xsqueeze, Glyph& out) {
    FT_Matrix m{static_cast<FT_Fixed>(xsqueeze * 0x10000), 0, 0, 0x10000};
    FT_Set_Transform(face, &m, nullptr);
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = static_cast<int>(bm.width);
    out.rows = static_cast<int>(bm.rows);
    out.top = face->glyph->bitmap_top;
    out.pixels.assign(static_cast<size_t>(out.width * out.rows), 0);
    for (int y = 0; y < out.rows; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y * out.width)], bm.buffer + y * bm.pitch,
                    static_cast<size_t>(out.width));
    return true;
}

// Trims columns without ink, so that the width is the inked width.
void trimColumns(Glyph& g) {
    int left = g.width, right = -1;
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.pixels[static_cast<size_t>(y * g.width + x)] != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (right < left) {
        g.width = 0;
        g.pixels.clear();
        return;
    }
    int w = right - left + 1;
    std::vector<uint8_t> p(static_cast<size_t>(w * g.rows));
    for (int y = 0; y < g.rows; ++y)
        std::memcpy(&p[static_cast<size_t>(y * w)],
                    &g.pixels[static_cast<size_t>(y * g.width + left)], static_cast<size_t>(w));
    g.pixels = std::move(p);
    g.width = w;
}

// Ink above and below the baseline over all glyphs at the current size.
bool measureBand(const Fonts& fonts, int& above, int& below) {
    above = 0;
    below = 0;
    for (int b = 0; b < 256; ++b) {
        char32_t cp = charOfByte(b);
        if (cp == 0) continue;
        FT_Face face = faceFor(fonts, cp);
        Glyph g;
        if (face == nullptr || !render(face, cp, 1.0, g)) continue;
        trimColumns(g);
        if (g.width == 0) continue;
        above = std::max(above, g.top);
        below = std::max(below, g.rows - g.top);
    }
    return above + below > 0;
}

// The rows of an 8-bit picture, bottom row first as BMP stores them: plain (each row padded to
// four bytes) or run-length encoded (RLE8: runs of one value, up to 255 long, each row ended by
// an end-of-line mark, the picture by an end-of-bitmap mark).
std::vector<uint8_t> bmpRows(const std::vector<uint8_t>& atlas, int side, bool rle) {
    std::vector<uint8_t> out;
    for (int y = side - 1; y >= 0; --y) {
        const uint8_t* row = &atlas[static_cast<size_t>(y) * side];
        if (!rle) {
            out.insert(out.end(), row, row + side);
            out.insert(out.end(), ((side + 3) & ~3) - side, 0);
            continue;
        }
        for (int x = 0; x < side;) {
            int run = 1;
            while (x + run < side && run < 255 && row[x + run] == row[x]) ++run;
            out.push_back(static_cast<uint8_t>(run));
            out.push_back(row[x]);
            x += run;
        }
        out.push_back(0);
        out.push_back(y == 0 ? 1 : 0);
    }
    return out;
}

bool writeBmp(const char* path, const std::vector<uint8_t>& atlas, int side, bool rle) {
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    const std::vector<uint8_t> rows = bmpRows(atlas, side, rle);
    const uint32_t paletteBytes = 256 * 4;
    const uint32_t offset = 14 + 40 + paletteBytes;
    const uint32_t imageBytes = static_cast<uint32_t>(rows.size());
    const uint32_t width = static_cast<uint32_t>(side);
    std::vector<uint8_t> out;
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(offset + imageBytes);
    u32(0);
    u32(offset);
    u32(40);           // BITMAPINFOHEADER
    u32(width);        // width
    u32(width);        // height > 0: rows stored bottom-up
    u16(1);            // planes
    u16(8);            // bits per pixel
    u32(rle ? 1 : 0);  // BI_RLE8 or no compression
    u32(imageBytes);
    u32(2835);  // 72 dpi
    u32(2835);
    u32(256);  // colours used
    u32(0);
    for (uint32_t i = 0; i < 256; ++i) u32(i | i << 8 | i << 16);  // grey i at index i
    out.insert(out.end(), rows.begin(), rows.end());
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

int usage() {
    std::fprintf(stderr,
                 "usage: fontgen FONT.ttf OUT.bmp [--band ROWS] [--fallback OTHER.ttf] "
                 "[--scale N]\n");
    return 2;
}

// Renders a glyph at the current size fitted to exactly `inkWidth` columns of ink, stretching
// or squeezing it as little as needed (a few tries; the last one stands).
bool renderFitted(FT_Face face, char32_t cp, int inkWidth, Glyph& g) {
    double factor = 1.0;
    for (int tries = 0; tries < 6; ++tries) {
        if (!render(face, cp, factor, g)) return false;
        trimColumns(g);
        if (g.width == inkWidth || g.width == 0) return true;
        factor *= static_cast<double>(inkWidth) / g.width;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const char* outPath = argv[2];
    std::vector<std::string> fontPaths{argv[1]};
    int band = 14;
    int scale = 1;
    for (int i = 3; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--band" && i + 1 < argc) {
            band = std::atoi(argv[++i]);
        } else if (a == "--scale" && i + 1 < argc) {
            scale = std::atoi(argv[++i]);
        } else if (a == "--fallback" && i + 1 < argc) {
            fontPaths.emplace_back(argv[++i]);
        } else {
            return usage();
        }
    }
    if (band < 8 || band > kCell) {
        std::fprintf(stderr, "fontgen: --band must lie between 8 and %d\n", kCell);
        return 2;
    }
    if (scale < 1 || scale > 8) {
        std::fprintf(stderr, "fontgen: --scale must lie between 1 and 8\n");
        return 2;
    }

    Fonts fonts;
    if (FT_Init_FreeType(&fonts.lib) != 0) {
        std::fprintf(stderr, "fontgen: cannot start FreeType\n");
        return 1;
    }
    for (const std::string& p : fontPaths) {
        FT_Face face = nullptr;
        if (FT_New_Face(fonts.lib, p.c_str(), 0, &face) != 0) {
            std::fprintf(stderr, "fontgen: cannot open %s\n", p.c_str());
            return 1;
        }
        fonts.faces.push_back(face);
    }

    // The largest pixel size whose ink, accents and descenders included, fits the band.
    int size = 0, above = 0, below = 0;
    for (int px = 2 * band; px >= 6; --px) {
        if (!setSize(fonts, px) || !measureBand(fonts, above, below)) continue;
        if (above + below <= band) {
            size = px;
            break;
        }
    }
    if (size == 0) {
        std::fprintf(stderr, "fontgen: no size fits a band of %d rows\n", band);
        return 1;
    }
    setSize(fonts, size);
    // Centre the band in the cell.
    const int baseline = (kCell - (above + below)) / 2 + above;

    std::vector<uint8_t> atlas(kAtlas * kAtlas, 0);
    const int side = kAtlas * scale;
    std::vector<uint8_t> large(scale > 1 ? static_cast<size_t>(side) * side : 0, 0);
    int missing = 0;
    for (int b = 0; b < 256; ++b) {
        char32_t cp = charOfByte(b);
        if (cp == 0) continue;
        FT_Face face = faceFor(fonts, cp);
        Glyph g;
        if (face == nullptr || !render(face, cp, 1.0, g)) {
            std::fprintf(stderr, "fontgen: no glyph for U+%04X (byte %d)\n",
                         static_cast<unsigned>(cp), b);
            ++missing;
            continue;
        }
        trimColumns(g);
        // Ink plus the two margin columns must fit the cell.
        if (g.width > kCell - 2) {
            double squeeze = static_cast<double>(kCell - 2) / g.width;
            for (int tries = 0; tries < 8 && g.width > kCell - 2; ++tries, squeeze *= 0.95) {
                render(face, cp, squeeze, g);
                trimColumns(g);
            }
        }
        if (g.width == 0 || g.width > kCell - 2) {
            std::fprintf(stderr, "fontgen: cannot fit U+%04X\n", static_cast<unsigned>(cp));
            ++missing;
            continue;
        }
        const int cellX = kCell * (b % 16), cellY = kCell * (b / 16);
        const int x0 = 1;  // column 0 is the left margin
        const int y0 = baseline - g.top;
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                atlas[static_cast<size_t>((cellY + y0 + y) * kAtlas + cellX + x0 + x)] =
                    g.pixels[static_cast<size_t>(y * g.width + x)];
        // The margin columns, on the baseline row: inside the band, invisible when drawn.
        const int marginRow = std::clamp(baseline - 1, baseline - above, baseline + below - 1);
        atlas[static_cast<size_t>((cellY + marginRow) * kAtlas + cellX)] = 1;
        atlas[static_cast<size_t>((cellY + marginRow) * kAtlas + cellX + x0 + g.width)] = 1;
        if (scale == 1) continue;

        // The same glyph N times as large, over N times the ink columns it has here.
        setSize(fonts, size * scale);
        Glyph big;
        const bool drawn = renderFitted(face, cp, g.width * scale, big);
        setSize(fonts, size);
        if (!drawn || big.width == 0) {
            std::fprintf(stderr, "fontgen: cannot draw U+%04X larger\n", static_cast<unsigned>(cp));
            ++missing;
            continue;
        }
        const int bigX = scale * (cellX + x0), bigY = scale * (cellY + baseline) - big.top;
        const int cell = kCell * scale;
        for (int y = 0; y < big.rows; ++y) {
            const int row = bigY + y;
            if (row < scale * cellY || row >= scale * cellY + cell) continue;  // stays in its cell
            for (int x = 0; x < big.width && x < cell - scale; ++x)
                large[static_cast<size_t>(row) * side + bigX + x] =
                    big.pixels[static_cast<size_t>(y * big.width + x)];
        }
    }

    for (FT_Face f : fonts.faces) FT_Done_Face(f);
    FT_Done_FreeType(fonts.lib);
    if (missing != 0) return 1;
    if (!writeBmp(outPath, scale == 1 ? atlas : large, side, scale > 1)) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", outPath);
        return 1;
    }
    std::printf("fontgen: %d px glyphs, band of %d rows (%d above the baseline, %d below)", size,
                above + below, above, below);
    if (scale > 1) std::printf(", drawn %d times as large: %d px", scale, size * scale);
    std::printf("\n");
    return 0;
}
