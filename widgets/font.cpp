/*
 * Loads and measures the glyph atlas, then draws text from it quad by quad. Load() has to succeed
 * before the metrics can be used; after that a caller binds the picture, sets a look and calls
 * DrawGlyphs(). Colour codes in a text change the current look itself, so the colour carries over
 * to the next call until SetLook() or RestoreLook() replaces it.
 */
#include "widgets/font.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pictures/glyphs.h"
#include "pictures/text_layout.h"
#include "widgets/gl.h"

const ColorRGBA kInlineColors[8] = {
    {0, 0, 0, 0},     {0, 0, 255, 255},   {255, 0, 0, 255},   {255, 0, 255, 255},
    {0, 255, 0, 255}, {0, 255, 255, 255}, {255, 255, 0, 255}, {255, 255, 255, 255},
};

namespace {

// Only the top edge is shifted by slant, which leans the letter to the right.
void emitQuad(float x0, float y0, float slant, float w, float h, float s0, float s1, float t0,
              float t1, const ColorRGBA& c) {
    glColor4ub(c.r, c.g, c.b, c.a);
    glTexCoord2f(s0, t0);
    glVertex2f(x0 + slant, y0);
    glTexCoord2f(s1, t0);
    glVertex2f(x0 + slant + w, y0);
    glTexCoord2f(s1, t1);
    glVertex2f(x0 + w, y0 + h);
    glTexCoord2f(s0, t1);
    glVertex2f(x0, y0 + h);
}

}  // namespace

gFont::gFont(gTexture8* texture_) : texture(texture_) {
    saved_look.Reset();
    constructed = true;
}

gFont::~gFont() {
    gFont::Release(false);
}

void gFont::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
}

void gFont::Bind() {
    // The larger picture counts only once it has a GL texture; until then the font picture serves.
    gTexture8* from = sharp != nullptr && sharp->gl_name != 0 ? sharp : texture;
    if (from != nullptr) from->Bind();
}

bool gFont::Load(const char* path) {
    if (texture == nullptr || !texture->Load(path)) return false;
    if (texture->width != kGlyphAtlasSide || texture->height != kGlyphAtlasSide) return false;
    std::vector<uint8_t> coverage(static_cast<size_t>(kGlyphAtlasSide) * kGlyphAtlasSide);
    // The coverage is the fourth byte of each four-byte pixel.
    for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = texture->pixels[i * 4 + 3];
    metrics = measureGlyphs(coverage);
    return true;
}

void gFont::SetLook(const TextLook& new_look) {
    look = new_look;
}

void gFont::SaveLook() {
    saved_look = look;
}

void gFont::RestoreLook() {
    SetLook(saved_look);
}

int32_t gFont::LineAdvance() const {
    return lineAdvance(metrics, look);
}

float gFont::Advance(unsigned char c) const {
    return glyphAdvance(metrics, look, c);
}

void gFont::DrawGlyphs(int32_t x, int32_t y, const char* text, int32_t max_len) {
    if (text == nullptr) return;
    float pen_x = static_cast<float>(x);
    const float pen_y = static_cast<float>(y);
    const float slant = look.top_slant * look.xscale;
    // Height follows xscale, as width, slant and gap do, so letters keep their proportions.
    const float h = line_height * look.xscale;
    const float gap = look.lspace * look.xscale;
    for (int32_t i = 0; i < max_len; ++i) {
        // Unsigned, because bytes from 128 up would be negative table indices where char is
        // signed.
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == 0) break;
        if (b <= 7) {
            // A code draws nothing and does not move the pen, but uses up one of the max_len
            // bytes.
            look.color = kInlineColors[b];
            continue;
        }
        if (b == 8) {
            look.color = saved_look.color;
            continue;
        }
        const float w = glyph_width[b] * look.xscale;
        glBegin(GL_QUADS);
        // The shadow goes first, so that the letter covers it.
        if (look.shadow_dx != 0 || look.shadow_dy != 0)
            emitQuad(pen_x + look.shadow_dx, pen_y + look.shadow_dy, slant, w, h, tex_left[b],
                     tex_right[b], tex_top[b], tex_bottom[b], look.shadow_color);
        emitQuad(pen_x, pen_y, slant, w, h, tex_left[b], tex_right[b], tex_top[b], tex_bottom[b],
                 look.color);
        glEnd();
        // A glyph 10 texels wide with lspace 1 and xscale 1.5 moves the pen by 16.5; as a float it
        // keeps the half.
        pen_x += w + gap;
    }
}
