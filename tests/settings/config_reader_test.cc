// The strict configuration reader: accepted shapes and spellings, and each failure with its message and place.
#include "settings/config_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "settings/settings_dump.h"

namespace tolvane::settings {
namespace {

using testing::dump;

// Feeds YAML text to parse_config_text and checks either the dump of the record or the message,
// line and column of the failure. The first tests are tables of accepted and refused texts,
// compared in full, so a change of wording or key order in the reader shows up here. The later
// tests hand the error and the same text on to describe_config_error, which adds the place and,
// where quoting is allowed, an excerpt with a caret. Lines and columns count from one.
struct Accepted {
  const char* yaml;
  const char* expected;  // the dump of the record read
};

// A setting that was not given is missing from the dump, so an empty expectation means that
// nothing was set. Plain null in any letter case leaves a setting unset, while a quoted or `!!str`
// null is the word itself. Scalars such as 123 or true become strings as written where a string is
// wanted. List items keep their order and duplicates, and generators keep the order of the file.
// An empty `reference: {}` differs from a null one: it is present without a command.
TEST(ConfigReader, AcceptedForms) {
  const Accepted cases[] = {
      {"", ""},
      {"# only a comment\n\n# and another\n", ""},
      {"---\n", ""},
      {"null\n", ""},
      {"~\n", ""},
      {"NULL\n", ""},
      {"spec: ./openapi.yml\n", "spec=path:./openapi.yml"},
      {"spec:\n", ""},
      {"spec: ~\n", ""},
      {"spec: null\n", ""},
      {"spec: Null\n", ""},
      {"spec: NULL\n", ""},
      {"spec: nUlL\n", ""},
      {"spec: 'null'\n", "spec=path:null"},
      {"spec: \"~\"\n", "spec=path:~"},
      {"spec: !!str null\n", "spec=path:null"},
      {"package-name: 123\n", "package-name='123'"},
      {"package-name: true\n", "package-name='true'"},
      {"package-name: '  padded  '\n", "package-name='  padded  '"},
      {"audiences: []\n", "audiences=[]"},
      {"audiences: [b, a, b]\n", "audiences=[b,a,b]"},
      {"audiences: [8080, 'x y']\n", "audiences=[8080,x y]"},
      {"audience-strict: TRUE\n", "audience-strict=true"},
      {"audience-strict: False\n", "audience-strict=false"},
      {"vorn-strict: true\n", "vorn-strict=true"},
      {"layout: flat\n", "layout=flat"},
      {"layout: {flat: ~}\n", "layout=flat"},
      {"layout: {flat: }\n", "layout=flat"},
      {"layout: !Layout flat\n", "layout=flat"},
      {"layout: 'packaged'\n", "layout=packaged"},
      {"reference: ~\n", ""},
      {"reference: {}\n", "reference={}"},
      {"reference: {command: make ref}\n", "reference={command='make ref'}"},
      {"generators:\n  python:\n", "python{}"},
      {"generators:\n  python: {}\n", "python{}"},
      {"generators:\n  b: {}\n  a: {}\n", "b{} a{}"},
      {"generators:\n  ' api ': {}\n", " api {}"},
      {"generators:\n  py:\n    type: python\n    enum-type: python-enums\n    extra-fields: forbid\n",
       "py{type=python extra-fields=forbid enum-type=python-enums}"},
      {"generators:\n  py:\n    enum-type: !EnumType literals\n", "py{enum-type=literals}"},
      // Retry counts.
      {"generators:\n  py:\n    default-max-retries: +5\n", "py{default-max-retries=5}"},
      {"generators:\n  py:\n    default-max-retries: 0x10\n", "py{default-max-retries=16}"},
      {"generators:\n  py:\n    default-max-retries: 0o17\n", "py{default-max-retries=15}"},
      {"generators:\n  py:\n    default-max-retries: 0b101\n", "py{default-max-retries=5}"},
      {"generators:\n  py:\n    default-max-retries: 1_000\n", "py{default-max-retries=1000}"},
      {"generators:\n  py:\n    default-max-retries: 0\n", "py{default-max-retries=0}"},
      {"generators:\n  py:\n    default-max-retries: 4294967295\n", "py{default-max-retries=4294967295}"},
      {"generators:\n  py:\n    default-max-retries: ~\n", "py{}"},
      // A mapping's own keys win over merged ones, wherever the merge key stands.
      {"generators:\n"
       "  a: &base\n    spec: merged.yml\n    output: out\n"
       "  b:\n    <<: *base\n    spec: own.yml\n"
       "  c:\n    spec: own.yml\n    <<: *base\n",
       "a{spec=path:merged.yml output=path:out} b{spec=path:own.yml output=path:out} "
       "c{spec=path:own.yml output=path:out}"},
      // Aliases read as if written in place.
      {"spec: &s ./a.yml\noutput: *s\n", "spec=path:./a.yml output=path:./a.yml"},
  };
  for (const Accepted& c : cases) {
    yaml::Result<FileConfig> result = parse_config_text(c.yaml);
    // The dump below needs a record, so a row that fails to parse ends the test. The error is only
    // read when the assertion fails, as a successful result has none to show.
    ASSERT_TRUE(result.ok()) << c.yaml << "\n" << result.error().message;
    EXPECT_EQ(dump(result.value()), c.expected) << c.yaml;
  }
}

// The keys a generator accepts, in the order the messages list them. Whoever adds a key to the
// reader must add it here at the same position, since messages are compared whole. The top level
// has its own list, written out in the rows below: it lacks type, extra-fields, enum-type and
// default-max-retries, and has generators in addition.
constexpr const char* kGeneratorKeys =
    "type, spec, output, package-name, project-name, client-class-name, audiences, audience-strict, vorn-strict, "
    "extra-fields, enum-type, default-max-retries, layout, reference";

// One text that must fail. The message is the bare fault without its place, which is checked
// separately through line and column.
struct Refused {
  std::string yaml;
  std::string message;
  std::uint32_t line;
  std::uint32_t column;
};

// The place depends on the kind of fault. An unknown key is marked at the key, and a bad value at
// the value: `default-max-retries: ` takes 21 characters from column 5, so its value starts at
// column 26. A duplicate key is marked at its second appearance.
TEST(ConfigReader, RefusedForms) {
  const std::string gen = "generators:\n  py:\n    ";  // a value at line 3, column 5
  // Words must match exactly, including letter case and hyphens; only true and false may vary in
  // case. Numbers must fit 32 bits, so 4294967296 is one too many, and an underscore is accepted
  // only between digits. A decimal with leading zeros such as 007 is refused, although the
  // environment parser accepts it.
  const Refused cases[] = {
      {gen + "extra_fields: allow\n", std::string("unknown field `extra_fields`, expected one of ") + kGeneratorKeys,
       3, 5},
      {"extra-fields: allow\n",
       "unknown field `extra-fields`, expected one of spec, output, package-name, project-name, client-class-name, "
       "audiences, audience-strict, vorn-strict, layout, reference, generators",
       1, 1},
      {"type: python\n", "unknown field `type`, expected one of spec, output, package-name, project-name, "
                         "client-class-name, audiences, audience-strict, vorn-strict, layout, reference, generators",
       1, 1},
      {gen + "Spec: a\n", std::string("unknown field `Spec`, expected one of ") + kGeneratorKeys, 3, 5},
      {gen + "layout: Flat\n", "unknown variant `Flat`, expected one of packaged, flat", 3, 13},
      {gen + "layout: PACKAGED\n", "unknown variant `PACKAGED`, expected one of packaged, flat", 3, 13},
      {gen + "enum-type: python_enums\n", "unknown variant `python_enums`, expected one of python-enums, literals",
       3, 16},
      {gen + "extra-fields: Allow\n", "unknown variant `Allow`, expected one of allow, ignore, forbid", 3, 19},
      {gen + "type: node\n", "unknown variant `node`, expected one of python", 3, 11},
      {gen + "spec: a.yml\n    spec: b.yml\n", "duplicate mapping key: spec", 4, 5},
      {gen + "reference:\n      cmd: make\n", "unknown field `cmd`, expected one of command", 4, 7},
      {"reference: {command: a, cmd: b}\n", "unknown field `cmd`, expected one of command", 1, 25},
      {gen + "audience-strict: yes\n", "invalid boolean (strict mode expects true/false)", 3, 22},
      {gen + "vorn-strict: 1\n", "invalid boolean (strict mode expects true/false)", 3, 18},
      {"audience-strict: on\n", "invalid boolean (strict mode expects true/false)", 1, 18},
      {gen + "default-max-retries: -1\n", "invalid u32", 3, 26},
      {gen + "default-max-retries: 007\n", "invalid u32", 3, 26},
      {gen + "default-max-retries: 2.5\n", "invalid u32", 3, 26},
      {gen + "default-max-retries: three\n", "invalid u32", 3, 26},
      {gen + "default-max-retries: 1__0\n", "invalid u32", 3, 26},
      {gen + "default-max-retries: _10\n", "invalid u32", 3, 26},
      {gen + "default-max-retries: 10_\n", "invalid u32", 3, 26},
      {gen + "default-max-retries: 4294967296\n", "invalid u32", 3, 26},
      {gen + "default-max-retries: 0x\n", "invalid u32", 3, 26},
      {gen + "default-max-retries: 0x1G\n", "invalid u32", 3, 26},
      {gen + "default-max-retries: +-1\n", "invalid u32", 3, 26},
      {gen + "default-max-retries: ''\n", "invalid u32", 3, 26},
      {"audiences: [a, ~]\n", "cannot deserialize null into string", 1, 16},
      {"audiences: [a, null]\n", "cannot deserialize null into string", 1, 16},
      {"generators:\n  python: 3\n", "expected mapping start", 2, 11},
      {"generators:\n  python: [a]\n", "expected mapping start", 2, 11},
      {gen + "layout: {flat: 1}\n", "unexpected value for unit enum variant", 3, 20},
      {gen + "layout: {flat: ~, packaged: ~}\n", "expected end of mapping after enum variant value", 3, 23},
      {gen + "layout: {flit: ~}\n", "unknown variant `flit`, expected one of packaged, flat", 3, 14},
      {gen + "layout: !Lay flat\n", "tagged enum `Lay` does not match target enum `Layout`", 3, 13},
      {gen + "type: !Layout python\n", "tagged enum `Layout` does not match target enum `GeneratorType`", 3, 11},
      {"- a\n- b\n", "expected mapping start", 1, 1},
      {"plain words\n", "expected mapping start", 1, 1},
  };
  for (const Refused& c : cases) {
    yaml::Result<FileConfig> result = parse_config_text(c.yaml);
    // The checks below read the error, which exists only if the parse failed.
    ASSERT_FALSE(result.ok()) << c.yaml;
    EXPECT_EQ(result.error().message, c.message) << c.yaml;
    EXPECT_EQ(result.error().mark.line, c.line) << c.yaml;
    EXPECT_EQ(result.error().mark.column, c.column) << c.yaml;
  }
}

// These faults lie in the structure of the text, not in a key or value the reader knows. A second
// document is marked at its `---`.
TEST(ConfigReader, RefusesWholeFileShapes) {
  const Refused cases[] = {
      {"spec: a\n---\nspec: b\n", "the text holds more than one YAML document", 2, 1},
      {"spec: [unclosed\n", "while parsing a flow sequence at line 1 column 7, did not find expected ',' or ']'", 2, 1},
      {"spec: a\n  bad: indent\n", "mapping values are not allowed in this context", 2, 6},
  };
  for (const Refused& c : cases) {
    yaml::Result<FileConfig> result = parse_config_text(c.yaml);
    ASSERT_FALSE(result.ok()) << c.yaml;
    EXPECT_EQ(result.error().message, c.message) << c.yaml;
    EXPECT_EQ(result.error().mark.line, c.line) << c.yaml;
    EXPECT_EQ(result.error().mark.column, c.column) << c.yaml;
  }
}

// describe_config_error receives the text again because the excerpt is taken from it; the mark
// selects the line and sets the caret. It must therefore be the text that was parsed.
TEST(ConfigReader, DescribesTheOffendingLine) {
  const std::string text = "spec: a\ngenerators:\n  py:\n    extra_fields: allow\n";
  yaml::Result<FileConfig> result = parse_config_text(text);
  ASSERT_FALSE(result.ok());
  // The number before the bar is the line number. The caret line has the same gutter width, so the
  // caret stands four characters into the quoted text, below column 5.
  EXPECT_EQ(describe_config_error(result.error(), text),
            std::string("unknown field `extra_fields`, expected one of ") + kGeneratorKeys +
                " at line 4 column 5\n"
                " 4 |     extra_fields: allow\n"
                "   |     ^");
}

// A long line is cut to a window around the column; "…" marks each cut and the caret stays under the fault.
TEST(ConfigReader, CutsALongOffendingLine) {
  // Long enough to push each line beyond the window, which shows 60 characters of the line, not
  // counting the cut marks.
  const std::string pad(100, 'x');
  // std::string(count, char) repeats a single byte, but the accented letter used below takes two
  // in UTF-8.
  const auto repeat = [](std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  struct Case {
    std::string text;
    std::string excerpt;
  };
  // In the first row the fault is at column 19, so the window starts with the line: 31 characters
  // up to the padding and 29 of it make 60. In the second the fault is at column 127, so the
  // window ends with the line: 49 of padding and the 11 of `, bogus: 1}` make 60. The caret there
  // moves one further right to allow for the leading cut mark.
  const Case cases[] = {
      // The fault near the start: the end of the line is cut.
      {"layout: {flat: ~, packaged: ~, " + pad + ": ~}\n",
       " 1 | layout: {flat: ~, packaged: ~, " + pad.substr(0, 29) + "\u2026\n"
       "   |                   ^"},
      // The fault far to the right: the start is cut.
      {"{spec: a, project-name: " + pad + ", bogus: 1}\n",
       " 1 | \u2026" + pad.substr(0, 49) + ", bogus: 1}\n"
       "   |  " + std::string(51, ' ') + "^"},
      // Characters, not bytes, are counted.
      {"{spec: a, project-name: " + repeat("\u00e9", 100) + ", bogus: 1}\n",
       " 1 | \u2026" + repeat("\u00e9", 49) + ", bogus: 1}\n"
       "   |  " + std::string(51, ' ') + "^"},
  };
  for (const Case& c : cases) {
    yaml::Result<FileConfig> result = parse_config_text(c.text);
    ASSERT_FALSE(result.ok()) << c.text;
    const std::string described = describe_config_error(result.error(), c.text);
    // The first line holds the message and the place, so the comparison starts after the first
    // newline. If there were none, npos + 1 wraps to 0 and the whole description is compared,
    // which fails and prints it.
    EXPECT_EQ(described.substr(described.find('\n') + 1), c.excerpt);
  }
}

// A file whose text may not be quoted: its message names the fault and the place, quotes no key, word, tag
// or line, and says why.
TEST(ConfigReader, WithheldTextIsNeverQuoted) {
  // Three spaces of nesting are shared by the rows that test a generator; the other rows put the
  // fault at the top level.
  const std::string gen = "generators:\n  py:\n    ";
  struct Case {
    std::string text;
    // Why the text is withheld. The reason in the message follows from this value and not from the
    // text: the kNulBytes row contains no NUL byte.
    ConfigText shown;
    std::string described;
  };
  // The marker word stands in turn as a key, a value, a tag, the value of a repeated key and an
  // alias name. What remains in the messages, such as the permitted words and the enum name
  // `Layout`, is the reader's own vocabulary. Line and column are still given, so the fault can be
  // found in the file.
  const Case cases[] = {
      {gen + "SECRET_KEY: 1\n", ConfigText::kThroughLink,
       std::string("unknown field, expected one of ") + kGeneratorKeys +
           " at line 3 column 5 (the file is reached through a symbolic link, so no text of it is shown)"},
      {gen + "layout: SECRET\n", ConfigText::kOutsideTree,
       "unknown variant, expected one of packaged, flat at line 3 column 13 (the file lies outside the working "
       "tree, so no text of it is shown)"},
      {gen + "layout: !SECRET flat\n", ConfigText::kNulBytes,
       "tagged enum does not match target enum `Layout` at line 3 column 13 (the file holds NUL bytes, so no "
       "text of it is shown)"},
      {"spec: a\nspec: SECRET\n", ConfigText::kThroughLink,
       "duplicate mapping key at line 2 column 1 (the file is reached through a symbolic link, so no text of it "
       "is shown)"},
      {"spec: *SECRET\n", ConfigText::kThroughLink,
       "unknown anchor in an alias at line 1 column 7 (the file is reached through a symbolic link, so no text "
       "of it is shown)"},
  };
  for (const Case& c : cases) {
    // Parse and description receive the same value. With the default, which the other tests use,
    // the message quotes the offending word and the description carries an excerpt.
    yaml::Result<FileConfig> result = parse_config_text(c.text, c.shown);
    ASSERT_FALSE(result.ok()) << c.text;
    EXPECT_EQ(describe_config_error(result.error(), c.text, c.shown), c.described);
  }
}

}  // namespace
}  // namespace tolvane::settings
