/*
 * Loads the quiz data into the program's global state and turns its texts and numbers into output.
 * Both loaders go through loadWithVariant(), which enters the root before anything is read.
 * calculatorNote() reads the settings in force, so it belongs after a load. A loader that fails
 * returns false with a message and does not undo what was already read.
 */
#include "tools/tool_common.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "base/cp1251.h"
#include "base/paths.h"
#include "data/config.h"
#include "data/creatures.h"
#include "quiz/startup.h"

namespace cqtool {

int usageError(const std::string& message) {
    std::cerr << "creaquiz-tool: " << message << "\n"
              << "Run 'creaquiz-tool --help' for usage.\n";
    return kExitUsage;
}

namespace {

// The start-up data sequence under ctx.root, with the ready configuration `variant` read over
// the configuration when one is named, then ctx.layout.
bool loadWithVariant(const Context& ctx, const std::string& variant, std::string& error) {
    // Without a root the working directory stays as it is and the load goes on.
    if (const int why = ctx.root.empty() ? 0 : enterFolder(ctx.root); why != 0) {
        error = "cannot enter --root folder '" + ctx.root + "': " + std::strerror(why);
        return false;
    }
    loadQuizData();
    if (!variant.empty()) {
        const std::string path = "config\\variants\\" + variant + ".txt";
        // Checked ahead of readConfig(), which reports nothing back here.
        if (const int why = fileReadError(path.c_str()); why != 0) {
            error = "cannot read --variant '" + variant + "' (config/variants/" + variant +
                    ".txt): " + std::strerror(why);
            return false;
        }
        readConfig(path.c_str());
        // The variant may select another database set than the configuration did, so the selected
        // one is loaded again.
        loadDatabaseSet(selectedDatabaseSet());
    }
    if (!ctx.layout.empty()) {
        if (const int why = fileReadError(ctx.layout.c_str()); why != 0) {
            error = "cannot read --layout '" + ctx.layout + "': " + std::strerror(why);
            return false;
        }
        // Read last, so that the layout lies over both the configuration and the variant.
        readLayout(ctx.layout.c_str());
    }
    return true;
}

}  // namespace

bool loadDataUnder(const Context& ctx, std::string& error) {
    return loadWithVariant(ctx, "", error);
}

bool loadQuestionnaire(const Context& ctx, const std::string& variant,
                       std::optional<Calculator> calculator, std::string& error) {
    if (!loadWithVariant(ctx, variant, error)) return false;
    if (!calculator) return true;
    const int32_t set = calculatorWordOf(*calculator).database_set;
    settings.calculator = *calculator;
    // The calculator setting has changed by now in either case; only the data can be kept when the
    // set is the same.
    if (set == settings.database_set) return true;
    // Another set: read as the program would read it with that setting.
    settings.database_set = set;
    loadDatabaseSet(set);
    return true;
}

std::string calculatorNote(std::optional<Calculator> calculator, const std::string& variant) {
    if (!calculator || !variant.empty()) return "";
    const std::string word = calculatorWordOf(*calculator).word;
    const std::string path = "config\\variants\\" + word + ".txt";
    if (fileReadError(path.c_str()) != 0) return "";
    return "note: --calculator " + word + " keeps this configuration's other settings " +
           "(undefined_delta " + std::to_string(settings.undefined_delta) + "); --variant " + word +
           " reads the ready configuration config/variants/" + word + ".txt";
}

// metrics is written only on success, so a caller's earlier values survive a failure.
bool measureFont(GlyphMetrics& metrics) {
    PictureDecoder decoder;
    WorkBitmap atlas;
    std::string error;
    if (!decoder.decodeBmp("intf_gfx\\font.bmp", atlas, error)) return false;
    if (atlas.width != kGlyphAtlasSide || atlas.height != kGlyphAtlasSide) return false;
    std::vector<uint8_t> coverage(static_cast<size_t>(kGlyphAtlasSide) * kGlyphAtlasSide);
    for (size_t i = 0; i < coverage.size(); ++i) coverage[i] = glyphCoverage(atlas, i);
    metrics = measureGlyphs(coverage);
    return true;
}

Json textJson(const char* text) {
    if (text == nullptr) return nullptr;
    return cq::cp1251ToUtf8(text);
}

std::string creatureName(int32_t c) {
    const char* name = creatures[c].name.get();
    return cq::cp1251ToUtf8(name ? name : "");
}

// to_chars writes the shortest decimal for the float and strtod reads that as a double, so 0.1f is
// printed as 0.1. A plain cast would print 0.10000000149011612.
Json floatJson(float value) {
    char buffer[64];
    // One byte is held back for the terminating zero, which to_chars does not write and strtod
    // needs.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (ec != std::errc{}) return static_cast<double>(value);
    *end = 0;
    return std::strtod(buffer, nullptr);
}

void printJson(const Json& document) {
    std::cout << document.dump(2) << "\n";
}

// from_chars takes no leading blank or plus sign and fails on overflow, and the end test refuses
// "12a". The test of the first character is there for "-0", which would otherwise pass as 0. out
// may be changed even when the result is false: "12a" leaves 12 in it.
bool parsePosition(const std::string& text, int& out) {
    if (text.empty()) return false;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc{} && end == last && out >= 0 && text[0] != '-';
}

}  // namespace cqtool
