// creaquiz-tool: command-line companion of the questionnaire. It runs the program's start-up
// data sequence under a chosen folder and prints what was loaded or scored as JSON.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "base/paths.h"
#include "tools/commands.h"

namespace {

// One row ties a command's name and help texts to the function that sets it up. The members are
// plain pointers, so the whole table can be constexpr. For every row, main calls declare before
// parsing, whichever command was typed.
struct Command {
    // The word typed on the command line; messages about unknown arguments also begin with it.
    const char* name;
    const char* synopsis;     // its line in the tool's usage
    const char* description;  // the first line of its own --help
    // Adds the command's options to its CLI::App and hands back the runner, which main calls only
    // after a successful parse.
    cqtool::Declare declare;
};

// New subcommands add one line here and a file of their own.
constexpr Command kCommands[] = {
    {"dump", "dump            all loaded tables as JSON",
     "Print every table the readers loaded, as JSON.", cqtool::declareDump},
    {"score", "score POS...    answer every question row (0-based positions), print the result",
     "Answer every question row with the answer at the given position (from 0) and print the "
     "result as JSON.",
     cqtool::declareScore},
    {"places", "places          where the buttons, screens and each question's answers stand",
     "Print where the program shows its buttons, its picture screens and each question's "
     "answers, and the boxes a tap finds them in, laid out as the program lays them out "
     "(canvas units, JSON).",
     cqtool::declarePlaces},
    {"lint", "lint [--werror]  report what the readers cut, skip or ignore in the data files",
     "Report what the readers cut, skip or ignore in the data files, as file:line:column lines.",
     cqtool::declareLint},
    {"reach", "reach [--json]  which creatures some answers make best or second (and how)",
     "Tell for every creature whether some answers make it the best match and the second, with "
     "one such answer set.",
     cqtool::declareReach},
    {"simulate", "simulate [--runs N] [--seed S] [--json]  verdicts of random answer sets",
     "Answer the questionnaire at random and show how often each creature comes out best and "
     "second, and how the accuracy figure spreads.",
     cqtool::declareSimulate},
    {"cards", "cards --page FILE --site DIR [--public-url URL]  the page's preview cards",
     "Write a copy of the page with a preview card (Open Graph and Twitter tags) for every "
     "creature of every questionnaire set, under DIR/r/<set>/, and print the card pictures to "
     "make, one line each.",
     cqtool::declareCards},
    {"encode", "encode SRC DST  UTF-8 questionnaire files into the Windows-1251 the program reads",
     "Write the questionnaire files of SRC (a UTF-8 file, or a folder of them) as the "
     "Windows-1251 files the program reads into DST, each one-letter word bound to the next by "
     "a no-break space; name each character Windows-1251 cannot hold.",
     cqtool::declareEncode},
    {"site", "site [--public-url URL] [--force] [--no-cards] OUT  the questionnaire's web site",
     "Write the static web site of the questionnaire into OUT: the page with the program, a "
     "package of the shared files and one per set, a card page and picture per creature, the "
     "manifest and the service worker.",
     cqtool::declareSite},
    {"new", "new DIR         a small questionnaire to start from, in a new folder",
     "Write a small questionnaire to start from into the new folder DIR: three creatures, six "
     "questions, a configuration, a picture each and a README, its texts in UTF-8 under src/ "
     "and encoded beside it.",
     cqtool::declareNew},
};

// Takes the stream because help that was asked for goes to standard output, while a call without a
// command gets the same text on standard error.
void printUsage(std::ostream& out) {
    out << "usage: creaquiz-tool [--root DIR] [--layout FILE] COMMAND [ARGS...]\n"
           "  --root DIR      folder to use as the program's working directory (default: .)\n"
           "  --layout FILE   a layout read on top of the configuration, as the page held\n"
           "                  upright reads config/layouts/portrait.txt (a path below DIR)\n"
           "commands:\n";
    for (const Command& c : kCommands) out << "  " << c.synopsis << "\n";
    out << "Run 'creaquiz-tool COMMAND --help' for the options of a command.\n";
}

// The library's message, except for an option that may come once and came more often, and
// where the command line ends at an option that takes a value: those are said in plain words.
std::string describe(const CLI::App& tool, const CLI::ParseError& error,
                     const std::vector<std::string>& args) {
    // The two plain-worded cases below both reach here as ArgumentMismatch; any other parse error
    // keeps the library's text.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) == nullptr) return error.what();
    std::vector<const CLI::App*> scopes = {&tool};
    // Each chosen command goes in front of the tool, so its own options are looked at before
    // --root and --layout.
    for (const CLI::App* command : tool.get_subcommands()) scopes.insert(scopes.begin(), command);
    // A repeat is an error only under the Throw policy. Options that take the last value may have
    // a count above one without being the cause, so they are passed over.
    for (const CLI::App* scope : scopes)
        for (const CLI::Option* option : scope->get_options())
            if (option->count() > 1 &&
                option->get_multi_option_policy() == CLI::MultiOptionPolicy::Throw)
                return option->get_name() + " given more than once";
    // With no repeat found, a final argument that is itself an option expecting a value explains
    // the error: "creaquiz-tool --root" gives "--root needs a value". A type size of 0 marks a
    // flag, which needs none.
    if (!args.empty()) {
        const std::string& last = args.back();
        for (const CLI::App* scope : scopes) {
            const CLI::Option* option = scope->get_option_no_throw(last);
            if (option != nullptr && option->get_type_size() != 0) return last + " needs a value";
        }
    }
    return error.what();
}

}  // namespace

int main(int argc, char** argv) {
    // This comes before any option is declared or read, and is handed the same argc and argv that
    // are parsed later.
    prepareProgramStart(argc, argv);
    // The options below are bound to fields of ctx, so parsing writes straight into it, and the
    // chosen runner receives it filled.
    cqtool::Context ctx;
    CLI::App tool{"Command-line companion of the questionnaire.", "creaquiz-tool"};
    // The validator returns an empty string to accept a value and a message to refuse it, so an
    // empty --root is turned down during parsing, before any command runs.
    tool.add_option("--root", ctx.root,
                    "folder to use as the program's working directory (default: .)")
        ->type_name("DIR")
        ->check(CLI::Validator(
            [](std::string& folder) { return folder.empty() ? "needs a folder" : ""; }, "", ""));
    tool.add_option("--layout", ctx.layout,
                    "a layout read on top of the configuration, as the page held upright reads "
                    "config/layouts/portrait.txt (a path below --root)")
        ->type_name("FILE")
        ->check(CLI::Validator([](std::string& file) { return file.empty() ? "needs a file" : ""; },
                               "", ""));
    // --root may also follow the command; a subcommand's option given twice takes the later
    // value, --root given twice is an error.
    tool.fallthrough();
    // The position matters: --root and --layout, added above, keep the library's default Throw
    // policy, while subcommands created below inherit TakeLast for their options. Moving this line
    // up would let a second --root silently win.
    tool.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Whatever no command takes is reported below, naming the command it came with.
    tool.allow_extras();
    // Zero commands must pass here so that the code after parsing can print the usage itself. The
    // upper limit of one is why chosen.front() is enough later on.
    tool.require_subcommand(0, 1);

    // Pairs each command's CLI::App, owned by tool, with its runner; the chosen command is found
    // again at the end by comparing these pointers.
    std::vector<std::pair<const CLI::App*, cqtool::Runner>> runners;
    for (const Command& c : kCommands) {
        CLI::App* command = tool.add_subcommand(c.name, c.description);
        runners.emplace_back(command, c.declare(*command));
    }

    // The arguments without the program's name, kept for describe, which needs the last one. The
    // test on argc keeps the range valid when argc is 0.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    try {
        tool.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so its handler has to stand first or --help would
        // end as a usage error. Without a command, the tool's own usage replaces the library's
        // help; with one, that command's generated help is printed.
        if (tool.get_subcommands().empty())
            printUsage(std::cout);
        else
            std::cout << tool.get_subcommands().front()->help("creaquiz-tool");
        return cqtool::kExitOk;
    } catch (const CLI::ParseError& error) {
        return cqtool::usageError(describe(tool, error, args));
    }

    const std::vector<CLI::App*> chosen = tool.get_subcommands();
    // The true makes the search go down into the subcommands, so leftovers are found whether the
    // tool or the command collected them.
    const std::vector<std::string> extras = tool.remaining(true);
    // Only the first leftover is reported. With no command chosen, "--frob" is called an unknown
    // option and "frob" an unknown command.
    if (!extras.empty()) {
        const std::string& first = extras.front();
        if (!chosen.empty())
            return cqtool::usageError(chosen.front()->get_name() + ": unknown argument '" + first +
                                      "'");
        if (first.rfind("-", 0) == 0) return cqtool::usageError("unknown option '" + first + "'");
        return cqtool::usageError("unknown command '" + first + "'");
    }
    // Checked after the leftovers, so a mistyped command gets its own message instead of the
    // general usage.
    if (chosen.empty()) {
        printUsage(std::cerr);
        return cqtool::kExitUsage;
    }
    // The runner's return value becomes the exit status of the process.
    for (const auto& [command, run] : runners)
        if (command == chosen.front()) return run(ctx);
    return cqtool::kExitUsage;
}
