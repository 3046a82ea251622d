// The command line on the worker thread: parse, apply the compare option rule, execute, report.
#include "cli/run_cli.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "base/io_error.h"
#include "cli/command_line_parser.h"
#include "cli/execute.h"
#include "platform/debug_quote.h"

namespace tolvane::cli {

namespace {

constexpr std::string_view kCompareConfigConflict =
    "`compare` finds its configs from its PATHS; pass a config file as a PATH instead of --config/--no-config";

void write_text(std::FILE* stream, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

void print_error_line(std::string_view text) {
  // What the command already printed (the `config` listing's first line) comes before its error line, also
  // when both streams go to one file or pipe.
  std::fflush(stdout);
  write_text(stderr, "tolvane: ");
  // Messages quote document, configuration and environment texts; none may act on the terminal. A message
  // may span lines (a configuration error's excerpt, a line feed taken from the document), which stay lines.
  write_text(stderr, platform::escape_controls_keeping_lines(text));
  write_text(stderr, "\n");
  std::fflush(stderr);
}

// Output that could not be written must not end as a success: with SIGPIPE ignored, a closed pipe shows
// up here as a failed write.
ExitStatus finish(ExitStatus status) {
  errno = 0;
  bool flushed = std::fflush(stdout) == 0;
  int code = errno;
  if (flushed && !std::ferror(stdout)) return status;
  std::string message = "could not write to standard output";
  if (code != 0) message += ": " + base::IoError::from_errno(code).display();
  print_error_line(message);
  return status == 0 ? ExitStatus{1} : status;
}

}  // namespace

ExitStatus run_cli(std::span<const std::string> args) {
  ParseOutcome parsed = parse_command_line(args);
  if (const ParserReport* report = std::get_if<ParserReport>(&parsed)) {
    write_text(report->stream == ParserReport::Stream::Stdout ? stdout : stderr, report->text);
    return finish(report->status);
  }
  const Cli& cli = std::get<Cli>(parsed);
  if (cli.command && std::holds_alternative<CompareCmd>(*cli.command) && (!cli.config.empty() || cli.no_config)) {
    write_text(stderr, conflict_report("compare", kCompareConfigConflict).text);
    return finish(2);
  }
  CommandOutcome outcome = execute(cli);
  if (outcome.is_failure()) {
    // The command's error is the one line reported, even when its earlier output could not be written.
    print_error_line(outcome.error_text());
    return 1;
  }
  return finish(outcome.status());
}

}  // namespace tolvane::cli
