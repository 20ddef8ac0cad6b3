/*
 * Draws a framed picture with two texts, and pairs of such screens. The event handler of wScreen
 * only passes events on, so its Draw has to be called directly, as wScreen2 does when EVENT_DRAW
 * arrives. ApplyStyle changes the box and the looks but moves no text; LayoutTexts must follow it.
 * The show and hide methods of wScreen2 set flags that take effect at the next draw event.
 */
#include "widgets/screen.h"

#include <cmath>

#include "base/numbers.h"
#include "widgets/gl.h"

wScreen::wScreen(wText* caption_text_, wText* percent_text_, gTexture24* picture_,
                 gTexture24* frame_)
    : caption_text(caption_text_), percent_text(percent_text_), picture(picture_), frame(frame_) {
    primary_look.Reset();
    secondary_look.Reset();
    constructed = true;
}

wScreen::~wScreen() {
    wScreen::Release(false);
}

void wScreen::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
}

void wScreen::HandleEvent(const WidgetEvent& event) {
    DispatchToChildren(event);
}

// Zero for a size and -1 for a position keep the present value, while both looks are copied
// unconditionally. The caption takes the looks too; percent_text keeps its own.
void wScreen::ApplyStyle(const TextStyle& style) {
    if (style.width != 0) width = style.width;
    if (style.height != 0) height = style.height;
    if (style.x != -1) x = style.x;
    if (style.y != -1) y = style.y;
    primary_look = style.primary;
    secondary_look = style.secondary;
    if (caption_text != nullptr) {
        caption_text->normal_look = style.primary;
        caption_text->hover_look = style.secondary;
    }
}

// The configuration may give a screen any int32 for its place and size, so its edges are
// worked out in 64 bits and brought back to the int32 range.
void wScreen::LayoutTexts() {
    // With x 10, width 100 and border 5 the texts start at 16 and are 90 wide.
    const int32_t inner_x = saturate(int64_t{x} + border + 1);
    const int32_t inner_width = saturate(int64_t{width} - 2 * int64_t{border});
    if (caption_text != nullptr) {
        caption_text->x = inner_x;
        caption_text->y = saturate(int64_t{y} + border + 1);
        caption_text->width = inner_width;
    }
    if (percent_text != nullptr) {
        percent_text->x = inner_x;
        percent_text->width = inner_width;
        const float line_height =
            percent_text->font != nullptr ? percent_text->font->line_height : 0.0f;
        // Its single line ends at the inner bottom edge.
        const float top = static_cast<float>(int64_t{y} + height - border - 1) -
                          line_height * percent_text->normal_look.yscale;
        // With y 20, height 50, border 5 and a 12-pixel line at scale 1, top is 64 - 12 = 52. A
        // NaN has no integer value, so y stands in for it.
        percent_text->y = std::isnan(top) ? y : truncateToInt32(top);
    }
}

void wScreen::Draw() {
    // Both pictures overwrite what lies below them; blending is back on before the texts are
    // drawn.
    glDisable(GL_BLEND);
    // With x 10 and width 100 the right edge is 109, and border 5 puts the picture between 15 and
    // 104.
    const int64_t right = int64_t{x} + width - 1, bottom = int64_t{y} + height - 1;
    const GLint left_edge = saturate(x), top_edge = saturate(y);
    const GLint right_edge = saturate(right), bottom_edge = saturate(bottom);
    if (frame != nullptr) frame->Bind();
    glBegin(GL_QUADS);
    glColor4ub(255, 255, 255, 255);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(left_edge, top_edge);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(right_edge, top_edge);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(right_edge, bottom_edge);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(left_edge, bottom_edge);
    glEnd();

    if (picture != nullptr) picture->Bind();
    // Mirroring swaps only the horizontal texture coordinates, so the quad keeps its place and
    // vertex order.
    const float s_left = mirrored ? 1.0f : 0.0f;
    const float s_right = mirrored ? 0.0f : 1.0f;
    const GLint inner_left = saturate(int64_t{x} + border),
                inner_top = saturate(int64_t{y} + border);
    const GLint inner_right = saturate(right - border), inner_bottom = saturate(bottom - border);
    glBegin(GL_QUADS);
    glColor4ub(255, 255, 255, 255);
    glTexCoord2f(s_left, 0.0f);
    glVertex2i(inner_left, inner_top);
    glTexCoord2f(s_right, 0.0f);
    glVertex2i(inner_right, inner_top);
    glTexCoord2f(s_right, 1.0f);
    glVertex2i(inner_right, inner_bottom);
    glTexCoord2f(s_left, 1.0f);
    glVertex2i(inner_left, inner_bottom);
    glEnd();
    glEnable(GL_BLEND);

    if (caption_text != nullptr) caption_text->Draw();
    if (percent_text != nullptr) percent_text->Draw();
}

wScreen2::wScreen2(wScreen* first_, wScreen* second_) : first(first_), second(second_) {
    constructed = true;
}

wScreen2::~wScreen2() {
    wScreen2::Release(false);
}

void wScreen2::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
}

void wScreen2::ShowFirst() {
    show_first = true;
    RequestRepaint();
}

void wScreen2::ShowSecond() {
    show_second = true;
    RequestRepaint();
}

void wScreen2::HideSecond() {
    show_second = false;
    RequestRepaint();
}

void wScreen2::HandleEvent(const WidgetEvent& event) {
    if (event.kind == EVENT_DRAW) {
        // The order matters: the second screen covers the first where they overlap.
        if (show_first && first != nullptr) first->Draw();
        if (show_second && second != nullptr) second->Draw();
    }
    DispatchToChildren(event);
}
