// How a text looks and where a widget stands. Plain data: the configuration reader fills the
// 22 global styles, the widgets copy what they need from them whenever a style is applied.
#pragma once

#include <cstdint>

struct ColorRGBA {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr ColorRGBA() = default;
    // No clamping: callers pass bytes, or want the low 8 bits.
    constexpr ColorRGBA(int r_, int g_, int b_, int a_)
        : r(static_cast<uint8_t>(r_)),
          g(static_cast<uint8_t>(g_)),
          b(static_cast<uint8_t>(b_)),
          a(static_cast<uint8_t>(a_)) {}
    friend constexpr bool operator==(const ColorRGBA&, const ColorRGBA&) = default;
};

struct TextLook {
    ColorRGBA color{255, 255, 255, 255};
    ColorRGBA shadow_color{0, 0, 0, 0};
    int32_t shadow_dx = 0;
    int32_t shadow_dy = 0;
    int32_t top_slant = 0;  // texels, scaled by xscale
    float xscale = 1.0f;    // glyph width, height, slant and letter spacing
    float yscale = 1.0f;    // line advance only
    float lspace = 1.2f;    // texels after every glyph, scaled by xscale

    void Reset() { *this = TextLook{}; }
    friend bool operator==(const TextLook&, const TextLook&) = default;
};

struct TextStyle {
    TextLook primary;    // not hovered
    TextLook secondary;  // hovered
    int32_t x = -1;      // -1: not set
    int32_t y = -1;      // -1: not set
    int32_t width = 0;   // 0: not set
    int32_t height = 0;  // 0: not set
    int32_t text_indent = -1;
    int32_t text_capacity = 0;  // bytes in the buffer `text` points to
    int32_t wspace = -1;
    char* text = nullptr;  // Windows-1251, zero-terminated, owned by the style's creator
    // The least height of the box in which a text widget takes the pointer, the text standing in
    // its middle (a target large enough for a finger); 0 means not set.
    int32_t tap_height = 0;

    TextStyle() = default;
    TextStyle(char* text_, int32_t capacity) : text_capacity(capacity), text(text_) {}
};

// Where a new text widget stands and how it spaces its words, before anyone places it (its width
// is the main window's, in pixels).
inline constexpr int32_t kNewTextX = 0;
inline constexpr int32_t kNewTextY = 32;
inline constexpr int32_t kNewTextIndent = 10;
inline constexpr int32_t kNewTextWspace = 10;

// The rows in which a text widget takes the pointer, [top, bottom): its text's height, or the tap
// height with the text in its middle (the larger half of what it adds goes below).
struct TapSpan {
    int64_t top, bottom;
};
inline TapSpan tapSpan(int32_t y, int32_t text_height, int32_t tap_height) {
    const int64_t extra = tap_height > text_height ? int64_t{tap_height} - text_height : 0;
    const int64_t top = int64_t{y} - extra / 2;
    return {top, top + text_height + extra};
}
