// The declaration of the command line: program, global options, subcommands and their arguments.
#pragma once

#include <span>
#include <string_view>

namespace tolvane::cli {

enum class ValueKind {
  Flag,    // no value; true when given
  Path,    // any bytes, but not empty
  Text,    // valid UTF-8, possibly empty
  Number,  // unsigned 32-bit decimal
  Word,    // one of the argument's value words, byte for byte
};

struct ValueWord {
  std::string_view word = {};
  std::string_view help = {};
};

// One option or positional argument. Its `id` names the record field that it fills.
struct ArgSpec {
  std::string_view id = {};
  std::string_view long_name = {};  // without "--"; empty for a positional argument
  std::string_view value_name = {};  // empty for a flag
  ValueKind kind = ValueKind::Text;
  bool repeatable = false;
  bool required = false;  // positional arguments only
  std::span<const ValueWord> words = {};
  std::string_view help = {};

  bool positional() const { return long_name.empty(); }
};

struct CommandSpec {
  std::string_view name = {};
  std::string_view help = {};
  bool hidden = false;  // left out of the help's command list, callable all the same
  std::span<const ArgSpec> args = {};
};

struct ProgramSpec {
  std::string_view name = {};
  std::string_view version;
  std::string_view about;
  std::span<const ArgSpec> global_args;  // accepted before and after the subcommand
  std::span<const CommandSpec> commands;
};

// The whole command line, in declaration (and help) order.
const ProgramSpec& cli_command();

// The `help` subcommand that the parser adds; it is not part of the declaration.
const CommandSpec& help_command();

}  // namespace tolvane::cli
