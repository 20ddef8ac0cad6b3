/*
 * Works out how tall a text becomes when wrapped in a box, without drawing it. layoutHeight walks
 * the zero-terminated bytes and has measureSegment size each unbreakable run, then wraps the run
 * if it would pass the right edge. A tab inside a run moves the caller's pen through the
 * reference, so the run must be measured before that test.
 */
#include "pictures/text_layout.h"

#include "base/numbers.h"

namespace {

// The configuration may give a style any int32 for its place and sizes, so edges are summed in
// floats instead of overflowing.
float edge(int32_t a, int32_t b) {
    return static_cast<float>(a) + static_cast<float>(b);
}

}  // namespace

float glyphAdvance(const GlyphMetrics& metrics, const TextLook& look, unsigned char c) {
    // Spacing is scaled too: width 6, lspace 1 and xscale 2 give 14.
    return (metrics.glyph_width[c] + look.lspace) * look.xscale;
}

int32_t lineAdvance(const GlyphMetrics& metrics, const TextLook& look) {
    return truncateToInt32(metrics.line_height * look.yscale);
}

TextSegment measureSegment(const GlyphMetrics& metrics, const TextLook& look,
                           const unsigned char* p, int32_t box_width, bool tab_restarts,
                           float& pen_x, int32_t left_edge) {
    TextSegment seg;
    bool has_glyph = false;
    for (;; ++seg.length) {
        const unsigned char c = p[seg.length];
        if (c > 32) {
            const float advance = glyphAdvance(metrics, look, c);
            // The first glyph is taken however narrow the box; an empty segment here would leave
            // layoutHeight stuck on the same byte.
            if (has_glyph && seg.width + advance > static_cast<float>(box_width)) break;
            seg.width += advance;
            has_glyph = true;
        } else if (c >= 1 && c <= 9) {
            if (c == 9 && tab_restarts) {
                // Earlier glyphs stay in the length but no longer count in the width.
                seg.width = 0.0f;
                pen_x = static_cast<float>(left_edge);
            }
        } else {
            break;
        }
    }
    return seg;
}

int32_t layoutHeight(const GlyphMetrics& metrics, const TextLook& look, const char* text,
                     const TextBox& box) {
    if (text == nullptr) return 0;
    const int32_t advance = lineAdvance(metrics, look);
    int32_t height = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    float pen_x = edge(box.x, box.text_indent);
    const float right_edge = edge(box.x, box.width);
    while (*p != 0) {
        if (*p == 13 || *p == 10) {
            ++p;
            height = satAdd(height, advance);
            pen_x = edge(box.x, box.text_indent);
            continue;
        }
        // Steps over one separator, so a second space yields an empty segment that adds wspace
        // again.
        if (*p <= 32) ++p;
        const TextSegment seg = measureSegment(metrics, look, p, box.width, true, pen_x, box.x);
        if (pen_x + seg.width > right_edge) {
            pen_x = static_cast<float>(box.x);
            height = satAdd(height, advance);
        }
        p += seg.length;
        pen_x += seg.width + static_cast<float>(box.wspace);
    }
    // Counts the last line, which no break closes: an empty text is one advance high, a null one
    // 0.
    return satAdd(height, advance);
}
