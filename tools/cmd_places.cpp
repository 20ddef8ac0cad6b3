// `places`: where the program shows its buttons, its picture screens and each question's
// answers, laid out as the program lays them out: with its own font, the configuration and the
// layout read on top (--layout), in canvas units. The boxes a tap finds each button in come too.
#include <algorithm>

#include "base/style.h"
#include "data/config.h"
#include "data/places.h"
#include "data/questions.h"
#include "pictures/text_layout.h"
#include "tools/commands.h"

namespace cqtool {
namespace {

Json textBox(const GlyphMetrics& font, StyleId id, const TextPlace& p, int32_t y,
             const char* text) {
    const int32_t height =
        layoutHeight(font, style(id).primary, text, {p.x, p.width, p.text_indent, p.wspace});
    const TapSpan tap = tapSpan(y, height, p.tap_height);
    return Json{{"x", p.x},           {"y", y},
                {"width", p.width},   {"height", height},
                {"tap_top", tap.top}, {"tap_bottom", tap.bottom}};
}

int runPlaces(const Context& ctx) {
    std::string error;
    if (!loadDataUnder(ctx, error)) return usageError(error);
    GlyphMetrics font;
    if (!measureFont(font)) return usageError("cannot read the font picture intf_gfx/font.bmp");

    Json doc;
    doc["canvas"] = {{"width", settings.window_width}, {"height", settings.window_height}};
    Json buttons = Json::object();
    for (StyleId id :
         {txtb_start, txtb_restart, txtb_more, txtb_result, txtb_exit, txtb_copy, txtb_nocopy}) {
        const TextPlace p = placeOf(id);
        buttons[styleKey(id)] = textBox(font, id, p, p.y, style(id).text);
    }
    doc["buttons"] = std::move(buttons);
    Json screens = Json::object();
    for (StyleId id : {ScreenA, ScreenB}) {
        const TextPlace p = placeOf(id);
        screens[styleKey(id)] = {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}};
    }
    doc["screens"] = std::move(screens);

    // Each answer's box begins kAnswerGap below the one before; the text stands in its middle.
    const TextPlace answer = placeOf(txtb_vars);
    Json rows = Json::array();
    for (int32_t r = 0; r < QuestionTable.rowsInUse(); ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        Json boxes = Json::array();
        int64_t top = answer.y;
        for (int32_t k = 0; k < row.answersInUse(); ++k) {
            const char* text = row.answerText[k];
            const int32_t height =
                layoutHeight(font, style(txtb_vars).primary, text,
                             {answer.x, answer.width, answer.text_indent, answer.wspace});
            const int32_t y = static_cast<int32_t>(top - tapSpan(0, height, answer.tap_height).top);
            boxes.push_back(textBox(font, txtb_vars, answer, y, text));
            top += std::max(height, answer.tap_height) + kAnswerGap;
        }
        rows.push_back(std::move(boxes));
    }
    doc["answers"] = std::move(rows);
    printJson(doc);
    return kExitOk;
}

}  // namespace

Runner declarePlaces(CLI::App&) {
    return runPlaces;
}

}  // namespace cqtool
