// The background that covers the whole canvas (root of the visible widgets) and the caption
// bar across its top.
#pragma once

#include <cstdint>

#include "base/style.h"
#include "widgets/font.h"
#include "widgets/texture.h"
#include "widgets/tree.h"

class wBasement : public CSICTL_Base {
  public:
    int32_t height = 0;
    int32_t width = 0;
    gTexture24* texture = nullptr;  // not owned

    // form_width, form_height: the main window's current Width and Height.
    wBasement(int32_t form_width, int32_t form_height, gTexture24* texture);
    ~wBasement() override;
    void Release(bool with_siblings) override;
    void HandleEvent(const WidgetEvent& event) override;
    void Draw();
};

class wWinCaption : public CSICTL_Base {
  public:
    gFont* font = nullptr;
    gTexture24* texture = nullptr;
    int32_t height = 0;
    int32_t width = 0;
    const char* message = nullptr;  // not copied
    bool hovered = false;
    int32_t text_x = 32;
    int32_t text_y = 6;
    TextLook normal_look;
    TextLook hover_look;

    // form_width: the main window's Width at construction.
    wWinCaption(int32_t form_width, gFont* font, gTexture24* texture, int32_t height);
    ~wWinCaption() override;
    void Release(bool with_siblings) override;
    void HandleEvent(const WidgetEvent& event) override;
    void ApplyStyle(const TextStyle& style);
    void Draw();
};
