/*
 * Turns the loaded configuration into HTML and JSON strings for the page. earlyLayout and
 * earlyTexts copy what they need out of the shared settings and styles, so a caller must have the
 * wanted configuration and layout loaded before calling them, and can load another afterwards.
 * earlyScreen and earlyTextsJson then work from those copies alone. Canvas measures become CSS
 * lengths through Units, and the texts placed in the HTML go through escapedHtml.
 */
#include "tools/early.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "base/cp1251.h"
#include "data/config.h"
#include "tools/cards.h"

namespace cqtool {
namespace {

// The font's line in texels at scale 1, and the share of it a letter of the page's font takes
// to look as large as the program's.
constexpr double kLine = 12.7;
constexpr double kLetter = 0.92;

// CSS lengths in the screen's own width: a unit of the canvas is 100 / width cqw.
struct Units {
    // 100 divided by the canvas width: on a canvas 640 wide it is 0.15625, so 64 units come out as
    // "10.000cqw".
    double perUnit;
    std::string operator()(double units) const {
        char text[32];
        std::snprintf(text, sizeof text, "%.3fcqw", units * perUnit);
        return text;
    }
};

// Alpha is left out, so text is drawn opaque; only the shadow uses its alpha.
std::string colour(const ColorRGBA& c) {
    char text[32];
    std::snprintf(text, sizeof text, "rgb(%d,%d,%d)", c.r, c.g, c.b);
    return text;
}

// The look of a text: its colour, its letters' size and line, and its shadow.
std::string lookStyle(const TextLook& look, const Units& u) {
    // The letter size follows xscale and the line height yscale. At scale 1 they are 12.7 * 0.92 =
    // 11.684 and 12.7 units.
    std::string css = "color:" + colour(look.color) +
                      ";font-size:" + u(kLine * kLetter * look.xscale) +
                      ";line-height:" + u(kLine * look.yscale);
    // A shadow that is fully transparent or not displaced would not show, so no rule is written
    // for it. Alpha goes from 0..255 to CSS's 0..1: 128 becomes 0.50.
    if (look.shadow_color.a > 0 && (look.shadow_dx != 0 || look.shadow_dy != 0)) {
        char shadow[96];
        std::snprintf(shadow, sizeof shadow, ";text-shadow:%s %s 0 rgba(%d,%d,%d,%.2f)",
                      u(look.shadow_dx).c_str(), u(look.shadow_dy).c_str(), look.shadow_color.r,
                      look.shadow_color.g, look.shadow_color.b, look.shadow_color.a / 255.0);
        css += shadow;
    }
    return css;
}

// A negative y is raised to 0, while x is used as it stands. A width of zero or less writes no
// width at all, leaving it to the page's styles.
std::string at(const TextPlace& p, const Units& u) {
    std::string css = "left:" + u(p.x) + ";top:" + u(p.y < 0 ? 0 : p.y);
    if (p.width > 0) css += ";width:" + u(p.width);
    return css;
}

// Every line becomes a paragraph of its own with the same first-line indent; an empty list gives
// an empty string.
std::string paragraphs(const std::vector<std::string>& lines, const TextPlace& place,
                       const Units& u) {
    std::string out;
    for (const std::string& line : lines)
        out +=
            "<p style=\"text-indent:" + u(place.text_indent) + "\">" + escapedHtml(line) + "</p>";
    return out;
}

}  // namespace

EarlyLayout earlyLayout(const std::string& name) {
    EarlyLayout l;
    l.name = name;
    // A size that is zero or negative falls back to 640 by 352, which also keeps earlyScreen from
    // dividing by a zero width.
    l.width = settings.window_width > 0 ? settings.window_width : 640;
    l.height = settings.window_height > 0 ? settings.window_height : 352;
    l.caption = placeOf(wincaption);
    l.screen = placeOf(ScreenA);
    l.intro = placeOf(txt_intro);
    l.start = placeOf(txtb_start);
    // The bar's height is taken from builtInPlace, unlike the caption's own position, which comes
    // from placeOf.
    l.captionBar = builtInPlace(wincaption).height;
    l.captionLook = style(wincaption).primary;
    l.screenLook = style(ScreenA).primary;
    l.introLook = style(txt_intro).primary;
    l.startLook = style(txtb_start).primary;
    return l;
}

EarlyTexts earlyTexts() {
    EarlyTexts t;
    t.caption = cq::shownWordsUtf8(style(wincaption).text);
    t.start = cq::shownWordsUtf8(style(txtb_start).text);
    t.intro = cq::shownParagraphsUtf8(style(txt_intro).text);
    return t;
}

std::string earlyScreen(const std::vector<EarlyLayout>& layouts, const EarlyTexts& texts,
                        const Card* creature) {
    // The class is set only when there are several layouts to choose between; a single one needs
    // no switching.
    std::string out = "<div id=\"cq-early\"" +
                      std::string(layouts.size() > 1 ? " class=\"cq-early-turns\"" : "") + ">\n";
    for (const EarlyLayout& l : layouts) {
        const Units u{100.0 / l.width};
        char box[160];
        // The largest box of the canvas's proportions that fits its container. For 640 by 352 in a
        // container of 1000 by 440 pixels, the height allows 440 * 640 / 352 = 800, so the box is
        // 800 wide.
        std::snprintf(box, sizeof box, "width:min(100cqw,calc(100cqh*%d/%d));aspect-ratio:%d/%d",
                      l.width, l.height, l.width, l.height);
        out +=
            "<div class=\"cq-early-screen\" data-layout=\"" + l.name + "\" style=\"" + box + "\">";
        out += "<div class=\"cq-early-bar\" style=\"height:" + u(l.captionBar) + "\"></div>";
        out += "<h1 class=\"cq-early-caption\" style=\"" + at(l.caption, u) + ";" +
               lookStyle(l.captionLook, u) + "\">" + escapedHtml(texts.caption) + "</h1>";
        out += "<div class=\"cq-early-picture\" style=\"left:" + u(l.screen.x) +
               ";top:" + u(l.screen.y) + ";width:" + u(l.screen.width) +
               ";height:" + u(l.screen.height) + "\"></div>";
        out += "<div class=\"cq-early-text\" style=\"" + at(l.intro, u) + ";" +
               lookStyle(l.introLook, u) + "\">";
        // A card's heading borrows the start button's colour, and its description becomes a single
        // paragraph in the intro's place; texts.intro is then not used.
        if (creature != nullptr) {
            out += "<h2 style=\"color:" + colour(l.startLook.color) + "\">" +
                   escapedHtml(creature->name) + "</h2>" +
                   paragraphs({creature->description}, l.intro, u);
        } else {
            out += paragraphs(texts.intro, l.intro, u);
        }
        out += "</div><button type=\"button\" class=\"cq-early-start\" style=\"" + at(l.start, u) +
               ";" + lookStyle(l.startLook, u) + "\">" + escapedHtml(texts.start) +
               "</button></div>\n";
    }
    return out + "</div>";
}

// Variants are keyed by name, so a repeated name keeps the last texts. dump throws if a text is
// not valid UTF-8.
std::string earlyTextsJson(const std::vector<std::pair<std::string, EarlyTexts>>& variants) {
    nlohmann::json all = nlohmann::json::object();
    for (const auto& [name, t] : variants)
        all[name] = {{"caption", t.caption}, {"start", t.start}, {"intro", t.intro}};
    // Safe inside a <script> element: no "</" can close it.
    std::string text = all.dump();
    // JSON reads an escaped slash as a plain one, so the parsed texts stay the same.
    for (size_t i = text.find("</"); i != std::string::npos; i = text.find("</", i))
        text.replace(i, 2, "<\\/");
    return text;
}

}  // namespace cqtool
