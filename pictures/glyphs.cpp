/*
 * Turns picture pixels into coverage and measures where each of the 256 glyphs sits in the atlas.
 * Columns are searched cell by cell, but the row band grows over all the cells, so the vertical
 * edges have to wait for a second loop after the first is complete.
 */
#include "pictures/glyphs.h"

#include <algorithm>

namespace {

constexpr int kSide = kGlyphAtlasSide;
constexpr int kCell = kSide / 16;

}  // namespace

uint8_t glyphCoverage(const WorkBitmap& picture, size_t pixel) {
    if (picture.bits == 8) return picture.pixels[pixel];
    const uint8_t* rgb = &picture.pixels[pixel * 3];
    // The weights sum to 1000 and 500 rounds to nearest, so white gives 255500 / 1000 = 255 and
    // fits the byte.
    return static_cast<uint8_t>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] + 500) / 1000);
}

GlyphMetrics measureGlyphs(const std::vector<uint8_t>& coverage) {
    GlyphMetrics m;
    auto covered = [&](int px, int py) {
        return coverage[static_cast<size_t>(py) * kSide + px] >= 1;
    };
    // Starts crossed (15 and 0), so still being crossed after the loop means no covered pixel was
    // met.
    int top = kCell - 1, bottom = 0;
    for (int b = 0; b < 256; ++b) {
        const int cell_x = kCell * (b % 16), cell_y = kCell * (b / 16);
        auto column_covered = [&](int c) {
            for (int r = 0; r < kCell; ++r)
                if (covered(cell_x + c, cell_y + r)) return true;
            return false;
        };
        int left = kCell - 1, right = 0;
        for (int c = 0; c < kCell; ++c)
            if (column_covered(c)) {
                left = c;
                break;
            }
        for (int c = kCell - 1; c >= 0; --c)
            if (column_covered(c)) {
                right = c;
                break;
            }
        if (right < left) {  // empty cell: a blank 6 texels wide
            left = 0;
            right = 6;
        }
        // Measured between the outer columns, not counting both: columns 3 to 9 give 6, a single
        // column 0.
        m.glyph_width[b] = static_cast<float>(right - left);
        // The half texel puts the edge at a texel's centre.
        m.tex_left[b] = (cell_x + left + 0.5f) / kSide;
        m.tex_right[b] = (cell_x + right + 0.5f) / kSide;
        for (int r = 0; r < kCell; ++r)
            for (int c = 0; c < kCell; ++c)
                if (covered(cell_x + c, cell_y + r)) {
                    top = std::min(top, r);
                    bottom = std::max(bottom, r);
                }
    }
    if (top > bottom) {  // nothing covered anywhere
        top = 0;
        bottom = 6;
    }
    m.line_height = static_cast<float>(bottom - top);
    for (int b = 0; b < 256; ++b) {
        const int cell_y = kCell * (b / 16);
        m.tex_top[b] = (cell_y + top + 0.5f) / kSide;
        m.tex_bottom[b] = (cell_y + bottom + 0.5f) / kSide;
    }
    return m;
}
