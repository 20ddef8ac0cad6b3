// The bitmap font: a 256 x 256 8-bit picture of 16 x 16 cells, one glyph per byte value
// (Windows-1251), measured from its pixels on load. Each glyph is one textured quad, with an
// optional shadow quad before it. Bytes 1 to 7 in a text switch the colour; byte 8 returns to
// the colour of the last SaveLook.
#pragma once

#include <cstdint>

#include "base/numbers.h"
#include "base/style.h"
#include "pictures/glyphs.h"
#include "widgets/texture.h"
#include "widgets/tree.h"

// Colours of the inline codes 1 to 7 (index 0 unused).
extern const ColorRGBA kInlineColors[8];

class gFont : public CSICTL_Base {
  public:
    gTexture8* texture = nullptr;  // not owned
    // A larger picture of the same 16 x 16 cells that the letters are drawn from instead, for
    // screens where a canvas unit covers several pixels; the metrics stay the font picture's.
    // Not owned; null: drawn from `texture`.
    gTexture8* sharp = nullptr;
    GlyphMetrics metrics;  // measured on load; the fields below name its parts
    float (&glyph_width)[256] = metrics.glyph_width;  // texels
    float (&tex_left)[256] = metrics.tex_left;
    float (&tex_right)[256] = metrics.tex_right;
    float (&tex_top)[256] = metrics.tex_top;
    float (&tex_bottom)[256] = metrics.tex_bottom;
    float& line_height = metrics.line_height;  // texels, common to all glyphs
    TextLook saved_look;
    TextLook look;  // the look DrawGlyphs uses

    explicit gFont(gTexture8* texture);
    ~gFont() override;
    void Release(bool with_siblings) override;

    // Loads the texture from the BMP; false when that fails or the picture is not exactly
    // 256 x 256 (the texture stays loaded then, the metrics are not computed).
    bool Load(const char* path);
    // Binds the picture the letters are drawn from (`sharp` when it holds one).
    void Bind();
    void SetLook(const TextLook& new_look);
    void SaveLook();
    void RestoreLook();
    int32_t LineAdvance() const;  // line_height * look.yscale, truncated

    // Pen advance of byte c with the current look: (glyph_width + lspace) * xscale.
    float Advance(unsigned char c) const;

    // Draws at most max_len bytes of text (up to a zero byte), top-left of the first glyph at
    // (x, y). The caller binds the font (Bind) first; texturing and blending are on.
    void DrawGlyphs(int32_t x, int32_t y, const char* text, int32_t max_len);
};
