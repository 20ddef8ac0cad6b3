#include "widgets/screen.h"

#include <GL/gl.h>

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

void wScreen::LayoutTexts() {
    if (caption_text != nullptr) {
        caption_text->x = x + border + 1;
        caption_text->y = y + border + 1;
        caption_text->width = width - 2 * border;
    }
    if (percent_text != nullptr) {
        percent_text->x = x + border + 1;
        percent_text->width = width - 2 * border;
        const float line_height =
            percent_text->font != nullptr ? percent_text->font->line_height : 0.0f;
        // Its single line ends at the inner bottom edge.
        percent_text->y = static_cast<int32_t>(static_cast<float>(y + height - border - 1) -
                                               line_height * percent_text->normal_look.yscale);
    }
}

void wScreen::Draw() {
    glDisable(GL_BLEND);
    const int32_t right = x + width - 1, bottom = y + height - 1;
    if (frame != nullptr) frame->Bind();
    glBegin(GL_QUADS);
    glColor4ub(255, 255, 255, 255);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(x, y);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(right, y);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(right, bottom);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(x, bottom);
    glEnd();

    if (picture != nullptr) picture->Bind();
    const float s_left = mirrored ? 1.0f : 0.0f;
    const float s_right = mirrored ? 0.0f : 1.0f;
    glBegin(GL_QUADS);
    glColor4ub(255, 255, 255, 255);
    glTexCoord2f(s_left, 0.0f);
    glVertex2i(x + border, y + border);
    glTexCoord2f(s_right, 0.0f);
    glVertex2i(right - border, y + border);
    glTexCoord2f(s_right, 1.0f);
    glVertex2i(right - border, bottom - border);
    glTexCoord2f(s_left, 1.0f);
    glVertex2i(x + border, bottom - border);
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
        if (show_first && first != nullptr) first->Draw();
        if (show_second && second != nullptr) second->Draw();
    }
    DispatchToChildren(event);
}
