// The texts that the command-line parser prints: help screens, the version, usage lines and usage errors.
#pragma once

#include <string>
#include <string_view>

#include "cli/command_grammar.h"

namespace tolvane::cli {

// `command` is null for the top-level command.
std::string help_text(const CommandSpec* command);
std::string version_text();
// "tolvane generate [OPTIONS] [GENERATOR]".
std::string usage_line(const CommandSpec* command);
// How an argument is named in reports: "--spec <SPEC>", "--force", "[GENERATOR]", "<FILE>", "[PATHS]...".
std::string arg_display(const ArgSpec& arg);

// A usage error in the context of `command`: the message, an optional tip, the usage line and a pointer
// to --help. Ends with a newline.
std::string usage_error_text(const CommandSpec* command, std::string_view message, std::string_view tip = {});

}  // namespace tolvane::cli
