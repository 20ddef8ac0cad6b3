// The linter on configuration files (config/config.txt and the layouts read on top of it):
// what the reader skips or misreads in them, and what the settings and styles place off the
// canvas.
#include <algorithm>
#include <cstring>

#include "base/numbers.h"
#include "base/strings.h"
#include "data/config.h"
#include "data/places.h"
#include "data/questions.h"
#include "pictures/text_layout.h"
#include "tools/lint_state.h"
#include "tools/tool_common.h"

namespace cqtool {
namespace {

// Turns the configuration reader's notes into messages and checks where the resulting settings and
// styles place things. onConfig() works as a small state machine: it remembers the current style,
// the last key and the mistakes already reported, so that one slip in the file does not bring a
// string of follow-on messages. On the way it records the offsets at which settings, styles and
// block values were read. checkPlaces() uses these offsets to point at the value behind a
// misplaced text or screen. It judges the global settings and styles as they stand, so it has to
// run before another reading changes them.
std::vector<std::string> topLevelKeys() {
    std::vector<std::string> keys;
    for (const SettingKey& k : settingKeys()) keys.push_back(k.key);
    for (int i = 0; i < STYLE_COUNT; ++i) keys.push_back(styleKey(static_cast<StyleId>(i)));
    return keys;
}

// The index of the style a key names, -1 for none.
int styleIndex(const char* key) {
    // The index equals the StyleId, which is why onConfig() can file offsets under it and
    // checkPlaces() can look them up by id.
    for (int i = 0; i < STYLE_COUNT; ++i)
        if (namesEqual(key, styleKey(static_cast<StyleId>(i)))) return i;
    return -1;
}

bool isStyleKey(const char* key) {
    return styleIndex(key) >= 0;
}

// Gives settingAt one spelling per key, so that checkPlaces() finds "Window_Width" under
// "window_width". Letters beyond A to Z stay as they are.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool isSeparator(const char* token) {
    // The token must be the separator alone; "=5" does not count.
    return token && (std::strcmp(token, "=") == 0 || std::strcmp(token, ":") == 0 ||
                     std::strcmp(token, ";") == 0 || std::strcmp(token, ",") == 0);
}

// A bare token whose last character is a "}" that was meant to close a block.
bool hasGluedBrace(const char* token) {
    if (!token || isQuoted(token)) return false;
    const size_t n = std::strlen(token);
    // A lone "}" really closes the block, hence n > 1; "12}" is the case meant here.
    return n > 1 && token[n - 1] == '}';
}

}  // namespace

// Reports the held unknown key as a plain one, once it is clear that no block follows it.
// Suggestions come from settings and styles alike. Does nothing when no key is held.
void Linter::flushPendingKey() {
    if (!state_->pendingKey) return;
    // These names refer into the held pair, so the reset must stay after the report.
    const auto& [offset, key] = *state_->pendingKey;
    std::vector<std::string> keys = topLevelKeys();
    report(offset, Severity::warning,
           "unknown key " + shown(key.c_str()) + " is ignored" + suggestion(key, keys));
    state_->pendingKey.reset();
}

// Settles a held key first, then a block being skipped, and then handles the note itself.
// `suppressed` says that an earlier report already explained this token.
void Linter::onConfig(const ReadEvent& e, bool suppressed) {
    State& s = *state_;
    const bool unknownKey = e.note == ReadNote::configUnknownKey;
    // A misspelled style key shows as an unknown key followed by "{": hold each unknown key
    // back until the next token tells.
    if (unknownKey && s.pendingKey && std::strcmp(e.token, "{") != 0) {
        // The reader takes the value of an unknown key for another key. For "colr 5" it notes
        // "colr" and then "5": the first is reported now and the second is dropped.
        flushPendingKey();
        return;  // the value of the key just reported
    }
    if (unknownKey && s.pendingKey && std::strcmp(e.token, "{") == 0) {
        // Copied, unlike in flushPendingKey(), because the held key is cleared before the report
        // uses it.
        const auto [offset, key] = *s.pendingKey;
        s.pendingKey.reset();
        std::vector<std::string> keys;
        // Suggests style names only, as a block can belong to nothing but a style.
        for (int i = 0; i < STYLE_COUNT; ++i) keys.push_back(styleKey(static_cast<StyleId>(i)));
        report(offset, Severity::error,
               "unknown style " + shown(key.c_str()) +
                   " followed by a block: the block is read as top-level keys and changes "
                   "nothing" +
                   suggestion(key, keys));
        // The contents of the block now arrive as unknown top-level keys; they are passed over up
        // to the "}", since this one report covers them.
        s.skippingBlock = true;
        return;
    }
    // Some other note came after the held key, so it was no misspelled style; report it before
    // this note is handled.
    flushPendingKey();
    if (s.skippingBlock) {
        if (unknownKey) {
            if (std::strcmp(e.token, "}") == 0) s.skippingBlock = false;
            return;
        }
        // Some other note means the reader recognised something again, so it is handled normally
        // from here on.
        s.skippingBlock = false;
    }

    switch (e.note) {
        case ReadNote::configUnknownKey:
            // In "window_width = 800" the "=" became the value and "800" arrives here as a key;
            // the report about the "=" has already covered it.
            if (suppressed) return;
            if (std::strcmp(e.token, "}") == 0) {
                report(e.offset, Severity::warning,
                       "'}' outside a block is ignored (is a style key missing before its '{'?)");
                return;
            }
            // Not reported yet: a "{" as the next token would make this a misspelled style.
            s.pendingKey = std::make_pair(e.offset, std::string(e.token));
            return;
        case ReadNote::configValue:
        case ReadNote::blockValue: {
            // Kept for the notes that may follow about the same token, such as valueNotNumber,
            // whose message names this key.
            s.valueKey = e.key ? e.key : "";
            s.separatorValue = isSeparator(e.token);
            const bool top = e.note == ReadNote::configValue;
            if (top && isStyleKey(e.key)) {
                // Block notes do not go through this branch, so the style is remembered here for
                // their messages and offsets.
                s.style = e.key;
                s.gluedBrace = false;
                s.styleAt[styleIndex(e.key)] = e.offset;
            } else if (top) {
                // A key given twice keeps the offset of its last value, the one read last.
                s.settingAt[lowered(s.valueKey)] = e.offset;
            } else if (isStyleKey(s.style.c_str())) {
                s.placeAt[{styleIndex(s.style.c_str()), s.valueKey}] = e.offset;
            }
            if (s.separatorValue) {
                report(e.offset, Severity::error,
                       shown(e.token) + " between key and value: it is taken as the value of " +
                           shown(e.key) + ", and the token after it is read as a key");
                // The real value comes next as a key; this silences the message about it.
                s.suppressNext = true;
                return;
            }
            if (top && isStyleKey(e.key) && std::strcmp(e.token, "{") != 0) {
                report(e.offset, Severity::warning,
                       "style " + shown(e.key) + " opens its block with " + shown(e.token) +
                           " instead of '{'");
            }
            // Flags are checked for top-level settings alone. The leading quote is skipped before
            // comparing, because a quoted token keeps it, so "yes" in quotes counts as yes.
            const SettingKey* setting = top ? findSettingKey(e.key) : nullptr;
            if (setting && setting->flag && !namesEqual(skipLeadingQuote(e.token), "yes") &&
                !namesEqual(skipLeadingQuote(e.token), "no")) {
                report(e.offset, Severity::warning,
                       shown(e.key) + " reads " + shown(e.token) +
                           " as 'no': only 'yes' switches it on");
            }
            // With "x 10}" the reader stays in the block. Reported once per block, as later glued
            // braces follow from the same slip.
            if (!top && hasGluedBrace(e.token) && !s.gluedBrace) {
                report(e.offset, Severity::error,
                       "'}' glued to the value " + shown(e.token) + ": the block of style " +
                           shown(s.style.c_str()) +
                           " is not closed here, and what follows up to the next '}' is read "
                           "into it; put a blank before the '}'");
                // Until the block ends, this also silences unknown block keys and the missing "}"
                // at the end of the file, which are consequences of the glued brace.
                s.gluedBrace = true;
            }
            return;
        }
        case ReadNote::configStopped:
            // An empty token stands for the end of the file; otherwise the token was a "}" in the
            // place of a value.
            if (e.token[0] == 0)
                report(e.offset, Severity::warning,
                       "the file ends where the value of " + shown(e.key) + " should be");
            else
                report(e.offset, Severity::error,
                       "'}' read as the value of " + shown(e.key) +
                           " stops the reading: the rest of the file is ignored");
            return;
        case ReadNote::blockUnknownKey: {
            // Follows from something already reported: a skipped value, or a block left open by a
            // glued brace.
            if (suppressed || s.gluedBrace) return;
            const std::string key = e.token;
            std::string message = "unknown key " + shown(e.token) + " in the block of style " +
                                  shown(s.style.c_str()) + " is ignored";
            if (isQuoted(e.token)) {
                message += " (block keys are written without quotes)";
            } else if (isStyleKey(e.token) || findSettingKey(e.token) != nullptr) {
                message += " (is the '}' of the block missing?)";
            } else {
                message += suggestion(key, {blockKeyNames().begin(), blockKeyNames().end()});
            }
            report(e.offset, Severity::warning, message);
            s.suppressNext = true;  // its value is read as the next key
            return;
        }
        case ReadNote::blockEnd:
            // e.number tells how the block ended: at the end of the file, or at a token standing
            // where a value was due.
            if (e.number == kEndOfFile && !s.gluedBrace)
                report(e.offset, Severity::error,
                       "the file ends inside the block of style " + shown(s.style.c_str()) +
                           ": its '}' is missing");
            if (e.number == kAtValue)
                report(e.offset, Severity::warning,
                       e.token[0] == 0
                           ? "the file ends where the value of " + shown(e.key) + " should be"
                           : shown(e.key) +
                                 " has no value: the '}' is taken as its value "
                                 "and ends the block");
            // The next block starts afresh, with its own glued brace to be reported.
            s.gluedBrace = false;
            return;
        case ReadNote::styleTextIgnored:
            report(e.offset, Severity::warning,
                   "style " + shown(s.style.c_str()) +
                       " has no text: 'text' is ignored and its value is read as the next key");
            s.suppressNext = true;
            return;
        case ReadNote::valueNotNumber:
            // The separator has been reported as the value, so saying that "=" is not a number
            // would add nothing.
            if (s.separatorValue) return;
            report(e.offset, Severity::error,
                   shown(e.token) + " is not a number: " + shown(s.valueKey.c_str()) +
                       " keeps its value");
            return;
        case ReadNote::channelWrapped: {
            // Keeps the low eight bits, as the message promises: 300 is shown as stored 44, and -1
            // as 255.
            const int32_t stored = static_cast<uint8_t>(static_cast<uint32_t>(e.number));
            report(e.offset, Severity::warning,
                   "colour channel " + std::to_string(e.number) +
                       " is outside 0..255 and is stored as " + std::to_string(stored));
            return;
        }
        case ReadNote::unknownCalculator:
            // As for numbers, a separator taken as the value has been reported already.
            if (s.separatorValue) return;
            report(e.offset, Severity::error,
                   "unknown calculator " + shown(e.token) +
                       ": the setting is unchanged (varden, alt_varden, tessor or kolm)");
            return;
        default:
            return;
    }
}

void Linter::checkPlaces(size_t file) {
    const State& s = *state_;
    // 64-bit, so that sums such as x + width cannot overflow for extreme values in the file.
    const int64_t W = settings.window_width, H = settings.window_height;
    // Gives -1, the file as a whole, when the setting was not recorded for the current file.
    auto settingOffset = [&](const char* key) {
        auto at = s.settingAt.find(key);
        return at == s.settingAt.end() ? -1L : at->second;
    };
    const std::string canvas = std::to_string(W) + " x " + std::to_string(H);
    // Without a canvas, nearly everything would count as outside; one report takes the place of
    // all those checks. If both sides are unusable, it points at the width.
    if (W <= 0 || H <= 0) {
        reportIn(file, settingOffset(W <= 0 ? "window_width" : "window_height"), Severity::warning,
                 "the canvas of " + canvas + " has no room for anything");
        return;
    }
    // A style's problem is reported at the value in this file that placed it there, or at the
    // style, or at the file as a whole when the place comes from elsewhere.
    auto offset = [&](StyleId id, std::initializer_list<const char*> keys) {
        long latest = -1;  // of the values that play a part, the one read last
        for (const char* key : keys) {
            auto at = s.placeAt.find({id, key});
            if (at != s.placeAt.end()) latest = std::max(latest, at->second);
        }
        if (latest >= 0) return latest;
        auto at = s.styleAt.find(id);
        return at == s.styleAt.end() ? -1L : at->second;
    };
    auto name = [](StyleId id) { return shown(styleKey(id)); };
    auto span = [](int64_t from, int64_t to) {
        return std::to_string(from) + ".." + std::to_string(to);
    };
    checkLayoutPictures(file);
    GlyphMetrics font;
    // When the font cannot be measured, the checks that depend on text size are skipped, while
    // those on plain boxes still run.
    const bool measured = measureFont(font);
    auto lineOf = [&](const TextStyle& st) {
        // The scaled line height is cut to a whole number; the button boxes below are worked out
        // from it.
        return static_cast<int64_t>(truncateToInt32(font.line_height * st.primary.yscale));
    };

    for (int i = 0; i < STYLE_COUNT; ++i) {
        const StyleId id = static_cast<StyleId>(i);
        const TextStyle& st = styles[i];
        const TextPlace place = placeOf(id);
        const int64_t x = place.x, y = place.y, width = place.width, height = place.height;
        const bool screen = id == ScreenA || id == ScreenB;
        // The caption bar has rules of its own: the bar's height against the canvas, and its
        // message as a single unwrapped line.
        if (id == wincaption) {
            if (height > H)
                reportIn(file, offset(id, {"height"}), Severity::warning,
                         "the caption bar is " + std::to_string(height) +
                             " high, more than the canvas of " + canvas);
            if (!measured || st.text == nullptr) continue;
            float line = 0;
            for (const char* p = st.text; *p != 0; ++p) {
                const auto b = static_cast<unsigned char>(*p);
                // Adds up the advance of each byte, spacing included, scaled across. Bytes up to 8
                // add no width.
                if (b > 8) line += (font.glyph_width[b] + st.primary.lspace) * st.primary.xscale;
            }
            if (x + static_cast<int64_t>(line) > W)
                reportIn(file, offset(id, {"x", "xscale", "text"}), Severity::warning,
                         "the caption's message, on one line, runs to " +
                             std::to_string(x + static_cast<int64_t>(line)) +
                             ", past the right edge of the canvas of " + canvas);
            continue;
        }
        if (screen) {
            // A screen may touch the edge: with a canvas 800 wide, x 700 and width 100 fit, while
            // width 101 is reported.
            if (x < 0 || y < 0 || x + width > W || y + height > H)
                reportIn(file, offset(id, {"x", "y", "width", "height"}), Severity::warning,
                         "picture screen " + name(id) + " covers " + span(x, x + width) + " x " +
                             span(y, y + height) + ", outside the canvas of " + canvas);
            continue;
        }
        // Texts: their box across, and where they start down (the review's rows and the result's
        // and credits' lower texts are placed as they are shown).
        if (x != -1 && width != 0 && (x < 0 || x + width > W))
            reportIn(file, offset(id, {"x", "width"}), Severity::warning,
                     "the texts of style " + name(id) + " run across " + span(x, x + width) +
                         ", outside the canvas of " + canvas);
        // Without a fixed y there is nothing to compare downwards, so the remaining checks are
        // skipped.
        if (y == -1) continue;
        // Rows run from 0 to H - 1, so a start at H is already outside. The continue below keeps
        // the same misplaced y from being reported again by the later checks.
        if (y < 0 || y >= H) {
            reportIn(file, offset(id, {"y"}), Severity::warning,
                     "the texts of style " + name(id) + " start at " + std::to_string(y) +
                         ", outside the canvas of " + canvas);
            continue;
        }
        if (measured && id == txt_intro) {
            // Lays the text out in its actual box, because its height depends on how the lines
            // wrap.
            const int64_t bottom =
                y + layoutHeight(font, st.primary, st.text,
                                 {place.x, place.width, place.text_indent, place.wspace});
            if (bottom > H)
                reportIn(file, offset(id, {"y", "width", "xscale", "yscale", "text"}),
                         Severity::warning,
                         "the intro's text reaches down to " + std::to_string(bottom) +
                             ", below the canvas of " + canvas);
        }
        // The offset is looked up here because checkAnswers() has no access to this lookup; it
        // covers the values that decide how far down the answers reach.
        if (measured && id == txtb_vars)
            checkAnswers(file, font, offset(id, {"y", "tap_height", "xscale", "yscale"}));
        // Uses the style's own height, and just when it is positive; zero or less leaves the pages
        // unchecked.
        if (id == txt_aquestion && st.height > 0 && y + st.height > H)
            reportIn(file, offset(id, {"height", "y"}), Severity::warning,
                     "the review's pages reach down to " + std::to_string(y + st.height) +
                         ", below the canvas of " + canvas);
        const bool oneLine = id == txtb_start || id == txtb_restart || id == txtb_more ||
                             id == txtb_result || id == txtb_exit || id == txtb_copy ||
                             id == txtb_nocopy || id == txtb_vars;
        if (!oneLine || !measured) continue;
        // A button's box: one line, or the tap height with the line in its middle.
        const int64_t lineHeight = lineOf(st);
        // Line height 20 with tap height 44 gives extra 24, so for y 100 the box runs from 88 to
        // 132. For an odd extra the lower part gets the odd pixel, and the box still has the full
        // tap height.
        const int64_t extra = st.tap_height > lineHeight ? st.tap_height - lineHeight : 0;
        const int64_t top = y - extra / 2, bottom = y + lineHeight + (extra - extra / 2);
        if (top < 0 || bottom > H)
            reportIn(file, offset(id, {"y", "tap_height", "yscale"}), Severity::warning,
                     std::string(id == txtb_vars ? "the first answer" : "the button") +
                         " of style " + name(id) + " takes " + span(top, bottom) +
                         " down, outside the canvas of " + canvas);
    }
}

// Stacks the answers of each question as laid out in the current style and remembers the lowest
// end. One report on the worst question stands for the rest. The question table must be loaded;
// run() sees to that before any places are checked.
void Linter::checkAnswers(size_t file, const GlyphMetrics& font, long at) {
    const int64_t H = settings.window_height;
    const TextPlace place = placeOf(txtb_vars);
    const TextLook& look = style(txtb_vars).primary;
    int64_t lowest = 0;
    int32_t lowestRow = -1;
    for (int32_t r = 0; r < QuestionTable.rowsInUse(); ++r) {
        const QuestionRow& row = QuestionTable.rows[r];
        int64_t top = place.y;
        for (int32_t k = 0; k < row.answersInUse(); ++k) {
            const int32_t height =
                layoutHeight(font, look, row.answerText[k],
                             {place.x, place.width, place.text_indent, place.wspace});
            // An answer takes its text height or the tap height, whichever is larger. From y 100
            // with tap height 40, answers 30 and 50 high end at 190 plus one gap.
            top += std::max(height, place.tap_height) + kAnswerGap;
        }
        // The gap after the last answer is taken off, since nothing follows it. On a tie the
        // earlier question is kept.
        if (top - kAnswerGap > lowest) lowest = top - kAnswerGap, lowestRow = r;
    }
    // Rows count from 0, the message from 1. A lowestRow of -1 means that no question was measured
    // as reaching below 0.
    if (lowestRow >= 0 && lowest > H)
        reportIn(file, at, Severity::warning,
                 "the answers of question " + std::to_string(lowestRow + 1) + " reach down to " +
                     std::to_string(lowest) + ", below the canvas of " +
                     std::to_string(settings.window_width) + " x " + std::to_string(H));
}

}  // namespace cqtool
