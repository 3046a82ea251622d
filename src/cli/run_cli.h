// The command line on the worker thread: parse, apply the compare option rule, execute, report.
#pragma once

#include <span>
#include <string>

#include "cli/command_outcome.h"

namespace tolvane::cli {

// `args` are the process arguments, the program path first. Prints reports and the "tolvane: " error
// line itself and gives the process exit status.
ExitStatus run_cli(std::span<const std::string> args);

}  // namespace tolvane::cli
