// The glyph atlas measured: a 256 x 256 picture of 16 x 16 cells, one glyph per byte value
// (Windows-1251), whose pixel values are the glyphs' coverage. Each glyph spans the columns of
// its cell that hold coverage; all glyphs share the band of rows covered anywhere in the atlas.
// The font draws with these figures; the authoring tool lays texts out with them.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/picture.h"

inline constexpr int kGlyphAtlasSide = 256;

struct GlyphMetrics {
    float glyph_width[256] = {};  // texels
    float tex_left[256] = {};     // s of the left and right edges, 0 to 1
    float tex_right[256] = {};
    float tex_top[256] = {};  // t of the top and bottom edges, 0 to 1
    float tex_bottom[256] = {};
    float line_height = 0.0f;  // texels, common to all glyphs
};

// The coverage a picture gives a glyph atlas, pixel by pixel, rows top first: 8-bit pixel
// values as they are, other pictures by their luminance (0.299 R + 0.587 G + 0.114 B, rounded).
uint8_t glyphCoverage(const WorkBitmap& picture, size_t pixel);

// The figures of an atlas of kGlyphAtlasSide x kGlyphAtlasSide coverage values (a pixel counts
// when its coverage is 1 or more). An empty cell is a blank 6 texels wide; an atlas without any
// coverage has a band of 6 rows.
GlyphMetrics measureGlyphs(const std::vector<uint8_t>& coverage);
