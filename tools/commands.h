// The subcommands of creaquiz-tool; each lives in its own file and declares its own options.
#pragma once

#include "tools/tool_common.h"

namespace cqtool {

Runner declareDump(CLI::App& command);
Runner declareScore(CLI::App& command);
Runner declarePlaces(CLI::App& command);
Runner declareCards(CLI::App& command);

}  // namespace cqtool
