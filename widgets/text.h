// The text widget: a block of word-wrapped text in a box of fixed width, drawn with the
// bitmap font, optionally clickable. The text is shown where it lies, never copied.
#pragma once

#include <cstdint>

#include "base/style.h"
#include "widgets/font.h"
#include "widgets/tree.h"

using ClickHandler = void (*)(int32_t arg);

class wText : public CSICTL_Base {
  public:
    gFont* font = nullptr;
    TextLook normal_look;
    TextLook hover_look;
    const char* text = "";  // zero-terminated Windows-1251, not owned; null shows nothing
    int32_t width = 0;
    int32_t text_height = 0;  // height of the laid-out text
    int32_t x = kNewTextX;
    int32_t y = kNewTextY;
    int32_t text_indent = kNewTextIndent;
    int32_t wspace = kNewTextWspace;
    // The least height of the box that takes the pointer; a text less tall stands in its middle.
    int32_t tap_height = 0;

    // How far the pointer's box reaches above the text: half of what tap_height adds (the
    // larger half goes below).
    int32_t TapAbove() const;
    bool hovered = false;
    bool pressed = false;
    bool visible = false;
    bool standalone = false;  // false: drawn by its wScreen, asks for no repaints
    int32_t click_arg = 0;
    ClickHandler on_click = nullptr;

    // form_width: the main window's Width at construction (the initial box width).
    wText(int32_t form_width, gFont* font, bool standalone);
    ~wText() override;
    void Release(bool with_siblings) override;
    void HandleEvent(const WidgetEvent& event) override;

    void SetText(const char* new_text);  // stores the pointer and lays the text out
    void Show();
    void Hide();
    void SetOnClick(ClickHandler handler, int32_t arg);
    void ApplyStyle(const TextStyle& style);
    void Draw();

  private:
    // In the box that takes the pointer: the text's width, and its height or tap_height.
    bool inTapBox(int32_t px, int32_t py) const;
};
