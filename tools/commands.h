// The subcommands of creaquiz-tool, one file each (cmd_<name>.cpp): each declares its options
// and arguments on its CLI::App and returns what runs it. main's table lists them.
#pragma once

#include "tools/tool_common.h"

namespace cqtool {

Runner declareDump(CLI::App& command);
Runner declareScore(CLI::App& command);
Runner declarePlaces(CLI::App& command);
Runner declareLint(CLI::App& command);
Runner declareReach(CLI::App& command);
Runner declareSimulate(CLI::App& command);
Runner declareCards(CLI::App& command);
Runner declareEncode(CLI::App& command);
Runner declareSite(CLI::App& command);
Runner declareNew(CLI::App& command);

}  // namespace cqtool
