// `lint`: the checker of tools/lint.h run over the root, its diagnostics as file:line:column
// lines on standard output and a count on standard error.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>

#include "base/paths.h"
#include "tools/commands.h"
#include "tools/lint.h"

namespace cqtool {
namespace {

int runLint(const Context& ctx, bool werror) {
    // An empty root skips the step and keeps the current folder. Otherwise a nonzero result is an
    // errno value, which strerror turns into words.
    if (const int why = ctx.root.empty() ? 0 : enterFolder(ctx.root); why != 0)
        return usageError("cannot enter --root folder '" + ctx.root + "': " + std::strerror(why));
    // Checked before the linter starts, so an unreadable layout ends as a usage error and prints
    // no diagnostics or count.
    if (!ctx.layout.empty() && fileReadError(ctx.layout.c_str()) != 0)
        return usageError("cannot read --layout '" + ctx.layout + "'");
    Linter linter;
    linter.run(ctx.layout);

    int errors = 0, warnings = 0;
    for (const Diagnostic& d : linter.diagnostics()) {
        std::cout << linter.format(d, ctx.root) << "\n";
        (d.severity == Severity::error ? errors : warnings) += 1;
    }
    // Flushed before the count goes to standard error, so the diagnostics come first when both
    // streams share a terminal.
    std::cout.flush();
    size_t read = 0;
    // Files listed as missing stay out of the total.
    for (const LintedFile& f : linter.files()) read += f.missing ? 0 : 1;
    std::cerr << "lint: " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
              << (warnings == 1 ? " warning" : " warnings") << " in " << read
              << (read == 1 ? " file" : " files") << "\n";
    // Three warnings and no error give kExitOk, but 1 with --werror.
    return errors > 0 || (werror && warnings > 0) ? 1 : kExitOk;
}

}  // namespace

Runner declareLint(CLI::App& command) {
    // Parsing fills the flag after this function returns, so the runner shares its ownership.
    auto werror = std::make_shared<bool>(false);
    command.add_flag("--werror", *werror, "exit with 1 on a warning too, not only on an error");
    return [werror](const Context& ctx) { return runLint(ctx, *werror); };
}

}  // namespace cqtool
