#include "widgets/font.h"

#include <algorithm>
#include <cmath>

#include "widgets/gl.h"

const ColorRGBA kInlineColors[8] = {
    {0, 0, 0, 0},     {0, 0, 255, 255},   {255, 0, 0, 255},   {255, 0, 255, 255},
    {0, 255, 0, 255}, {0, 255, 255, 255}, {255, 255, 0, 255}, {255, 255, 255, 255},
};

namespace {

constexpr int kSide = 256;  // the font picture is exactly this wide and high
constexpr int kCell = 16;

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

int32_t truncateToInt32(float v) {
    if (std::isnan(v)) return 0;
    if (v <= -2147483648.0f) return INT32_MIN;
    if (v >= 2147483648.0f) return INT32_MAX;
    return static_cast<int32_t>(v);
}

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
    gTexture8* from = sharp != nullptr && sharp->gl_name != 0 ? sharp : texture;
    if (from != nullptr) from->Bind();
}

bool gFont::Load(const char* path) {
    if (texture == nullptr || !texture->Load(path)) return false;
    if (texture->width != kSide || texture->height != kSide) return false;

    auto covered = [&](int px, int py) { return texture->pixels[(py * kSide + px) * 4 + 3] >= 1; };
    int top = 15, bottom = 0;
    for (int b = 0; b < 256; ++b) {
        const int cell_x = kCell * (b % 16), cell_y = kCell * (b / 16);
        auto column_covered = [&](int c) {
            for (int r = 0; r < kCell; ++r)
                if (covered(cell_x + c, cell_y + r)) return true;
            return false;
        };
        int left = 15, right = 0;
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
        glyph_width[b] = static_cast<float>(right - left);
        tex_left[b] = (cell_x + left + 0.5f) / kSide;
        tex_right[b] = (cell_x + right + 0.5f) / kSide;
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
    line_height = static_cast<float>(bottom - top);
    for (int b = 0; b < 256; ++b) {
        const int cell_y = kCell * (b / 16);
        tex_top[b] = (cell_y + top + 0.5f) / kSide;
        tex_bottom[b] = (cell_y + bottom + 0.5f) / kSide;
    }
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
    return truncateToInt32(line_height * look.yscale);
}

float gFont::Advance(unsigned char c) const {
    return (glyph_width[c] + look.lspace) * look.xscale;
}

void gFont::DrawGlyphs(int32_t x, int32_t y, const char* text, int32_t max_len) {
    if (text == nullptr) return;
    float pen_x = static_cast<float>(x);
    const float pen_y = static_cast<float>(y);
    const float slant = look.top_slant * look.xscale;
    const float h = line_height * look.xscale;
    const float gap = look.lspace * look.xscale;
    for (int32_t i = 0; i < max_len; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == 0) break;
        if (b <= 7) {
            look.color = kInlineColors[b];
            continue;
        }
        if (b == 8) {
            look.color = saved_look.color;
            continue;
        }
        const float w = glyph_width[b] * look.xscale;
        glBegin(GL_QUADS);
        if (look.shadow_dx != 0 || look.shadow_dy != 0)
            emitQuad(pen_x + look.shadow_dx, pen_y + look.shadow_dy, slant, w, h, tex_left[b],
                     tex_right[b], tex_top[b], tex_bottom[b], look.shadow_color);
        emitQuad(pen_x, pen_y, slant, w, h, tex_left[b], tex_right[b], tex_top[b], tex_bottom[b],
                 look.color);
        glEnd();
        pen_x += w + gap;
    }
}
