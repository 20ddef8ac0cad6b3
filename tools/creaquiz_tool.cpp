// creaquiz-tool: command-line companion of the questionnaire. It runs the program's start-up
// data sequence under a chosen folder and prints what was loaded or scored as JSON.
#include <cstring>
#include <iostream>
#include <string>

#include "tools/authoring.h"
#include "tools/commands.h"

namespace {

struct Command {
    const char* name;
    const char* synopsis;
    int (*run)(const cqtool::Context&);
};

// New subcommands add one line here and a file of their own.
constexpr Command kCommands[] = {
    {"dump", "dump            all loaded tables as JSON", cqtool::runDump},
    {"score", "score POS...    answer every question row (0-based positions), print the result",
     cqtool::runScore},
    {"lint", "lint [--werror]  report what the readers cut, skip or ignore in the data files",
     cqtool::runLint},
    {"reach", "reach [--json]  which creatures some answers make best or second (and how)",
     cqtool::runReach},
    {"simulate", "simulate [--runs N] [--seed S] [--json]  verdicts of random answer sets",
     cqtool::runSimulate},
};

void printUsage(std::ostream& out) {
    out << "usage: creaquiz-tool [--root DIR] COMMAND [ARGS...]\n"
           "  --root DIR      folder to use as the program's working directory (default: .)\n"
           "commands:\n";
    for (const Command& c : kCommands) out << "  " << c.synopsis << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    cqtool::Context ctx;
    const Command* command = nullptr;
    bool rootGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage(std::cout);
            return cqtool::kExitOk;
        }
        if (arg == "--root" || arg.rfind("--root=", 0) == 0) {
            if (rootGiven) return cqtool::usageError("--root given more than once");
            if (arg == "--root") {
                if (i + 1 >= argc) return cqtool::usageError("--root needs a folder");
                ctx.root = argv[++i];
            } else {
                ctx.root = arg.substr(std::strlen("--root="));
            }
            if (ctx.root.empty()) return cqtool::usageError("--root needs a folder");
            rootGiven = true;
            continue;
        }
        // Options after the command are the command's own.
        if (command == nullptr && arg.rfind("--", 0) == 0)
            return cqtool::usageError("unknown option '" + arg + "'");
        if (command == nullptr) {
            for (const Command& c : kCommands)
                if (arg == c.name) command = &c;
            if (command == nullptr) return cqtool::usageError("unknown command '" + arg + "'");
            continue;
        }
        ctx.args.push_back(arg);
    }
    if (command == nullptr) {
        printUsage(std::cerr);
        return cqtool::kExitUsage;
    }
    return command->run(ctx);
}
