// The command line: arguments to parsed records, usage errors, help and version.
#include "cli/command_line_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvane::cli {
namespace {

using std::filesystem::path;

// The parser expects the program name as the first element, as in argv, so the tables can leave it
// out. The list is taken by value, which keeps the insertion out of the row that the failure
// message prints afterwards.
ParseOutcome parse(std::vector<std::string> args) {
  args.insert(args.begin(), "tolvane");
  return parse_command_line(args);
}

// The brackets make empty arguments and blanks visible in a failure message: "generate", "--spec"
// and "" give [generate][--spec][].
std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& a : args) text += "[" + a + "]";
  return text;
}

// The defaults describe a command line without global options, so a row names these only when it
// passes --config or --no-config.
Cli with_command(CliCommand command, std::vector<path> config = {}, bool no_config = false) {
  return Cli{std::move(config), no_config, std::move(command)};
}

// These values must match the longest row of the table in ParsesIntoRecords, which passes the
// options one by one. That row puts the generator last, so it also covers a positional argument
// that follows options.
GenerateCmd generate_all_options() {
  GenerateCmd g;
  g.generator = "python";
  g.overrides.spec = path("api.yml");
  g.overrides.output = path("out");
  g.overrides.package_name = "my_api";
  g.overrides.project_name = "my-api";
  g.overrides.client_class_name = "MyApi";
  g.overrides.audiences = {{"public", "beta"}};
  g.overrides.audience_strict = true;
  g.overrides.vorn_strict = true;
  g.overrides.extra_fields = settings::ExtraFields::Forbid;
  g.overrides.enum_type = settings::EnumType::Literals;
  g.overrides.default_max_retries = 5;
  g.overrides.layout = settings::Layout::Flat;
  return g;
}

TEST(CommandLineParser, ParsesIntoRecords) {
  GenerateCmd generator_only;
  generator_only.generator = "python";
  GenerateCmd comma_audience;
  // A comma does not split the value: "a,b" is one audience. Several audiences need the option
  // several times.
  comma_audience.overrides.audiences = {{"a,b"}};
  GenerateCmd two_audiences;
  // The order of the command line is kept, b before a, and not sorted.
  two_audiences.overrides.audiences = {{"b", "a"}};
  GenerateCmd words;
  words.overrides.layout = settings::Layout::Flat;
  words.overrides.extra_fields = settings::ExtraFields::Allow;
  words.overrides.enum_type = settings::EnumType::PythonEnums;
  GenerateCmd zero_retries;
  // Zero is a value that was given, so it must not compare equal to a record in which the option
  // is unset.
  zero_retries.overrides.default_max_retries = 0;
  GenerateCmd max_retries;
  // This is the largest accepted number, 2^32 - 1. UsageErrors has the next one, 4294967296, which
  // is refused.
  max_retries.overrides.default_max_retries = 4294967295u;
  GenerateCmd empty_text;
  // The parser accepts an empty name and records it as given. Options that take a path differ: an
  // empty value for them is a usage error.
  empty_text.overrides.package_name = "";
  GenerateCmd attached_values;
  attached_values.overrides.spec = path("api.yml");
  // The equals sign belongs to the directory name here. The row passes the value as its own
  // argument, and such a value is not split again.
  attached_values.overrides.output = path("out=dir");
  GenerateCmd raw_path;
  // The byte 0xFF cannot occur in valid UTF-8. A path keeps its raw bytes, whereas the same byte
  // in --package-name or in the generator name is refused in UsageErrors.
  raw_path.overrides.spec = path(std::string("a\xFF.yml"));
  GenerateCmd audience_strict_only;  // a flag is set only when given; the other flag and the audiences stay unset
  audience_strict_only.overrides.audience_strict = true;
  GenerateCmd dash_generator;
  // The row places `--` before the single dash, so the dash arrives as a positional argument.
  dash_generator.generator = "-";

  struct Case {
    std::vector<std::string> args;
    Cli expected;
  };
  // Each record is compared as a whole, so a row also fails when an option sets a field it should
  // leave alone. A CompareCmd is written as paths, reference command, JSON path and diff
  // directory; the row with an empty --reference-command expects a present but empty string, which
  // is not the same as std::nullopt.
  const std::vector<Case> cases = {
      {{}, Cli{}},
      {{"--no-config"}, Cli{{}, true, std::nullopt}},
      {{"--config", "a.yml", "--config", "b.yml"}, Cli{{path("a.yml"), path("b.yml")}, false, std::nullopt}},
      {{"generate"}, with_command(GenerateCmd{})},
      {{"generate", "python"}, with_command(generator_only)},
      {{"generate", "--", "-"}, with_command(dash_generator)},
      // Global options after the subcommand land in the same place, in command-line order.
      {{"generate", "--config", "b.yml", "--config", "a.yml"}, with_command(GenerateCmd{}, {path("b.yml"), path("a.yml")})},
      {{"--config", "a.yml", "generate", "--no-config", "--config=b.yml"},
       with_command(GenerateCmd{}, {path("a.yml"), path("b.yml")}, true)},
      {{"generate", "--audience-strict"}, with_command(audience_strict_only)},
      {{"generate", "--audience", "a,b"}, with_command(comma_audience)},
      {{"generate", "--audience", "b", "--audience=a"}, with_command(two_audiences)},
      {{"generate", "--layout", "flat", "--extra-fields", "allow", "--enum-type", "python-enums"}, with_command(words)},
      {{"generate", "--default-max-retries", "0"}, with_command(zero_retries)},
      {{"generate", "--default-max-retries=4294967295"}, with_command(max_retries)},
      {{"generate", "--package-name", ""}, with_command(empty_text)},
      {{"generate", "--spec=api.yml", "--output", "out=dir"}, with_command(attached_values)},
      {{"generate", "--spec", "a\xFF.yml"}, with_command(raw_path)},
      {{"generate", "--spec", "api.yml", "--output", "out", "--package-name", "my_api", "--project-name", "my-api",
        "--client-class-name", "MyApi", "--audience", "public", "--audience", "beta", "--audience-strict",
        "--vorn-strict", "--extra-fields", "forbid", "--enum-type", "literals", "--default-max-retries", "5",
        "--layout", "flat", "python"},
       with_command(generate_all_options())},
      {{"init"}, with_command(InitCmd{})},
      {{"init", "--output", "x.yml", "--force"}, with_command(InitCmd{path("x.yml"), true})},
      {{"config"}, with_command(ConfigCmd{})},
      {{"--no-config", "config", "python"}, with_command(ConfigCmd{"python"}, {}, true)},
      {{"compare"}, with_command(CompareCmd{})},
      {{"compare", "a", "b", "--json", "-"}, with_command(CompareCmd{{path("a"), path("b")}, std::nullopt, path("-"), std::nullopt})},
      {{"compare", "--reference-command", "", "--diff-dir", "d", "--", "--weird"},
       with_command(CompareCmd{{path("--weird")}, "", std::nullopt, path("d")})},
      {{"schema"}, with_command(SchemaCmd{})},
      {{"internal-strip", "f.py"}, with_command(InternalStripCmd{path("f.py")})},
      // A global option given to `compare` parses; the program refuses it afterwards.
      {{"compare", "--no-config"}, with_command(CompareCmd{}, {}, true)},
  };
  for (const Case& c : cases) {
    ParseOutcome outcome = parse(c.args);
    const Cli* cli = std::get_if<Cli>(&outcome);
    // The streamed text is evaluated only when the check fails, so the std::get for the report is
    // not reached while the outcome holds a Cli. The assertion also guards the dereference of
    // `cli` below.
    ASSERT_NE(cli, nullptr) << joined(c.args) << "\n" << std::get<ParserReport>(outcome).text;
    EXPECT_EQ(*cli, c.expected) << joined(c.args);
  }
}

// Rows give only the first line of the report, since the text after it depends on the kind of
// error. The loop checks what the reports share: the status, the stream, a usage line and a final
// line break.
TEST(CommandLineParser, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
  };
  // Numbers fail in three ways: 4294967296 is read but out of range, 99999999999999999999 does not
  // fit the type used for reading, and "two" has no digits. After an option, "-1" is taken as its
  // value, but "--output" is not, so --spec is reported as lacking one. Choice words are
  // case-sensitive. A --no-config before the subcommand and one after it count as the same flag
  // given twice.
  const std::vector<Case> cases = {
      {{"--bogus"}, "error: unexpected argument '--bogus' found"},
      {{"-x"}, "error: unexpected argument '-x' found"},
      {{"bogus"}, "error: unrecognized subcommand 'bogus'"},
      {{"generate", "--version"}, "error: unexpected argument '--version' found"},
      {{"generate", "-V"}, "error: unexpected argument '-V' found"},
      {{"generate", "a", "b"}, "error: unexpected argument 'b' found"},
      {{"schema", "x"}, "error: unexpected argument 'x' found"},
      {{"generate", "--layout", "Flat"}, "error: invalid value 'Flat' for '--layout <LAYOUT>'"},
      {{"generate", "--extra-fields", "ALLOW"}, "error: invalid value 'ALLOW' for '--extra-fields <MODE>'"},
      {{"generate", "--enum-type", "python_enums"}, "error: invalid value 'python_enums' for '--enum-type <TYPE>'"},
      {{"generate", "--default-max-retries", "4294967296"},
       "error: invalid value '4294967296' for '--default-max-retries <N>': 4294967296 is not in 0..=4294967295"},
      {{"generate", "--default-max-retries", "-1"},
       "error: invalid value '-1' for '--default-max-retries <N>': -1 is not in 0..=4294967295"},
      {{"generate", "--default-max-retries", "two"},
       "error: invalid value 'two' for '--default-max-retries <N>': invalid digit found in string"},
      {{"generate", "--default-max-retries", "99999999999999999999"},
       "error: invalid value '99999999999999999999' for '--default-max-retries <N>': number too large to fit in "
       "target type"},
      {{"generate", "--spec"}, "error: a value is required for '--spec <SPEC>' but none was supplied"},
      {{"generate", "--spec", "--output", "o"}, "error: a value is required for '--spec <SPEC>' but none was supplied"},
      {{"--config", ""}, "error: a value is required for '--config <PATH>' but none was supplied"},
      {{"--config="}, "error: a value is required for '--config <PATH>' but none was supplied"},
      {{"generate", "--spec", ""}, "error: a value is required for '--spec <SPEC>' but none was supplied"},
      {{"generate", "--output", ""}, "error: a value is required for '--output <OUTPUT>' but none was supplied"},
      {{"init", "--output", ""}, "error: a value is required for '--output <PATH>' but none was supplied"},
      {{"compare", "--json", ""}, "error: a value is required for '--json <PATH>' but none was supplied"},
      {{"compare", "--diff-dir", ""}, "error: a value is required for '--diff-dir <DIR>' but none was supplied"},
      {{"compare", ""}, "error: a value is required for '[PATHS]...' but none was supplied"},
      {{"internal-strip", ""}, "error: a value is required for '<FILE>' but none was supplied"},
      {{"internal-strip"}, "error: the following required arguments were not provided:"},
      {{"init", "--force", "--force"}, "error: the argument '--force' cannot be used multiple times"},
      {{"--no-config", "generate", "--no-config"}, "error: the argument '--no-config' cannot be used multiple times"},
      {{"generate", "--spec", "a", "--spec", "b"}, "error: the argument '--spec <SPEC>' cannot be used multiple times"},
      {{"generate", "--vorn-strict=true"}, "error: unexpected value 'true' for '--vorn-strict' found; no more were expected"},
      {{"generate", "--package-name", "\xFF"}, "error: invalid UTF-8 was detected in one or more arguments"},
      {{"generate", "\xC3"}, "error: invalid UTF-8 was detected in one or more arguments"},
      {{"help", "bogus"}, "error: unrecognized subcommand 'bogus'"},
      {{"--", "generate"}, "error: unexpected argument 'generate' found"},
  };
  for (const Case& c : cases) {
    ParseOutcome outcome = parse(c.args);
    const ParserReport* report = std::get_if<ParserReport>(&outcome);
    ASSERT_NE(report, nullptr) << joined(c.args);
    // Usage errors end with 2, which keeps them apart from failures of a command that was parsed
    // correctly; those end with 1 in the tests of `config`.
    EXPECT_EQ(report->status, 2) << joined(c.args);
    EXPECT_EQ(report->stream, ParserReport::Stream::Stderr) << joined(c.args);
    EXPECT_EQ(report->text.substr(0, report->text.find('\n')), c.first_line) << joined(c.args);
    // The leading line break makes sure that the usage text starts a line of its own and is not
    // part of the error sentence.
    EXPECT_NE(report->text.find("\nUsage: tolvane"), std::string::npos) << joined(c.args);
    EXPECT_TRUE(report->text.ends_with("\n")) << joined(c.args);
  }
}

// This compares the full report, including the blank lines between its parts. "Flat" differs from
// the accepted word only in case, so it is refused but close enough for a suggestion.
TEST(CommandLineParser, ValueWordErrorListsTheWordsAndSuggestsTheClosest) {
  ParseOutcome outcome = parse({"generate", "--layout", "Flat"});
  EXPECT_EQ(std::get<ParserReport>(outcome).text,
            "error: invalid value 'Flat' for '--layout <LAYOUT>'\n"
            "  [possible values: packaged, flat]\n"
            "\n"
            "  tip: a similar value exists: 'flat'\n"
            "\n"
            "Usage: tolvane generate [OPTIONS] [GENERATOR]\n"
            "\n"
            "For more information, try '--help'.\n");
}

TEST(CommandLineParser, CompareConflictIsReportedInCompareContext) {
  // The report is built directly because parsing does not fail here: `compare --no-config` gives a
  // normal record in ParsesIntoRecords. The first argument selects the subcommand whose usage line
  // is shown, and the result has the same form as an error of the parser itself.
  ParserReport report = conflict_report(
      "compare",
      "`compare` finds its configs from its PATHS; pass a config file as a PATH instead of --config/--no-config");
  EXPECT_EQ(report.status, 2);
  EXPECT_EQ(report.stream, ParserReport::Stream::Stderr);
  EXPECT_EQ(report.text,
            "error: `compare` finds its configs from its PATHS; pass a config file as a PATH instead of "
            "--config/--no-config\n\nUsage: tolvane compare [OPTIONS] [PATHS]...\n\nFor more information, try "
            "'--help'.\n");
}

// Help and version arrive as a ParserReport just like usage errors, so a caller must look at the
// status and the stream to tell them apart: here 0 and standard output.
TEST(CommandLineParser, HelpAndVersion) {
  struct Case {
    std::vector<std::string> args;
    std::string starts_with;
  };
  // Only the beginning of each text is given, which is enough to tell which help was printed. The
  // version rows contain the release number and must change along with it. Help is also printed
  // when other options come before it, as in the row with --config.
  const std::vector<Case> cases = {
      {{"--version"}, "tolvane 0.0.117\n"},
      {{"-V"}, "tolvane 0.0.117\n"},
      {{"--help"}, "Ultra-fast OpenAPI-to-SDK code generator that matches Vorn's output, byte for byte.\n\nUsage: "
                   "tolvane [OPTIONS] [COMMAND]\n"},
      {{"-h"}, "Ultra-fast OpenAPI-to-SDK"},
      {{"help"}, "Ultra-fast OpenAPI-to-SDK"},
      {{"--config", "x", "--help"}, "Ultra-fast OpenAPI-to-SDK"},
      {{"help", "generate"}, "Generate an SDK from an OpenAPI document\n\nUsage: tolvane generate [OPTIONS] [GENERATOR]\n"},
      {{"generate", "--help"}, "Generate an SDK from an OpenAPI document\n"},
      {{"generate", "-h"}, "Generate an SDK from an OpenAPI document\n"},
      {{"help", "internal-strip"}, "Internal: strip Python `#` comments"},
      {{"internal-strip", "--help"}, "Internal: strip Python `#` comments"},
      {{"help", "help"}, "Print this message or the help of the given subcommand(s)\n"},
  };
  for (const Case& c : cases) {
    ParseOutcome outcome = parse(c.args);
    const ParserReport* report = std::get_if<ParserReport>(&outcome);
    ASSERT_NE(report, nullptr) << joined(c.args);
    EXPECT_EQ(report->status, 0) << joined(c.args);
    EXPECT_EQ(report->stream, ParserReport::Stream::Stdout) << joined(c.args);
    EXPECT_TRUE(report->text.starts_with(c.starts_with)) << joined(c.args) << "\n" << report->text;
  }
}

// These are substring searches, so the order and wording of the entries may change as long as the
// names and value placeholders stay.
TEST(CommandLineParser, HelpListsVisibleCommandsAndEveryOption) {
  std::string top = std::get<ParserReport>(parse({"--help"})).text;
  // The line break, two blanks and the trailing blank around a command name match only a row of
  // the command list, not the same word inside a description.
  for (std::string_view listed : {"\n  generate ", "\n  init ", "\n  config ", "\n  compare ", "\n  schema ", "\n  help ",
                                  "--config <PATH>", "--no-config", "-h, --help", "-V, --version"}) {
    EXPECT_NE(top.find(listed), std::string::npos) << listed;
  }
  // The command is left out of the list but still works: HelpAndVersion gets its help both through
  // `help internal-strip` and through its own --help.
  EXPECT_EQ(top.find("internal-strip"), std::string::npos);

  std::string generate = std::get<ParserReport>(parse({"help", "generate"})).text;
  // The blanks in the last two strings are padding to the longest word of each option.
  // `python-enums:` has 13 characters and one blank, so `literals:` with 9 needs five; a longer
  // choice word would shift them and fail the search.
  for (std::string_view listed :
       {"[GENERATOR]", "--spec <SPEC>", "--output <OUTPUT>", "--package-name <PACKAGE_NAME>",
        "--project-name <PROJECT_NAME>", "--client-class-name <CLIENT_CLASS_NAME>", "--audience <AUDIENCES>",
        "--audience-strict", "--vorn-strict", "--extra-fields <MODE>", "--enum-type <TYPE>",
        "--default-max-retries <N>", "--layout <LAYOUT>", "--config <PATH>",
        "- allow:  Keep unknown fields on the model (pydantic `extra=\"allow\"`)",
        "- literals:     An open `typing.Literal` union per enum (Vorn with `enum_type` unset)"}) {
    EXPECT_NE(generate.find(listed), std::string::npos) << listed;
  }
  // This agrees with the usage error for `generate --version`: the option exists only before a
  // subcommand.
  EXPECT_EQ(generate.find("--version"), std::string::npos);
}

}  // namespace
}  // namespace tolvane::cli
