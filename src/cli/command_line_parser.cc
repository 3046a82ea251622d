// Parses the process arguments against the command-line declaration into a Cli, or a report to print.
#include "cli/command_line_parser.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "cli/arg_matches.h"
#include "cli/command_grammar.h"
#include "cli/parser_reports.h"
#include "platform/invariant.h"
#include "platform/utf8.h"
#include "settings/generator_settings.h"

namespace tolvane::cli {

namespace {

// The option of one per-generation setting, whose id is the setting's key, as the settings layer holds it:
// a flag only when given, the audience list only when not empty.
template <class T>
void read_setting_option(const ArgMatches& m, std::string_view id, std::optional<T>& out) {
  // The field's type picks the reader at compile time, so a setting of an already handled type
  // needs no change here, only an ArgSpec whose id is its key.
  if constexpr (std::is_same_v<T, settings::Path>) {
    out = m.path(id);
  } else if constexpr (std::is_same_v<T, settings::Text>) {
    out = m.text(id);
  } else if constexpr (std::is_same_v<T, settings::TextList>) {
    // An absent option must leave the list unset, because texts gives an empty list for it and not
    // a missing one.
    if (std::vector<std::string> texts = m.texts(id); !texts.empty()) out = std::move(texts);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (m.flag(id)) out = true;
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    out = m.number(id);
  } else if constexpr (std::is_enum_v<T>) {
    out = m.word<T>(id);
  } else {
    // ReferenceSettings is the one type let through without a reader, and its field stays
    // untouched; any other new type stops the build.
    static_assert(std::is_same_v<T, settings::ReferenceSettings>, "a setting kind without an option reader");
  }
}

// Jaro similarity of two texts, over code points; suggestions need more than 0.7.
double jaro_similarity(std::string_view a_text, std::string_view b_text) {
  // Typed tokens can hold any bytes, so they pass through utf8_lossy before being decoded.
  std::u32string a = platform::decode_utf8(platform::utf8_lossy(a_text));
  std::u32string b = platform::decode_utf8(platform::utf8_lossy(b_text));
  if (a.empty() && b.empty()) return 1.0;
  if (a.empty() || b.empty()) return 0.0;
  // Characters match only within this distance: lengths 5 and 4 give 5 / 2 - 1 = 1. The test for 0
  // keeps two single characters from wrapping the unsigned value.
  std::size_t window = std::max(a.size(), b.size()) / 2;
  window = window > 0 ? window - 1 : 0;
  std::vector<bool> a_matched(a.size()), b_matched(b.size());
  std::size_t matches = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::size_t lo = i > window ? i - window : 0;
    std::size_t hi = std::min(b.size(), i + window + 1);
    for (std::size_t j = lo; j < hi; ++j) {
      // Each character of b can be claimed once, so a repeated letter in a does not count twice
      // against a single one in b.
      if (!b_matched[j] && a[i] == b[j]) {
        a_matched[i] = b_matched[j] = true;
        ++matches;
        break;
      }
    }
  }
  if (matches == 0) return 0.0;
  std::size_t transpositions = 0;
  // Walks the matched characters of both texts in step; both sides have the same number of them,
  // so j cannot run past the end. "ofrce" against "force" differs at two places, which counts as
  // one transposition.
  for (std::size_t i = 0, j = 0; i < a.size(); ++i) {
    if (!a_matched[i]) continue;
    while (!b_matched[j]) ++j;
    if (a[i] != b[j]) ++transpositions;
    ++j;
  }
  // For "jsn" against "json", three characters match in order, giving (3/3 + 3/4 + 3/3) / 3, about
  // 0.92. The early return above keeps m from being 0 here.
  double m = static_cast<double>(matches);
  return (m / static_cast<double>(a.size()) + m / static_cast<double>(b.size()) +
          (m - static_cast<double>(transpositions) / 2.0) / m) /
         3.0;
}

// The candidate most similar to `typed`, when one is similar enough to suggest.
std::optional<std::string_view> closest(std::string_view typed, const std::vector<std::string_view>& candidates) {
  std::optional<std::string_view> best;
  // The comparison is strict: a score of exactly 0.7 suggests nothing, and of equal scores the
  // earlier candidate wins.
  double best_score = 0.7;
  for (std::string_view candidate : candidates) {
    double score = jaro_similarity(typed, candidate);
    if (score > best_score) {
      best_score = score;
      best = candidate;
    }
  }
  return best;
}

// Makes a raw token printable, since messages quote it before or without a check that it is UTF-8.
std::string shown(std::string_view token) { return platform::utf8_lossy(token); }

// Reads the tokens once, left to right. run sorts them into options, the subcommand and
// positionals; take_long and take_positional find the ArgSpec, and store validates the value and
// files it in global_ or local_. The first report ends the parse, so a later mistake is not seen.
// Once a scan ends without one, fill turns the collected matches into a Cli. An object serves a
// single run, as its state is not reset.
class Parser {
 public:
  explicit Parser(std::span<const std::string> args) : args_(args) {}

  ParseOutcome run();

 private:
  // The usage shown follows command_ at the moment of the call, so command_ must be set before an
  // error that belongs to a subcommand.
  ParserReport error(std::string_view message, std::string_view tip = {}) const {
    return ParserReport{ParserReport::Stream::Stderr, usage_error_text(command_, message, tip), 2};
  }
  ParserReport help() const { return ParserReport{ParserReport::Stream::Stdout, help_text(command_), 0}; }

  const ArgSpec* find_long(std::string_view name) const;
  // Takes the index by reference because the value may be the next token, which run must then
  // skip.
  std::optional<ParserReport> take_long(std::size_t& i);
  std::optional<ParserReport> take_positional(const std::string& token);
  std::optional<ParserReport> store(const ArgSpec& arg, std::string value);
  ParseOutcome help_subcommand(std::size_t first);
  ParserReport unexpected_argument(const std::string& token) const;
  Cli fill() const;

  // Global options are kept apart from the subcommand's own, wherever they stand.
  ArgMatches& matches_for(const ArgSpec& arg) {
    // Compares addresses, not ids, so a subcommand argument may reuse a global id without landing
    // in the wrong store.
    for (const ArgSpec& global : cli_command().global_args) {
      if (&global == &arg) return global_;
    }
    return local_;
  }

  // Only a view: the caller's strings must live until run returns.
  std::span<const std::string> args_;
  const CommandSpec* command_ = nullptr;  // null until a subcommand is named
  // Counts positionals only, so options declared between them do not shift it.
  std::size_t next_positional_ = 0;
  ArgMatches global_;
  ArgMatches local_;
};

ParseOutcome Parser::run() {
  bool only_positionals = false;
  // Index 0 holds the program name. With nothing after it, the loop is skipped and the result is a
  // default Cli without a command.
  for (std::size_t i = 1; i < args_.size(); ++i) {
    const std::string& token = args_[i];
    if (!only_positionals && token == "--") {
      // Only the first "--" is dropped; a second one is treated as a positional.
      only_positionals = true;
    } else if (!only_positionals && token.starts_with("--")) {
      // Help wins as soon as it is reached, so missing required arguments do not matter, but an
      // error in an earlier token is reported instead.
      if (token == "--help") return help();
      // After a subcommand this falls through to take_long, which refuses it as an unknown option.
      if (token == "--version" && command_ == nullptr) {
        return ParserReport{ParserReport::Stream::Stdout, version_text(), 0};
      }
      if (std::optional<ParserReport> report = take_long(i)) return *report;
    } else if (!only_positionals && token.size() > 1 && token[0] == '-') {
      if (token == "-h") return help();
      if (token == "-V" && command_ == nullptr) return ParserReport{ParserReport::Stream::Stdout, version_text(), 0};
      return unexpected_argument(token);
    } else if (command_ == nullptr) {
      // After "--" a token can no longer name a subcommand, so "-- generate" is refused.
      if (only_positionals) return error("unexpected argument '" + shown(token) + "' found");
      if (token == help_command().name) return help_subcommand(i + 1);
      auto commands = cli_command().commands;
      auto it = std::find_if(commands.begin(), commands.end(), [&](const CommandSpec& c) { return c.name == token; });
      if (it == commands.end()) {
        std::vector<std::string_view> names;
        for (const CommandSpec& c : commands) {
          if (!c.hidden) names.push_back(c.name);
        }
        names.push_back(help_command().name);
        std::string tip;
        if (auto similar = closest(token, names)) tip = "a similar subcommand exists: '" + std::string(*similar) + "'";
        return error("unrecognized subcommand '" + shown(token) + "'", tip);
      }
      // From here on the subcommand's own options are recognised; before it, only global ones are.
      command_ = &*it;
    } else if (std::optional<ParserReport> report = take_positional(token)) {
      return *report;
    }
  }
  if (command_ != nullptr) {
    for (const ArgSpec& arg : command_->args) {
      // Checked after the scan because options and positionals may come in any order.
      if (arg.positional() && arg.required && local_.occurrences(arg.id) == 0) {
        return error("the following required arguments were not provided:\n  " + arg_display(arg));
      }
    }
  }
  return fill();
}

const ArgSpec* Parser::find_long(std::string_view name) const {
  if (command_ != nullptr) {
    for (const ArgSpec& arg : command_->args) {
      // Positionals have an empty long name, which a token such as "--=x" would otherwise match.
      if (!arg.positional() && arg.long_name == name) return &arg;
    }
  }
  for (const ArgSpec& arg : cli_command().global_args) {
    if (arg.long_name == name) return &arg;
  }
  return nullptr;
}

ParserReport Parser::unexpected_argument(const std::string& token) const {
  std::string tip;
  // Only tokens with two dashes are compared with known names; if none is close, the tip on
  // passing the token after "--" is used. A surplus positional without a dash gets no tip.
  if (token.starts_with("--")) {
    std::vector<std::string_view> names;
    if (command_ != nullptr) {
      for (const ArgSpec& arg : command_->args) {
        if (!arg.positional()) names.push_back(arg.long_name);
      }
    }
    for (const ArgSpec& arg : cli_command().global_args) names.push_back(arg.long_name);
    names.push_back("help");
    if (command_ == nullptr) names.push_back("version");
    std::string_view typed = std::string_view(token).substr(2);
    // Drops an attached value before comparing, so "--confg=a.yml" is compared as "confg".
    typed = typed.substr(0, typed.find('='));
    if (auto similar = closest(typed, names)) tip = "a similar argument exists: '--" + std::string(*similar) + "'";
  }
  if (tip.empty() && token.starts_with("-")) {
    tip = "to pass '" + shown(token) + "' as a value, use '-- " + shown(token) + "'";
  }
  return error("unexpected argument '" + shown(token) + "' found", tip);
}

std::optional<ParserReport> Parser::take_long(std::size_t& i) {
  const std::string& token = args_[i];
  std::string_view body = std::string_view(token).substr(2);
  std::size_t equals = body.find('=');
  std::string_view name = body.substr(0, equals);
  const ArgSpec* arg = find_long(name);
  if (arg == nullptr) return unexpected_argument(token);
  std::optional<std::string> value;
  // Splits at the first "=" only: "--config=a=b" gives the value "a=b". "--config=" gives an empty
  // value, not a missing one, and store decides whether that is allowed.
  if (equals != std::string_view::npos) value = std::string(body.substr(equals + 1));

  ArgMatches& matches = matches_for(*arg);
  // This also refuses a repeated flag, and runs before the next token is looked at.
  if (!arg->repeatable && matches.occurrences(arg->id) > 0) {
    return error("the argument '" + arg_display(*arg) + "' cannot be used multiple times");
  }
  if (arg->kind == ValueKind::Flag) {
    if (value) {
      return error("unexpected value '" + shown(*value) + "' for '" + arg_display(*arg) +
                   "' found; no more were expected");
    }
    matches.add(*arg, {});
    return std::nullopt;
  }
  if (!value && i + 1 < args_.size()) {
    // A following token that looks like an option is not taken as the value; "-" alone is a value, and
    // so is a negative number for a number option, which is then refused for its range.
    const std::string& next = args_[i + 1];
    // So "--default-max-retries -1" takes "-1" as its value and reports the range, while "-x"
    // leaves the option without a value.
    bool negative_number = arg->kind == ValueKind::Number && next.size() > 1 &&
                           std::all_of(next.begin() + 1, next.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (next == "-" || !next.starts_with("-") || negative_number) {
      value = next;
      // Moves run's index on, so the value is not read again as a token of its own.
      ++i;
    }
  }
  if (!value) return error("a value is required for '" + arg_display(*arg) + "' but none was supplied");
  return store(*arg, std::move(*value));
}

// Needs command_ to be set; run calls it only after a subcommand was found.
std::optional<ParserReport> Parser::take_positional(const std::string& token) {
  const ArgSpec* target = nullptr;
  std::size_t seen = 0;
  for (const ArgSpec& arg : command_->args) {
    if (!arg.positional()) continue;
    if (seen++ == next_positional_) {
      target = &arg;
      break;
    }
  }
  if (target == nullptr) return unexpected_argument(token);
  // A repeatable positional stays the target, so it takes all the positionals that follow.
  if (!target->repeatable) ++next_positional_;
  return store(*target, token);
}

// The single gate for values: ArgMatches::number and word_index treat a value that fails these
// checks as a broken invariant, so nothing may skip them.
std::optional<ParserReport> Parser::store(const ArgSpec& arg, std::string value) {
  ArgMatches& matches = matches_for(arg);
  const std::string display = arg_display(arg);
  switch (arg.kind) {
    case ValueKind::Flag:
      TOLVANE_UNREACHABLE("a flag has no value to store");
    case ValueKind::Path:
      // Paths may hold any bytes, so emptiness is the only test.
      if (value.empty()) return error("a value is required for '" + display + "' but none was supplied");
      break;
    case ValueKind::Text:
      if (!platform::is_valid_utf8(value)) return error("invalid UTF-8 was detected in one or more arguments");
      break;
    case ValueKind::Number: {
      if (!platform::is_valid_utf8(value)) return error("invalid UTF-8 was detected in one or more arguments");
      NumberParse parsed = parse_u32_argument(value);
      if (!parsed.value) return error("invalid value '" + value + "' for '" + display + "': " + parsed.error);
      break;
    }
    case ValueKind::Word: {
      if (!platform::is_valid_utf8(value)) return error("invalid UTF-8 was detected in one or more arguments");
      std::vector<std::string_view> words;
      for (const ValueWord& w : arg.words) words.push_back(w.word);
      if (std::find(words.begin(), words.end(), value) == words.end()) {
        std::string message = "invalid value '" + value + "' for '" + display + "'\n  [possible values: ";
        for (std::size_t k = 0; k < words.size(); ++k) {
          if (k > 0) message += ", ";
          message += words[k];
        }
        message += "]";
        std::string tip;
        if (auto similar = closest(value, words)) tip = "a similar value exists: '" + std::string(*similar) + "'";
        return error(message, tip);
      }
      break;
    }
  }
  // Reached only by accepted values; a refused one leaves the matches unchanged.
  matches.add(arg, std::move(value));
  return std::nullopt;
}

ParseOutcome Parser::help_subcommand(std::size_t first) {
  // Makes errors and "help --help" show the usage of help itself.
  command_ = &help_command();
  if (first >= args_.size()) {
    // A bare "help" prints the program's help, for which command_ must be null.
    command_ = nullptr;
    return help();
  }
  const std::string& name = args_[first];
  if (name == "-h" || name == "--help" || name == help_command().name) return help();
  auto commands = cli_command().commands;
  auto it = std::find_if(commands.begin(), commands.end(), [&](const CommandSpec& c) { return c.name == name; });
  if (it == commands.end()) return error("unrecognized subcommand '" + shown(name) + "'");
  command_ = &*it;
  // Only one name is accepted; the error already shows the usage of the command named first.
  if (first + 1 < args_.size()) return error("unrecognized subcommand '" + shown(args_[first + 1]) + "'");
  return help();
}

Cli Parser::fill() const {
  Cli cli;
  cli.config = global_.paths("config");
  cli.no_config = global_.flag("no_config");
  // Without a subcommand local_ is empty, since only global options could be matched.
  if (command_ == nullptr) return cli;
  const ArgMatches& m = local_;
  std::string_view name = command_->name;
  if (name == "generate") {
    GenerateCmd c;
    c.generator = m.text("generator");
    settings::visit_settings(
        [&](const settings::SettingKey& key, auto& field) {
          // Settings that are not per generation are skipped, so their fields stay unset.
          if (settings::is_per_generation(key)) read_setting_option(m, key.key, field);
        },
        c.overrides);
    cli.command = std::move(c);
  } else if (name == "init") {
    cli.command = InitCmd{m.path("output"), m.flag("force")};
  } else if (name == "config") {
    cli.command = ConfigCmd{m.text("generator")};
  } else if (name == "compare") {
    // The values fill CompareCmd by position, so their order must follow its members.
    cli.command = CompareCmd{m.paths("paths"), m.text("reference_command"), m.path("json"), m.path("diff_dir")};
  } else if (name == "schema") {
    cli.command = SchemaCmd{};
  } else if (name == "internal-strip") {
    std::optional<std::filesystem::path> file = m.path("file");
    TOLVANE_INVARIANT(file.has_value(), "internal-strip parsed without its file");
    cli.command = InternalStripCmd{std::move(*file)};
  } else {
    TOLVANE_UNREACHABLE("a declared subcommand has no record");
  }
  return cli;
}

}  // namespace

ParseOutcome parse_command_line(std::span<const std::string> args) { return Parser(args).run(); }

// Gives a conflict the same form as the parser's own errors. There is no Parser at hand, so the
// usage context is looked up by name, and the name must be a declared one; "help" is not.
ParserReport conflict_report(std::string_view command_name, std::string_view message) {
  const CommandSpec* context = nullptr;
  for (const CommandSpec& command : cli_command().commands) {
    if (command.name == command_name) context = &command;
  }
  TOLVANE_INVARIANT(context != nullptr, "a conflict is reported for an undeclared subcommand");
  return ParserReport{ParserReport::Stream::Stderr, usage_error_text(context, message), 2};
}

}  // namespace tolvane::cli
