#include "widgets/text.h"

#include "base/numbers.h"

namespace {

// The configuration may give a style any int32 for its place and sizes, so edges and heights
// are summed in wider types instead of overflowing.
float edge(int32_t a, int32_t b) {
    return static_cast<float>(a) + static_cast<float>(b);
}

// What tap_height adds to a text's height; nothing when the text is as tall or taller.
int64_t tapExtra(int32_t tap_height, int32_t text_height) {
    return tap_height > text_height ? int64_t{tap_height} - text_height : 0;
}

struct Segment {
    int32_t length = 0;  // bytes taken
    float width = 0.0f;
};

// Takes the bytes of one word: glyphs (bytes above 32) and inline codes (1 to 9, no width).
// Stops before a glyph that would make the word wider than the whole box, but always takes
// the first glyph, so that a glyph wider than the box still moves the text on. In layout a
// byte 9 restarts the word's width and moves the pen to the left edge.
Segment measureSegment(const gFont& font, const unsigned char* p, int32_t box_width,
                       bool tab_restarts, float& pen_x, int32_t left_edge) {
    Segment seg;
    bool has_glyph = false;
    for (;; ++seg.length) {
        const unsigned char c = p[seg.length];
        if (c > 32) {
            const float advance = font.Advance(c);
            if (has_glyph && seg.width + advance > static_cast<float>(box_width)) break;
            seg.width += advance;
            has_glyph = true;
        } else if (c >= 1 && c <= 9) {
            if (c == 9 && tab_restarts) {
                seg.width = 0.0f;
                pen_x = static_cast<float>(left_edge);
            }
        } else {
            break;
        }
    }
    return seg;
}

}  // namespace

wText::wText(int32_t form_width, gFont* font_, bool standalone_)
    : font(font_), width(form_width), standalone(standalone_) {
    normal_look.Reset();
    normal_look.shadow_dx = 1;
    normal_look.shadow_dy = 1;
    normal_look.shadow_color = ColorRGBA(0, 0, 0, 192);
    normal_look.color = ColorRGBA(0, 255, 0, 255);
    hover_look = normal_look;
    hover_look.color = ColorRGBA(255, 0, 0, 255);
    constructed = true;
}

wText::~wText() {
    wText::Release(false);
}

void wText::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
}

void wText::SetText(const char* new_text) {
    text = new_text;
    text_height = 0;
    if (text == nullptr || font == nullptr) return;
    font->SetLook(normal_look);
    const int32_t advance = font->LineAdvance();
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    float pen_x = edge(x, text_indent);
    const float right_edge = edge(x, width);
    while (*p != 0) {
        if (*p == 13 || *p == 10) {
            ++p;
            text_height = satAdd(text_height, advance);
            pen_x = edge(x, text_indent);
            continue;
        }
        if (*p <= 32) ++p;
        const Segment seg = measureSegment(*font, p, width, true, pen_x, x);
        if (pen_x + seg.width > right_edge) {
            pen_x = static_cast<float>(x);
            text_height = satAdd(text_height, advance);
        }
        p += seg.length;
        pen_x += seg.width + static_cast<float>(wspace);
    }
    text_height = satAdd(text_height, advance);
}

int32_t wText::TapAbove() const {
    return static_cast<int32_t>(tapExtra(tap_height, text_height) / 2);
}

bool wText::inTapBox(int32_t px, int32_t py) const {
    const int64_t extra = tapExtra(tap_height, text_height);
    const int64_t top = int64_t{y} - extra / 2;
    return x <= px && px < int64_t{x} + width && top <= py && py < top + text_height + extra;
}

void wText::Show() {
    visible = true;
    hovered = false;
    if (inTapBox(pointerX, pointerY)) hovered = true;
    if (standalone) RequestRepaint();
}

void wText::Hide() {
    visible = false;
    if (standalone) RequestRepaint();
}

void wText::SetOnClick(ClickHandler handler, int32_t arg) {
    on_click = handler;
    click_arg = arg;
}

void wText::ApplyStyle(const TextStyle& style) {
    if (style.width != 0) width = style.width;
    if (style.x != -1) x = style.x;
    if (style.y != -1) y = style.y;
    if (style.text_indent != -1) text_indent = style.text_indent;
    if (style.wspace != -1) wspace = style.wspace;
    if (style.tap_height != 0) tap_height = style.tap_height;
    if (style.text != nullptr) SetText(style.text);  // laid out with the old normal_look
    normal_look = style.primary;
    hover_look = style.secondary;
}

void wText::Draw() {
    if (!visible || text == nullptr || font == nullptr) return;
    font->Bind();
    font->SetLook(hovered ? hover_look : normal_look);
    font->SaveLook();
    const int32_t advance = font->LineAdvance();
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    float pen_x = edge(x, text_indent);
    float pen_y = static_cast<float>(y);
    const float right_edge = edge(x, width);
    while (*p != 0) {
        if (*p == 13 || *p == 10) {
            ++p;
            pen_y += advance;
            pen_x = edge(x, text_indent);
            continue;
        }
        if (*p == 9) {
            ++p;
            pen_x = static_cast<float>(x);
        }
        if (*p >= 10 && *p <= 32) ++p;
        float unused_pen = pen_x;
        const Segment seg = measureSegment(*font, p, width, false, unused_pen, x);
        if (pen_x + seg.width > right_edge) {
            pen_x = static_cast<float>(x);
            pen_y += advance;
        }
        font->DrawGlyphs(truncateToInt32(pen_x), truncateToInt32(pen_y),
                         reinterpret_cast<const char*>(p), seg.length);
        p += seg.length;
        pen_x += seg.width + static_cast<float>(wspace);
    }
    font->RestoreLook();
}

void wText::HandleEvent(const WidgetEvent& event) {
    if (visible) {
        const bool inside = inTapBox(event.x, event.y);
        switch (event.kind) {
            case EVENT_PRESS:
                if (event.buttons == BUTTON_LEFT && inside) {
                    pressed = true;
                    if (standalone && !hovered) RequestRepaint();
                    hovered = true;
                }
                break;
            case EVENT_MOVE:
                if (standalone && inside != hovered) RequestRepaint();
                hovered = inside;
                break;
            case EVENT_RELEASE:
                if (event.buttons == BUTTON_LEFT && inside && pressed && on_click != nullptr)
                    on_click(click_arg);
                pressed = false;
                break;
            case EVENT_DRAW:
                if (standalone) Draw();
                break;
            default:
                break;
        }
    }
    DispatchToChildren(event);
}
