// The declaration of the command line: every option, subcommand, value word and help text.
#include "cli/command_grammar.h"

#include <array>

#include "settings/setting_words.h"

namespace tolvane::cli {

namespace {

// Holds the command line as constant tables that the parser walks. Value words feed the argument
// arrays, those feed kCommands, and kProgram ties commands and global options together; the links
// are spans, so each array must be declared before its user and stay at namespace scope. The
// parser recognises a global option by the address of its ArgSpec in this array, so code must pass
// references to these entries and not copies. The two accessors at the end hand out the only
// instances. The ids are lookup keys in the parser, so renaming one here means changing its reader
// as well.
constexpr std::array kGlobalArgs = {
    ArgSpec{.id = "config",
            .long_name = "config",
            .value_name = "PATH",
            .kind = ValueKind::Path,
            .repeatable = true,
            .help = "Config file to load, overriding auto-discovery of `tolvane.yml` in the working directory. "
                    "Repeatable; later files win per field. Overrides `TOLVANE_CONFIG`"},
    ArgSpec{.id = "no_config",
            .long_name = "no-config",
            .kind = ValueKind::Flag,
            .help = "Ignore all config files (use only CLI flags, `TOLVANE_*` env, and built-in defaults)"},
};

// A word's position is its meaning: "ignore" stands at 1, and ArgMatches::word casts that 1 to the
// enumeration. Reordering the entries therefore changes what the command line selects, not just
// the help.
constexpr std::array kExtraFieldsWords = {
    ValueWord{"allow", "Keep unknown fields on the model (pydantic `extra=\"allow\"`)"},
    ValueWord{"ignore", "Drop unknown fields silently (pydantic `extra=\"ignore\"`)"},
    ValueWord{"forbid", "Reject unknown fields (pydantic `extra=\"forbid\"`)"},
};
// "python-enums" must stay at 0 and "literals" at 1, in step with the settings' list. The help
// texts are free to change, as nothing compares them.
constexpr std::array kEnumTypeWords = {
    ValueWord{"python-enums", "One `enum.StrEnum` class per enum (Vorn's `enum_type: python_enums`)"},
    ValueWord{"literals", "An open `typing.Literal` union per enum (Vorn with `enum_type` unset)"},
};
// A further layout has to be added to the settings' words too, at the same position, or the check
// below stops the build.
constexpr std::array kLayoutWords = {
    ValueWord{"packaged", "A pip-installable package (Vorn's `--preview --output`)"},
    ValueWord{"flat", "The bare module tree at the output root (Vorn's `local-file-system` output)"},
};

// The command line selects enumerators by their position among the words, so the words here must be
// the settings' own words in the same order.
template <std::size_t N>
constexpr bool same_words(const std::array<ValueWord, N>& cli, const std::array<std::string_view, N>& settings) {
  // Both arrays share N, so lists of different lengths already fail to compile at the call; the
  // loop then catches a changed spelling or order.
  for (std::size_t i = 0; i < N; ++i) {
    if (cli[i].word != settings[i]) return false;
  }
  return true;
}
// One check per word list. A new option of kind Word that is read through ArgMatches::word needs
// its own, because the cast there is not checked at run time.
static_assert(same_words(kExtraFieldsWords, settings::kExtraFieldsWords));
static_assert(same_words(kEnumTypeWords, settings::kEnumTypeWords));
static_assert(same_words(kLayoutWords, settings::kLayoutWords));

// Apart from "generator", which is read by name, these ids are looked up by setting key. An id
// that matches no key raises no error: the option is accepted and its value is never read. The id
// can differ from what the user types, as with id "audiences" and option --audience. Only
// "audiences" is repeatable, so a second use of another option here is refused.
constexpr std::array kGenerateArgs = {
    ArgSpec{.id = "generator",
            .value_name = "GENERATOR",
            .kind = ValueKind::Text,
            .help = "The generator to run. Omit to run every configured generator (or the built-in `python` when "
                    "none are configured)"},
    ArgSpec{.id = "spec",
            .long_name = "spec",
            .value_name = "SPEC",
            .kind = ValueKind::Path,
            .help = "Path to the OpenAPI document (`.yml`, `.yaml`, or `.json`)"},
    ArgSpec{.id = "output",
            .long_name = "output",
            .value_name = "OUTPUT",
            .kind = ValueKind::Path,
            .help = "Directory to write the generated SDK into"},
    ArgSpec{.id = "package-name",
            .long_name = "package-name",
            .value_name = "PACKAGE_NAME",
            .kind = ValueKind::Text,
            .help = "Python package (import) name — the directory under `src/`. Defaults to a snake_case of the "
                    "API title"},
    ArgSpec{.id = "project-name",
            .long_name = "project-name",
            .value_name = "PROJECT_NAME",
            .kind = ValueKind::Text,
            .help = "Distribution name recorded in `version.py`. Defaults to the package name"},
    ArgSpec{.id = "client-class-name",
            .long_name = "client-class-name",
            .value_name = "CLIENT_CLASS_NAME",
            .kind = ValueKind::Text,
            .help = "Name of the generated root client class (Vorn's `client_class_name`). Defaults to "
                    "`{PascalCase(package_name)}Api`"},
    ArgSpec{.id = "audiences",
            .long_name = "audience",
            .value_name = "AUDIENCES",
            .kind = ValueKind::Text,
            .repeatable = true,
            .help = "`x-tolvane-audiences` filter (repeatable). When given, only operations carrying a matching "
                    "audience — or none at all — are generated, along with the transitive closure of schemas "
                    "they reference. Omit to generate the whole API"},
    ArgSpec{.id = "audience-strict",
            .long_name = "audience-strict",
            .kind = ValueKind::Flag,
            .help = "Restrict `--audience` to a *strict* subset: generate only operations that carry a matching "
                    "audience, excluding un-annotated ones. Matches Vorn's exclusive filtering — the way to carve "
                    "a minimal, self-contained SDK out of a mostly-un-annotated API. No effect without "
                    "`--audience`"},
    ArgSpec{.id = "vorn-strict",
            .long_name = "vorn-strict",
            .kind = ValueKind::Flag,
            .help = "Strict Vorn compatibility: refuse to generate from a document Vorn refuses, even where "
                    "tolvane's own output would be valid. Never changes a byte of an SDK that is written"},
    ArgSpec{.id = "extra-fields",
            .long_name = "extra-fields",
            .value_name = "MODE",
            .kind = ValueKind::Word,
            .words = kExtraFieldsWords,
            .help = "How generated pydantic models treat unknown fields on a response (Vorn's "
                    "`pydantic_config.extra_fields`). `allow` (default) keeps them, `ignore` drops them silently, "
                    "`forbid` rejects them"},
    ArgSpec{.id = "enum-type",
            .long_name = "enum-type",
            .value_name = "TYPE",
            .kind = ValueKind::Word,
            .words = kEnumTypeWords,
            .help = "How string enums are generated (Vorn's `pydantic_config.enum_type`). `python-enums` (default) "
                    "emits an `enum.StrEnum` class per enum; `literals` emits an open `typing.Literal` union that "
                    "also accepts values the spec does not list (Vorn with `enum_type` unset)"},
    ArgSpec{.id = "default-max-retries",
            .long_name = "default-max-retries",
            .value_name = "N",
            .kind = ValueKind::Number,
            .help = "The client's default maximum number of retries for a failed request (Vorn's "
                    "`default_max_retries`); a per-request `max_retries` still takes precedence. `0` disables "
                    "retries by default. Defaults to 2"},
    ArgSpec{.id = "layout",
            .long_name = "layout",
            .value_name = "LAYOUT",
            .kind = ValueKind::Word,
            .words = kLayoutWords,
            .help = "Which tree to write, matching how Vorn was run: `packaged` (default) is a pip-installable "
                    "package with the modules under `src/<package>/` (Vorn's `--preview --output`); `flat` is the "
                    "bare module tree at the output root (Vorn's `local-file-system` output)"},
};

// The id "output" also occurs among the generate arguments. They do not clash, because one parse
// has a single subcommand and stores only that subcommand's arguments.
constexpr std::array kInitArgs = {
    ArgSpec{.id = "output",
            .long_name = "output",
            .value_name = "PATH",
            .kind = ValueKind::Path,
            .help = "Where to write the config. Defaults to `tolvane.yml` in the working directory"},
    ArgSpec{.id = "force",
            .long_name = "force",
            .kind = ValueKind::Flag,
            .help = "Overwrite an existing file instead of refusing"},
};

// The positional is optional: when it is left out, ConfigCmd::generator stays empty and parsing
// still succeeds.
constexpr std::array kConfigArgs = {
    ArgSpec{.id = "generator",
            .value_name = "GENERATOR",
            .kind = ValueKind::Text,
            .help = "Show only this generator. Omit to show every configured generator (or the built-in "
                    "`python`)"},
};

// "paths" takes every positional from its place onwards, since the parser does not move past a
// repeatable one; a positional declared after it would never be filled. The ids use underscores
// where the long names use hyphens, and the parser reads them in the underscore form. For "json",
// a lone "-" is accepted as a separate value although it starts like an option.
constexpr std::array kCompareArgs = {
    ArgSpec{.id = "paths",
            .value_name = "PATHS",
            .kind = ValueKind::Path,
            .repeatable = true,
            .help = "Tolvane config files to check, or directories to search for them (`.git` and git-ignored "
                    "paths are skipped). Omit to search the whole repository the working directory is in (its "
                    "git top-level)"},
    ArgSpec{.id = "reference_command",
            .long_name = "reference-command",
            .value_name = "CMD",
            .kind = ValueKind::Text,
            .help = "The command that writes each generator's reference SDK (run under `sh -c`; see "
                    "docs/compare.md), overriding every `reference.command`"},
    ArgSpec{.id = "json",
            .long_name = "json",
            .value_name = "PATH",
            .kind = ValueKind::Path,
            .help = "Write the JSON report to this path (`-` for stdout; the human report stays on stderr)"},
    ArgSpec{.id = "diff_dir",
            .long_name = "diff-dir",
            .value_name = "DIR",
            .kind = ValueKind::Path,
            .help = "Write one normalized unified diff per mismatched generator into this directory"},
};

// The parser enforces required only for positionals, once all tokens are read. The code that fills
// InternalStripCmd depends on it, as that record's path is not optional.
constexpr std::array kInternalStripArgs = {
    ArgSpec{.id = "file",
            .value_name = "FILE",
            .kind = ValueKind::Path,
            .required = true,
            .help = "The `.py` file to strip"},
};

// Every name here needs a matching branch in Parser::fill, which treats an unknown one as
// unreachable. The count is written out, so it must grow with the list; a count larger than the
// list would add commands with empty names. "schema" takes no arguments of its own but still
// accepts the global options. "internal-strip" is hidden, which also keeps it out of spelling
// suggestions, yet typing its exact name works.
constexpr std::array<CommandSpec, 6> kCommands = {
    CommandSpec{.name = "generate", .help = "Generate an SDK from an OpenAPI document", .args = kGenerateArgs},
    CommandSpec{.name = "init",
                .help = "Write a starter `tolvane.yml` (with a JSON Schema modeline for editor completion) to the "
                        "working directory",
                .args = kInitArgs},
    CommandSpec{.name = "config",
                .help = "Show the effective configuration and where each value comes from",
                .args = kConfigArgs},
    CommandSpec{.name = "compare",
                .help = "Check every configured generator's output against a reference SDK that a command you "
                        "configure produces, and time both sides. It runs the `reference` command of every config "
                        "file it finds (by default anywhere in the git work tree, untracked and hidden files "
                        "included), so run it only where you trust those files. See docs/compare.md",
                .args = kCompareArgs},
    CommandSpec{.name = "schema",
                .help = "Print the JSON Schema for `tolvane.yml` to stdout (the same schema editors use via the "
                        "`$schema` modeline `tolvane init` writes)",
                .args = {}},
    CommandSpec{.name = "internal-strip",
                .help = "Internal: strip Python `#` comments from a file to stdout. Used by the fixture tooling "
                        "so the committed fixtures and the e2e share one stripper",
                .hidden = true,
                .args = kInternalStripArgs},
};

// The parser searches a subcommand's own options before the global ones, so a subcommand option
// with the long name of a global option would hide it.
constexpr ProgramSpec kProgram = {
    .name = "tolvane",
    .version = "0.0.117",
    .about = "Ultra-fast OpenAPI-to-SDK code generator that matches Vorn's output, byte for byte.",
    .global_args = kGlobalArgs,
    .commands = kCommands,
};

// Only describes the argument for help and usage texts. The parser reads the token after "help"
// itself and stores nothing under this id.
constexpr std::array kHelpArgs = {
    ArgSpec{.id = "command",
            .value_name = "COMMAND",
            .kind = ValueKind::Text,
            .help = "The command whose help to print"},
};

// Kept out of kCommands, so the parser has to test for this name separately and add it to the
// suggestions by hand.
constexpr CommandSpec kHelpCommand = {
    .name = "help",
    .help = "Print this message or the help of the given subcommand(s)",
    .args = kHelpArgs,
};

}  // namespace

// Returns the one static instance, so pointers to its commands and arguments stay valid for the
// whole run and can be compared by address.
const ProgramSpec& cli_command() { return kProgram; }

// Parser uses its address as the current command while it handles "help".
const CommandSpec& help_command() { return kHelpCommand; }

}  // namespace tolvane::cli
