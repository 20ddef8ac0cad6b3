// Picture screens: a picture inside a frame picture with a caption text at the top and a
// percentage text at the bottom; wScreen2 draws a pair of them, the second over the first.
#pragma once

#include <cstdint>

#include "base/style.h"
#include "widgets/text.h"
#include "widgets/texture.h"
#include "widgets/tree.h"

class wScreen : public CSICTL_Base {
  public:
    wText* caption_text = nullptr;  // created with standalone false; not owned
    wText* percent_text = nullptr;
    TextLook primary_look;
    TextLook secondary_look;
    gTexture24* picture = nullptr;
    gTexture24* frame = nullptr;
    int32_t y = 0;
    int32_t x = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t border = 0;  // inset of the picture inside the frame
    bool mirrored = false;

    wScreen(wText* caption_text, wText* percent_text, gTexture24* picture, gTexture24* frame);
    ~wScreen() override;
    void Release(bool with_siblings) override;
    void HandleEvent(const WidgetEvent& event) override;
    void ApplyStyle(const TextStyle& style);
    void LayoutTexts();  // places both texts; does not lay their texts out again
    void Draw();
};

class wScreen2 : public CSICTL_Base {
  public:
    wScreen* first = nullptr;
    wScreen* second = nullptr;
    bool show_first = true;
    bool show_second = true;

    wScreen2(wScreen* first, wScreen* second);
    ~wScreen2() override;
    void Release(bool with_siblings) override;
    void HandleEvent(const WidgetEvent& event) override;
    void ShowFirst();
    void ShowSecond();
    void HideSecond();
};
