// The page's first screen in HTML: what a visitor reads at once, while the program is still on
// its way. The site writes it into the page from the questionnaire's own texts and places (the
// caption, the intro and its start button, in the places and colours the configuration gives
// them), once for each layout the page may show; a creature's card page says the creature's name
// and short description in the intro's place. The page hands over to the program's first frame,
// which draws the same screen in the same box.
#pragma once

#include <string>
#include <vector>

#include "base/style.h"
#include "data/places.h"
#include "tools/cards.h"

namespace cqtool {

// The marker the first screen takes the place of in the page.
inline constexpr const char* kEarlyMarker = "<!--@EARLY@-->";

// The first screen of one layout, as the configuration (and layout) read now place it.
struct EarlyLayout {
    std::string name;   // "landscape" or "portrait"
    int width, height;  // the canvas, in units
    TextPlace caption, screen, intro, start;
    int captionBar;  // the caption bar's height
    TextLook captionLook, screenLook, introLook, startLook;
};
EarlyLayout earlyLayout(const std::string& name);

// The texts of the first screen, as the configuration read now has them (UTF-8, the colour
// codes gone).
struct EarlyTexts {
    std::string caption, start;
    std::vector<std::string> intro;
};
EarlyTexts earlyTexts();

// The first screen's HTML for the layouts (the page shows the one its window's shape takes),
// with the intro's texts or, given a creature's card, its name and description.
std::string earlyScreen(const std::vector<EarlyLayout>& layouts, const EarlyTexts& texts,
                        const Card* creature = nullptr);

// The texts of each ready configuration the page may be opened with (?variant=), as a JSON
// object {"variant": {"caption": ..., "start": ..., "intro": [...]}, ...}, for the page to put
// into its first screen before it is shown.
std::string earlyTextsJson(const std::vector<std::pair<std::string, EarlyTexts>>& variants);

}  // namespace cqtool
