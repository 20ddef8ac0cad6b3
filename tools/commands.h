// The subcommands of creaquiz-tool; each lives in its own file and returns the exit code.
#pragma once

#include "tools/tool_common.h"

namespace cqtool {

int runDump(const Context& ctx);
int runScore(const Context& ctx);

}  // namespace cqtool
