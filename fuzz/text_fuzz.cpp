// Text layout (wText::SetText) of arbitrary bytes in boxes of arbitrary width, with arbitrary
// glyph widths and looks, then the same text drawn and hit by the mouse. The configuration can
// give a style any whole number for its place and width and any float for its scales (NaN and
// infinity included), so all of those are fair input.
//
// Input: 16 bytes of glyph widths (byte b takes entry b mod 16, 0 to 15 texels), the line
// height, a byte of modes (bit 0: scales and spacing as any bit pattern, else small values;
// bit 1: place and sizes as any int32, else small values), the look, the box, three mouse
// events, then the text.
// Rules: layout and drawing end and stay inside the text (the text is a heap copy exactly as
// long as it is, so AddressSanitizer sees any read past it); the laid-out height is a whole
// number of line advances, at least one more than the line breaks and at most one more than
// the bytes, whenever that number fits in an int32.
#include <GL/gl.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/fuzz_support.h"
#include "widgets/font.h"
#include "widgets/text.h"

namespace {

float smallScale(uint8_t b) {
    return 0.25f * static_cast<float>(b % 16);  // 0 to 3.75
}

int32_t smallInt(uint8_t b) {
    return static_cast<int32_t>(b) * 4 - 64;  // -64 to 956
}

}  // namespace

FUZZ_TARGET(text) {
    fuzz::Input in(data, size);
    static gFont* font = new gFont(nullptr);  // metrics only: layout needs no texture
    uint8_t widths[16];
    for (uint8_t& w : widths) w = in.byte() % 16;
    for (int b = 0; b < 256; ++b) font->glyph_width[b] = widths[b % 16];
    font->line_height = static_cast<float>(in.byte() % 16);

    const uint8_t modes = in.byte();
    const bool anyFloats = (modes & 1) != 0;
    const bool anyInts = (modes & 2) != 0;
    auto scale = [&] { return anyFloats ? in.anyFloat() : smallScale(in.byte()); };
    auto whole = [&] { return anyInts ? in.int32() : smallInt(in.byte()); };

    wText text(640, font, true);
    text.normal_look.xscale = scale();
    text.normal_look.yscale = scale();
    text.normal_look.lspace = scale();
    text.normal_look.top_slant = whole();
    text.hover_look = text.normal_look;
    text.x = whole();
    text.y = whole();
    text.width = whole();
    text.text_indent = whole();
    text.wspace = whole();
    WidgetEvent events[3];
    for (WidgetEvent& e : events) {
        e.kind = 1 + in.byte() % 3;
        e.buttons = in.byte() % 3;
        e.x = whole();
        e.y = whole();
    }

    const std::string bytes = in.rest();
    const size_t length = strnlen(bytes.data(), bytes.size());
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), bytes.data(), length);
    copy[length] = 0;

    text.SetText(copy.get());
    font->SetLook(text.normal_look);
    const int64_t advance = font->LineAdvance();
    size_t breaks = 0;
    for (size_t i = 0; i < length; ++i) breaks += copy[i] == 10 || copy[i] == 13;
    if (advance == 0) {
        FUZZ_CHECK(text.text_height == 0,
                   "height " + std::to_string(text.text_height) + " with a line advance of 0");
    } else if ((advance < 0 ? -advance : advance) * static_cast<int64_t>(length + 1) < INT32_MAX) {
        const std::string what = "height " + std::to_string(text.text_height) +
                                 " with a line advance of " + std::to_string(advance);
        FUZZ_CHECK(text.text_height % advance == 0, what);
        const int64_t lines = text.text_height / advance;
        FUZZ_CHECK(lines >= static_cast<int64_t>(breaks) + 1,
                   what + ", " + std::to_string(breaks) + " line breaks");
        FUZZ_CHECK(lines <= static_cast<int64_t>(length) + 1,
                   what + ", " + std::to_string(length) + " bytes");
    }

    // Drawing runs without a GL context here: the calls go nowhere, the walk over the text
    // is what is checked.
    text.Show();
    text.Draw();
    for (const WidgetEvent& e : events) text.HandleEvent(e);
    text.hovered = !text.hovered;
    text.Draw();
    text.SetText(nullptr);
    FUZZ_CHECK(text.text_height == 0, "a null text has height 0");
    text.Draw();
    return 0;
}
