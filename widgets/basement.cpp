/*
 * Draws the background and the caption bar as textured quads and passes events on to the child
 * widgets. Each widget draws itself before it hands a draw event down, so children land on top.
 * The caption also follows pointer moves to choose between its two looks, and asks for a repaint
 * only when that choice changes.
 */
#include "widgets/basement.h"

#include "base/numbers.h"
#include "widgets/gl.h"

namespace {

// An opaque white quad over the texture, far corner one unit short of width and height.
void drawOpaqueQuad(gTexture24* texture, int32_t width, int32_t height) {
    // Sizes come from the configuration: one short of INT32_MIN stays there instead of
    // wrapping round to a quad over everything.
    const int32_t right = saturate(int64_t{width} - 1);
    const int32_t bottom = saturate(int64_t{height} - 1);
    // Without a texture, whichever one was bound last stays in use.
    if (texture != nullptr) texture->Bind();
    // Off, so that the texture's alpha cannot let the canvas show through; on again afterwards, as
    // setCanvasState() set it and text drawing needs it.
    glDisable(GL_BLEND);
    glBegin(GL_QUADS);
    glColor4ub(255, 255, 255, 255);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(0, 0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(right, 0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(right, bottom);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(0, bottom);
    glEnd();
    glEnable(GL_BLEND);
}

}  // namespace

wBasement::wBasement(int32_t form_width, int32_t form_height, gTexture24* texture_)
    : height(form_height), width(form_width), texture(texture_) {
    constructed = true;
}

wBasement::~wBasement() {
    wBasement::Release(false);
}

void wBasement::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
}

void wBasement::Draw() {
    drawOpaqueQuad(texture, width, height);
}

void wBasement::HandleEvent(const WidgetEvent& event) {
    if (event.kind == EVENT_DRAW) Draw();
    DispatchToChildren(event);
}

wWinCaption::wWinCaption(int32_t form_width, gFont* font_, gTexture24* texture_, int32_t height_)
    : font(font_),
      texture(texture_),
      height(height_),
      width(form_width),
      message("Caption Widget") {
    normal_look.Reset();
    normal_look.color = ColorRGBA(0, 255, 0, 255);
    normal_look.shadow_color = ColorRGBA(0, 0, 0, 192);
    normal_look.shadow_dx = 2;
    normal_look.shadow_dy = 2;
    normal_look.top_slant = 4;
    normal_look.xscale = 1.5f;
    normal_look.yscale = 1.5f;
    // Copied before the colour is changed, so that both looks share shadow, slant and scale.
    hover_look = normal_look;
    hover_look.color = ColorRGBA(255, 0, 0, 255);
    constructed = true;
}

wWinCaption::~wWinCaption() {
    wWinCaption::Release(false);
}

void wWinCaption::Release(bool with_siblings) {
    ReleaseLinks(with_siblings);
}

// A height of 0, an x or y of -1 and a null text keep the present value, while both looks are
// always replaced. Only the text's pointer is taken, so the text must outlive its use here.
void wWinCaption::ApplyStyle(const TextStyle& style) {
    if (style.height != 0) height = style.height;
    if (style.x != -1) text_x = style.x;
    if (style.y != -1) text_y = style.y;
    normal_look = style.primary;
    hover_look = style.secondary;
    if (style.text != nullptr) message = style.text;
}

void wWinCaption::Draw() {
    drawOpaqueQuad(texture, width, height);
    if (font == nullptr) return;
    font->Bind();
    // Not saved first: a code 8 returns to the colour a text widget saved last.
    font->SetLook(hovered ? hover_look : normal_look);
    // Colour codes in the message change the font's look, not the widget's, so each draw starts
    // afresh from the look set above. They also count towards the 255 bytes.
    font->DrawGlyphs(text_x, text_y, message, 255);
}

void wWinCaption::HandleEvent(const WidgetEvent& event) {
    if (event.kind == EVENT_MOVE) {
        // Only y is compared, as the bar spans the top: with height 32, y 31 is over it and y 32
        // is not.
        const bool over = event.y < height;
        if (over != hovered) RequestRepaint();
        hovered = over;
    } else if (event.kind == EVENT_DRAW) {
        Draw();
    }
    DispatchToChildren(event);
}
