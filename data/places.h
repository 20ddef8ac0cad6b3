// Where the scene puts the widgets that wear each style before the style is applied: what a
// widget keeps of its place when the configuration leaves a field of the style unset. The scene
// sets its widgets up from these; the authoring tool and the layout tests read them.
#pragma once

#include <cstdint>

#include "data/config.h"

struct BuiltInPlace {
    int32_t x = -1;      // -1: the scene gives none (the widget's own, or set as it is shown)
    int32_t y = -1;      // for the answers, the first one's; for the caption bar, its message's
    int32_t width = 0;   // 0: the scene gives none (the main window's width in pixels)
    int32_t height = 0;  // picture screens and the caption bar only
    int32_t text_indent = -1;
};

BuiltInPlace builtInPlace(StyleId id);

// Where the widget wearing a style ends up, and how it lays its text out: the style's fields
// where it sets them, else the built-in place, else what a new widget has. The width stays 0
// where neither gives one (the main window's width, in pixels), and y stays -1 for the texts
// placed as they are shown.
struct TextPlace {
    int32_t x, y, width, height, text_indent, wspace, tap_height;
};
TextPlace placeOf(StyleId id);

// The answers stand one below the other from the built-in place on, 16 units apart.
inline constexpr int32_t kAnswerPitch = 16;
// As a question shows them, each answer's box (its text, or its tap height with the text in its
// middle) begins this far below the one before.
inline constexpr int32_t kAnswerGap = 5;
// The inset of a picture inside its frame on both picture screens.
inline constexpr int32_t kScreenBorder = 5;
