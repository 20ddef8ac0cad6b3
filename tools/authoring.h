// The subcommands of creaquiz-tool for questionnaire authors; each declares its own options.
#pragma once

#include <optional>
#include <string>

#include "data/config.h"
#include "tools/tool_common.h"

namespace cqtool {

Runner declareLint(CLI::App& command);
Runner declareReach(CLI::App& command);
Runner declareSimulate(CLI::App& command);

// Enters ctx.root and runs the start-up data sequence. With `calculator`, the questionnaire is
// read as if the configuration said "use_calculator <calculator>", which also picks that
// variant's database set.
bool loadQuestionnaire(const Context& ctx, std::optional<Calculator> calculator,
                       std::string& error);

}  // namespace cqtool
