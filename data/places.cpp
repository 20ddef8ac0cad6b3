/*
 * Works out where a widget stands by layering three sources, field by field: the style's own
 * setting, the scene's built-in place, then the value of a new widget. The switch supplies the
 * middle layer and placeOf merges it with the style. An unset field holds -1, or 0 for width and
 * height.
 */
#include "data/places.h"

BuiltInPlace builtInPlace(StyleId id) {
    switch (id) {
        case wincaption:
            return {32, 6, 0, 32, -1};
        case txtb_copy:
        case txtb_nocopy:
            return {10, 320, 300, 0, 0};
        case txt_intro:
            return {330, 48, 300, 0, 10};
        case txtb_exit:
            return {500, 330, 128, 0, 0};
        // The start button wears all four in turn, from the place it was given first.
        case txtb_start:
        case txtb_restart:
        case txtb_more:
        case txtb_result:
            return {330, 330, 128, 0, 0};
        case txtb_vars:
            return {330, 48, 300, 0, 10};
        case ScreenA:
            return {30, 42, 266, 266, -1};
        case ScreenB:
            return {168, 180, 138, 138, -1};
        case txt_res_cap:
        case txt_copy_cap:
            return {330, 42, 300, 0, 0};
        case txt_res_capA:
        case txt_res_capB:
        case txt_authors:
            return {330, -1, 300, 0, 0};
        case txt_comm_A:
        case txt_comm_B:
            return {330, -1, 300, 0, -1};
        case txt_aquestion:
        case txt_aanswer:
        case txt_acomment:
        case STYLE_COUNT:
            break;
    }
    // Each field keeps its unset marker here, so placeOf falls back to the new widget's values.
    return {};
}

TextPlace placeOf(StyleId id) {
    const BuiltInPlace place = builtInPlace(id);
    const TextStyle& s = style(id);
    auto pick = [](int32_t set, int32_t unset, int32_t builtIn, int32_t fresh) {
        // Both layers must share the same marker: txt_intro with x at -1 gets 330, while a style x
        // of 0 counts as set and wins.
        return set != unset ? set : builtIn != unset ? builtIn : fresh;
    };
    TextPlace p;
    p.x = pick(s.x, -1, place.x, kNewTextX);
    p.y = pick(s.y, -1, place.y, -1);
    p.width = pick(s.width, 0, place.width, 0);
    p.height = pick(s.height, 0, place.height, 0);
    p.text_indent = pick(s.text_indent, -1, place.text_indent, kNewTextIndent);
    p.wspace = s.wspace != -1 ? s.wspace : kNewTextWspace;
    p.tap_height = s.tap_height;
    return p;
}
