// Parses the process arguments against the command-line declaration into a Cli, or a report to print.
//
// The parser is our own rather than a library: the grammar and its messages are fixed exactly (a hidden
// subcommand, value words each with a description, global options on both sides of the subcommand, and
// an argument conflict that the program raises afterwards in the context of one subcommand), and the
// command-line libraries packaged for Debian offer no such combination. One table (command_grammar.cc)
// drives parsing, help and error reports alike.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "cli/cli.h"
#include "cli/command_outcome.h"

namespace tolvane::cli {

// What the parser prints instead of handing back a Cli: help or version (standard output, status 0)
// or a usage error (standard error, status 2). The text ends with a newline.
struct ParserReport {
  enum class Stream { Stdout, Stderr };
  Stream stream = Stream::Stderr;
  std::string text;
  ExitStatus status = 2;
  bool operator==(const ParserReport&) const = default;
};

using ParseOutcome = std::variant<Cli, ParserReport>;

// `args` are the raw process arguments; the first is the program path and is not parsed.
ParseOutcome parse_command_line(std::span<const std::string> args);

// A usage error raised by the program after parsing, reported in the context of the named subcommand.
ParserReport conflict_report(std::string_view command_name, std::string_view message);

}  // namespace tolvane::cli
