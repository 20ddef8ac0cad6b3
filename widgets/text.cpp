/*
 * Lays out, draws and hit-tests one block of text. SetText measures the height, and the pointer
 * box used by Show and HandleEvent is built from that stored height, while Draw wraps the words
 * afresh each time. Pointer events set the hovered flag, which picks the look for the next Draw. A
 * text that is not standalone keeps the same flags but leaves repainting and drawing to its owner.
 */
#include "widgets/text.h"

#include "base/numbers.h"
#include "pictures/text_layout.h"

namespace {

// The configuration may give a style any int32 for its place and sizes, so edges and heights
// are summed in wider types instead of overflowing.
float edge(int32_t a, int32_t b) {
    // Floats hold whole numbers exactly only up to 16777216; edges beyond that are rounded.
    return static_cast<float>(a) + static_cast<float>(b);
}

}  // namespace

wText::wText(int32_t form_width, gFont* font_, bool standalone_)
    : font(font_), width(form_width), standalone(standalone_) {
    normal_look.Reset();
    normal_look.shadow_dx = 1;
    normal_look.shadow_dy = 1;
    normal_look.shadow_color = ColorRGBA(0, 0, 0, 192);
    normal_look.color = ColorRGBA(0, 255, 0, 255);
    // Copied once the normal look is complete, so both share the shadow and differ only in colour.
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
    // The height holds for the box, spacing and look of this moment; after changing any of them,
    // call SetText again to refresh it.
    text_height = layoutHeight(font->metrics, normal_look, text, {x, width, text_indent, wspace});
}

int32_t wText::TapAbove() const {
    return static_cast<int32_t>(y - tapSpan(y, text_height, tap_height).top);
}

bool wText::inTapBox(int32_t px, int32_t py) const {
    const TapSpan rows = tapSpan(y, text_height, tap_height);
    // The right and bottom edges are outside: x 10 and width 100 accept px from 10 to 109. The
    // 64-bit sum keeps a far-right box from overflowing.
    return x <= px && px < int64_t{x} + width && rows.top <= py && py < rows.bottom;
}

void wText::Show() {
    visible = true;
    hovered = false;
    // Takes the pointer's present position, so a text appearing under a resting pointer is
    // highlighted without waiting for a move.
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
    // Comes after the box fields so that the height is measured with the new width, indent and
    // spacing.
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
        // Each of the two characters ends a line by itself, so a 13 10 pair moves down two lines.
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
        // The measuring call gets a copy, so pen_x stays where this word is to start.
        float unused_pen = pen_x;
        const TextSegment seg =
            measureSegment(font->metrics, font->look, p, width, false, unused_pen, x);
        // With x 10 and width 100, a 40-wide word at pen 80 would end at 120, past 110, and goes
        // to the next line. Wrapped lines start at x, without the indent.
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
                // A click needs a left press and release both inside the box; leaving and
                // returning in between is allowed. The handler must leave this widget alive, since
                // its members are used afterwards.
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
