/*
 * Builds command-line options shared by several subcommands. Each option that takes a value has a
 * check, whose message refuses bad text, and a way to store the accepted value. The count and word
 * builders do this in general form, and the seed and calculator options are made from them.
 * Results are written through references when the command line is parsed, after these functions
 * have returned, so the caller's variables must live until then.
 */
#include "tools/options.h"

#include <charconv>

namespace cqtool {
namespace {

// A check that runs on every value given (a value refused once is refused even when a later
// one would do); the message follows the option's name in the error.
CLI::Validator valueCheck(std::function<std::string(const std::string&)> problem) {
    // CLI11 takes an empty returned text as acceptance and anything else as the error. The value
    // reaches `problem` as const, so a check cannot alter it.
    return CLI::Validator([problem](std::string& value) { return problem(value); }, "", "");
}

}  // namespace

// from_chars must consume the whole text: "12x" stops at the x and is refused, as is a number
// beyond 64 bits. `out` may hold the leading digits after a refusal, so the result has to be
// tested before `out` is used.
bool parseCount(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(text.data(), last, out);
    return ec == std::errc{} && end == last;
}

CLI::Option* addCountOption(CLI::App& command, const std::string& name, uint64_t& out,
                            uint64_t least, const std::string& description) {
    const std::string wanted = least == 0 ? "0 or more" : "at least " + std::to_string(least);
    return command
        .add_option_function<std::string>(
            name, [&out](const std::string& value) { parseCount(value, out); }, description)
        ->type_name("N")
        ->check(valueCheck([least, wanted](const std::string& value) -> std::string {
            uint64_t n = 0;
            if (parseCount(value, n) && n >= least) return {};
            return "needs a whole number of " + wanted + ", got '" + value + "'";
        }));
}

// `accept` runs in the check and again when the value is stored, so calling it twice with the same
// word has to do no harm.
CLI::Option* addWordOption(CLI::App& command, const std::string& name,
                           std::function<bool(const std::string&)> accept, const std::string& words,
                           const std::string& description) {
    return command
        .add_option_function<std::string>(
            name, [accept](const std::string& value) { accept(value); }, description)
        ->type_name("WORD")
        ->check(valueCheck([accept, words](const std::string& value) -> std::string {
            if (accept(value)) return {};
            return "is " + words + ", got '" + value + "'";
        }));
}

CLI::Option* addCalculatorOption(CLI::App& command, std::optional<Calculator>& out) {
    return addWordOption(
               command, "--calculator",
               [&out](const std::string& word) {
                   const CalculatorWord* c = findCalculatorWord(word.c_str());
                   // An unknown word leaves `out` as it was, so an empty optional still means that
                   // no calculator was chosen.
                   if (c != nullptr) out = c->calculator;
                   return c != nullptr;
               },
               "varden, alt_varden, tessor or kolm",
               "read the questionnaire as this scoring variant would, with its database set "
               "(varden, alt_varden, tessor or kolm; default: the configuration's)")
        ->type_name("NAME");
}

CLI::Option* addVariantOption(CLI::App& command, std::string& out) {
    return command
        .add_option("--variant", out,
                    "read the ready configuration config/variants/NAME.txt over the "
                    "configuration, its scoring variant, set and statistics options included "
                    "(for instance kolm; --calculator, when also given, wins)")
        ->type_name("NAME")
        ->check(valueCheck([](const std::string& value) -> std::string {
            // The empty name needs its own test, because a search for forbidden characters finds
            // none in it. Dots and slashes are not in the list, so "kolm.txt" and "../kolm" are
            // refused.
            if (!value.empty() &&
                value.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                        "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
                    std::string::npos)
                return {};
            return "is the name of a file in config/variants/ without its .txt (letters, digits, "
                   "_ and -), got '" +
                   value + "'";
        }));
}

CLI::Option* addSeedOption(CLI::App& command, uint64_t& out) {
    // With a least value of 0, any number that fits 64 bits is a valid seed, 0 included.
    return addCountOption(command, "--seed", out, 0,
                          "seed of the random numbers: the same seed, the same answer sets");
}

CLI::Option* addJsonOption(CLI::App& command, bool& out) {
    return command.add_flag("--json", out, "print a JSON document instead of the text report");
}

}  // namespace cqtool
