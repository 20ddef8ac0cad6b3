// The subcommands of creaquiz-tool for questionnaire authors; each returns the exit code.
#pragma once

#include <optional>
#include <string>

#include "data/config.h"
#include "tools/tool_common.h"

namespace cqtool {

int runLint(const Context& ctx);
int runReach(const Context& ctx);
int runSimulate(const Context& ctx);

// Enters ctx.root and runs the start-up data sequence. With `calculator`, the questionnaire is
// read as if the configuration said "use_calculator <calculator>", which also picks that
// variant's database set.
bool loadQuestionnaire(const Context& ctx, std::optional<Calculator> calculator,
                       std::string& error);

}  // namespace cqtool
