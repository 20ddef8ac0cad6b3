// Shared pieces of creaquiz-tool: the command context, usage errors, loading the quiz data
// under the chosen root, and turning the program's Windows-1251 texts into JSON.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "data/config.h"
#include "pictures/glyphs.h"

namespace CLI {
class App;
}

namespace cqtool {

// Key order in the output follows the order of insertion, so documents read the same every run.
using Json = nlohmann::ordered_json;

constexpr int kExitOk = 0;
constexpr int kExitUsage = 2;

struct Context {
    std::string root;  // folder that plays the program's working directory; "" = here
    // A layout read on top of the configuration, as the page held upright reads
    // config/layouts/portrait.txt (a path below the root); "" = none.
    std::string layout;
};

// A subcommand, once its options and arguments are read: runs it and returns the exit code.
using Runner = std::function<int(const Context&)>;
// Declares a subcommand's options and arguments on `command`; the runner reads them.
using Declare = Runner (*)(CLI::App& command);

// Prints "creaquiz-tool: <message>" and a pointer to the usage on stderr; returns kExitUsage.
int usageError(const std::string& message);

// Enters ctx.root and runs the program's start-up data sequence there, then reads ctx.layout
// when one is given. On failure returns false with a message in `error`.
bool loadDataUnder(const Context& ctx, std::string& error);

// loadDataUnder, with the ready configuration config/variants/<variant>.txt read over the
// configuration first when `variant` is not empty (and the set it selects loaded); then, with
// `calculator`, the questionnaire read as if the configuration said "use_calculator
// <calculator>", which also picks that variant's database set (reach, score, simulate).
bool loadQuestionnaire(const Context& ctx, const std::string& variant,
                       std::optional<Calculator> calculator, std::string& error);

// After loadQuestionnaire: when `calculator` was asked for without `variant` and a ready
// configuration of that variant exists (config/variants/<word>.txt), a note for the author that
// the figures keep this configuration's other settings (its undefined_delta among them) and that
// --variant reads the ready one; "" otherwise.
std::string calculatorNote(std::optional<Calculator> calculator, const std::string& variant);

// The glyph atlas the program draws its letters with (intf_gfx\font.bmp), measured; false when
// it cannot be read or is not 256 x 256.
bool measureFont(GlyphMetrics& metrics);

// A Windows-1251 text as a JSON string (UTF-8), or null for a text that is not there.
Json textJson(const char* text);

// The name of creature c as UTF-8; "" for a creature without one.
std::string creatureName(int32_t c);

// A 32-bit float as the shortest decimal that reads back as the same float (1.2, not
// 1.2000000476837158).
Json floatJson(float value);

// Writes one JSON document to stdout.
void printJson(const Json& document);

// Parses a whole non-negative decimal number with nothing around it; false otherwise.
bool parsePosition(const std::string& text, int& out);

}  // namespace cqtool
