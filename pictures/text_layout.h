// Text laid out as the text widget lays it out, with the measured glyph atlas and no GL: words
// (segments) placed on lines in a box of fixed width. The widget lays out and draws with this;
// the authoring tool measures texts with it.
#pragma once

#include <cstdint>

#include "base/style.h"
#include "pictures/glyphs.h"

// How far the pen moves for byte c: (glyph width + letter spacing) * xscale.
float glyphAdvance(const GlyphMetrics& metrics, const TextLook& look, unsigned char c);
// The distance between lines: line height * yscale, truncated.
int32_t lineAdvance(const GlyphMetrics& metrics, const TextLook& look);

struct TextSegment {
    int32_t length = 0;  // bytes taken
    float width = 0.0f;
};

// Takes the bytes of one word: glyphs (bytes above 32) and inline codes (1 to 9, no width).
// Stops before a glyph that would make the word wider than the whole box, but always takes the
// first glyph, so that a glyph wider than the box still moves the text on. With tab_restarts
// (layout), a byte 9 restarts the word's width and moves the pen to the left edge.
TextSegment measureSegment(const GlyphMetrics& metrics, const TextLook& look,
                           const unsigned char* p, int32_t box_width, bool tab_restarts,
                           float& pen_x, int32_t left_edge);

// Where a text is laid out: its box across, the first line's indent and the gap after a word.
struct TextBox {
    int32_t x = 0;
    int32_t width = 0;
    int32_t text_indent = 0;
    int32_t wspace = 0;
};

// The height of the laid-out text (0 for null): its lines, each a line advance, kept within the
// int32 range.
int32_t layoutHeight(const GlyphMetrics& metrics, const TextLook& look, const char* text,
                     const TextBox& box);
