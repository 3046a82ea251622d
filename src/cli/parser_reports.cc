// The texts that the command-line parser prints: help screens, the version, usage lines and usage errors.
#include "cli/parser_reports.h"

#include <algorithm>
#include <vector>

#include "platform/utf8.h"

namespace tolvane::cli {

namespace {

constexpr std::string_view kEntryIndent = "  ";
constexpr std::string_view kHelpIndent = "          ";
// Help lines are wrapped at this many columns, as long as a word fits.
constexpr std::size_t kWidth = 100;

std::size_t columns(std::string_view text) { return platform::decode_utf8(text).size(); }

// Appends `text` wrapped at spaces so that its lines end by kWidth where the words allow; `column` is where
// the text starts, and continuation lines are indented by `indent` spaces.
void append_wrapped(std::string& out, std::string_view text, std::size_t column, std::size_t indent) {
  bool first = true;
  std::size_t line_start = column;
  while (!text.empty()) {
    std::size_t space = text.find(' ');
    std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
    std::size_t width = columns(word);
    if (!first && column > line_start && column + 1 + width > kWidth) {
      out += '\n';
      out.append(indent, ' ');
      column = line_start = indent;
    } else if (!first) {
      out += ' ';
      ++column;
    }
    out += word;
    column += width;
    first = false;
  }
}

// One "Options:" or "Arguments:" entry: its heading line, its help text and, for value words, the list
// of accepted words with their descriptions.
void append_entry(std::string& out, std::string_view heading, std::string_view help,
                  std::span<const ValueWord> words = {}) {
  out += heading;
  out += '\n';
  out += kHelpIndent;
  append_wrapped(out, help, kHelpIndent.size(), kHelpIndent.size());
  out += '\n';
  if (!words.empty()) {
    std::size_t width = 0;
    for (const ValueWord& w : words) width = std::max(width, w.word.size());
    out += '\n';
    out += kHelpIndent;
    out += "Possible values:\n";
    for (const ValueWord& w : words) {
      std::string prefix = "- " + std::string(w.word) + ":";
      prefix.append(width - w.word.size() + 1, ' ');
      out += kHelpIndent;
      out += prefix;
      std::size_t column = kHelpIndent.size() + prefix.size();
      append_wrapped(out, w.help, column, column);
      out += '\n';
    }
  }
}

std::string option_heading(const ArgSpec& arg) {
  return std::string(kEntryIndent) + "    " + arg_display(arg);
}

std::string options_section(const CommandSpec* command) {
  std::string out;
  std::vector<std::string> entries;
  auto add = [&](const ArgSpec& arg) {
    std::string entry;
    append_entry(entry, option_heading(arg), arg.help, arg.words);
    entries.push_back(std::move(entry));
  };
  if (command != nullptr) {
    for (const ArgSpec& arg : command->args) {
      if (!arg.positional()) add(arg);
    }
  }
  for (const ArgSpec& arg : cli_command().global_args) add(arg);
  {
    std::string entry;
    append_entry(entry, "  -h, --help", "Print help");
    entries.push_back(std::move(entry));
  }
  if (command == nullptr) {
    std::string entry;
    append_entry(entry, "  -V, --version", "Print version");
    entries.push_back(std::move(entry));
  }
  out += "Options:\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += '\n';
    out += entries[i];
  }
  return out;
}

// Empty when the command takes no positional arguments.
std::string arguments_section(const CommandSpec& command) {
  std::string out;
  bool first = true;
  for (const ArgSpec& arg : command.args) {
    if (!arg.positional()) continue;
    out += first ? "Arguments:\n" : "\n";
    first = false;
    append_entry(out, std::string(kEntryIndent) + arg_display(arg), arg.help, arg.words);
  }
  return out;
}

std::string commands_section() {
  std::string out;
  std::vector<const CommandSpec*> listed;
  for (const CommandSpec& command : cli_command().commands) {
    if (!command.hidden) listed.push_back(&command);
  }
  listed.push_back(&help_command());
  std::size_t width = 0;
  for (const CommandSpec* command : listed) width = std::max(width, command->name.size());
  out += "Commands:\n";
  for (const CommandSpec* command : listed) {
    out += kEntryIndent;
    out += command->name;
    out.append(width - command->name.size() + 2, ' ');
    std::size_t column = kEntryIndent.size() + width + 2;
    append_wrapped(out, command->help, column, column);
    out += '\n';
  }
  return out;
}

}  // namespace

std::string arg_display(const ArgSpec& arg) {
  std::string text;
  if (arg.positional()) {
    text += arg.required ? '<' : '[';
    text += arg.value_name;
    text += arg.required ? '>' : ']';
    if (arg.repeatable) text += "...";
    return text;
  }
  text += "--";
  text += arg.long_name;
  if (arg.kind != ValueKind::Flag) {
    text += " <";
    text += arg.value_name;
    text += '>';
  }
  return text;
}

std::string usage_line(const CommandSpec* command) {
  const ProgramSpec& program = cli_command();
  std::string usage(program.name);
  if (command == nullptr) return usage + " [OPTIONS] [COMMAND]";
  usage += ' ';
  usage += command->name;
  // The help command takes no options of its own; every other command takes at least the global ones.
  if (command != &help_command()) usage += " [OPTIONS]";
  for (const ArgSpec& arg : command->args) {
    if (arg.positional()) {
      usage += ' ';
      usage += arg_display(arg);
    }
  }
  return usage;
}

std::string help_text(const CommandSpec* command) {
  std::vector<std::string> sections;
  std::string about;
  append_wrapped(about, command == nullptr ? cli_command().about : command->help, 0, 0);
  sections.push_back(about + "\n");
  sections.push_back("Usage: " + usage_line(command) + "\n");
  if (command == nullptr) {
    sections.push_back(commands_section());
  } else if (std::string arguments = arguments_section(*command); !arguments.empty()) {
    sections.push_back(std::move(arguments));
  }
  // The help command takes no options of its own.
  if (command != &help_command()) sections.push_back(options_section(command));
  std::string out;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (i > 0) out += '\n';
    out += sections[i];
  }
  return out;
}

std::string version_text() {
  const ProgramSpec& program = cli_command();
  return std::string(program.name) + " " + std::string(program.version) + "\n";
}

std::string usage_error_text(const CommandSpec* command, std::string_view message, std::string_view tip) {
  std::string out = "error: ";
  out += message;
  out += '\n';
  if (!tip.empty()) {
    out += "\n  tip: ";
    out += tip;
    out += '\n';
  }
  out += "\nUsage: ";
  out += usage_line(command);
  out += "\n\nFor more information, try '--help'.\n";
  return out;
}

}  // namespace tolvane::cli
