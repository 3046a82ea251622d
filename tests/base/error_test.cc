// Error messages of every variant, the rendering of paths, names and I/O errors, and the debug form.
#include "base/error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/result.h"
#include "base/text_display.h"

namespace tolvane::base {
namespace {

using std::filesystem::path;

// ENOENT is 2 on Linux, which is where the "(os error 2)" in the expected messages comes from. The
// cases that fail with EACCES or EISDIR end in 13 and 21 the same way, so these texts hold only
// where the system uses those numbers and descriptions.
const IoError kNotFound = IoError::from_errno(ENOENT);

TEST(ErrorMessage, EveryVariant) {
  // `message` is the whole expected text, compared for equality, so a changed word or an added
  // newline fails the row.
  struct Case {
    Error error;
    std::string message;
  };
  // The order of the rows is part of the test, because row i must hold the alternative with index
  // i. Paths and the names of rendered files appear bare in the messages, while package, class and
  // generator names appear in double quotes.
  const std::vector<Case> cases = {
      {errors::ReadSpec{path("api.yml"), kNotFound},
       "could not read spec api.yml: No such file or directory (os error 2)"},
      {errors::UnknownSpecFormat{path("api.txt")},
       "unsupported spec extension for api.txt: expected .yml, .yaml, or .json"},
      {errors::ParseSpec{path("api.yml"), "bad indent at line 3 column 1"},
       "could not parse OpenAPI document api.yml: bad indent at line 3 column 1"},
      {errors::RemoteRef{path("api.yml"), "https://x/y.yml#/a", "curl failed"},
       "could not resolve remote $ref `https://x/y.yml#/a` in api.yml: curl failed"},
      {errors::InvalidSpec{path("api.yml"), "head-request-body: HEAD /x has a body"},
       "invalid OpenAPI document api.yml: head-request-body: HEAD /x has a body"},
      {errors::InvalidPackageName{"a/b"},
       "invalid package name \"a/b\": must be a single directory segment (no path separators, no `..`); pass a "
       "simple name like `my_api`"},
      {errors::PackageNameNotIdentifier{"my-api", "my_api"},
       "invalid package name \"my-api\": a package name must be a Python identifier (ASCII letters, digits and "
       "`_`, not starting with a digit, not a Python keyword) so that the package can be imported; pass a name "
       "like `my_api`"},
      {errors::ClientClassNameNotIdentifier{"2048GameApi", "_2048GameApi"},
       "invalid client class name \"2048GameApi\": a class name must be a Python identifier (ASCII letters, "
       "digits and `_`, not starting with a digit, not a Python keyword); set `client-class-name` (or pass "
       "`--client-class-name`) to a name like `_2048GameApi`"},
      {errors::GeneratedNameTaken{"package-name", "certifi", "`certifi` is a package the SDK depends on", "certifi_api"},
       "invalid package name \"certifi\": `certifi` is a package the SDK depends on; set `package-name` (or pass "
       "`--package-name`) to another name, like `certifi_api`"},
      {errors::WriteOutput{path("out/x.py"), IoError::from_errno(EACCES)},
       "could not write out/x.py: Permission denied (os error 13)"},
      {errors::Render{"src/pkg/client.py", "unknown variable"},
       "template rendering failed for src/pkg/client.py: unknown variable"},
      {errors::Format{"src/pkg/client.py", "ruff was not found"},
       "formatting src/pkg/client.py with ruff failed: ruff was not found"},
      {errors::ReadConfig{path("tolvane.yml"), IoError::from_errno(EISDIR)},
       "could not read config tolvane.yml: Is a directory (os error 21)"},
      {errors::ConfigNotFound{path("missing.yml")}, "config file not found: missing.yml"},
      {errors::ParseConfig{path("tolvane.yml"), "unknown field `x`"},
       "invalid config tolvane.yml: unknown field `x`"},
      {errors::InvalidEnvOverride{"`TOLVANE_LAYOUT` must be `packaged` or `flat`, got `x`"},
       "invalid environment override: `TOLVANE_LAYOUT` must be `packaged` or `flat`, got `x`"},
      {errors::UnknownGenerator{"rust", "a, python"}, "unknown generator \"rust\"; available: a, python"},
      {errors::MissingSpec{"python"},
       "generator \"python\" has no spec: set `spec` in a config file, `TOLVANE_SPEC`, or pass `--spec`"},
      {errors::MissingOutput{"python"},
       "generator \"python\" has no output directory: set `output` in a config file, `TOLVANE_OUTPUT`, or pass "
       "`--output`"},
      {errors::OverridesWithMultipleGenerators{3},
       "per-generation flags (--spec/--output/--package-name/--project-name/--audience/--audience-strict) apply "
       "to a single generator, but 3 would run; name one (e.g. `tolvane generate <name>`) or set the values in "
       "the config file"},
      {errors::ConfigExists{path("tolvane.yml")}, "tolvane.yml already exists; pass --force to overwrite"},
      {errors::WriteConfig{path("no/dir/t.yml"), kNotFound},
       "could not write no/dir/t.yml: No such file or directory (os error 2)"},
  };
  // A new alternative of the variant fails here until it gets a row. The assertion also stops the
  // test before the loop, where one missing row in the middle would make every later index check
  // fail as well.
  ASSERT_EQ(cases.size(), std::variant_size_v<Error::Variant>);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // With the size check above, this proves that each alternative has exactly one row: there are
    // as many rows as alternatives, and row i has index i.
    EXPECT_EQ(cases[i].error.index(), i) << "cases follow the declaration order";
    EXPECT_EQ(error_message(cases[i].error), cases[i].message) << cases[i].error.variant_name();
  }
}

// The wording alone doesn't tell these two errors apart, so code that must distinguish them has to
// look at the alternative. Equality does: the path and the I/O error are the same on both sides,
// yet the errors differ.
TEST(ErrorMessage, WriteOutputAndWriteConfigReadTheSame) {
  Error output = errors::WriteOutput{path("a/b"), kNotFound};
  Error config = errors::WriteConfig{path("a/b"), kNotFound};
  EXPECT_EQ(error_message(output), error_message(config));
  EXPECT_NE(output, config);
}

// Line breaks inside a parser's message pass through unchanged. Because the comparison is exact,
// it also shows that no line end is appended.
TEST(ErrorMessage, MultiLineMessageIsKeptAndGetsNoNewline) {
  Error error = errors::ParseSpec{path("a.yml"), "line one\nline two"};
  EXPECT_EQ(error_message(error), "could not parse OpenAPI document a.yml: line one\nline two");
}

// A refusal that names several rules: one message each, every one a whole refusal of the document.
TEST(ErrorMessage, RefusalWithFurtherRulesGivesAMessageForEach) {
  // The third field holds the further rules. The first rule stays in the message field, so two
  // further entries give three messages, in the order in which they are stored.
  Error error = errors::InvalidSpec{path("a.yml"), "path-without-leading-slash: paths/pets", {"x: y", "z"}};
  EXPECT_EQ(error_messages(error),
            (std::vector<std::string>{"invalid OpenAPI document a.yml: path-without-leading-slash: paths/pets",
                                      "invalid OpenAPI document a.yml: x: y", "invalid OpenAPI document a.yml: z"}));
  // The single text is the same list joined with line breaks, without one after the last message.
  // The prefix with the path is repeated on each line, so a line can be read on its own.
  EXPECT_EQ(error_message(error),
            "invalid OpenAPI document a.yml: path-without-leading-slash: paths/pets\n"
            "invalid OpenAPI document a.yml: x: y\ninvalid OpenAPI document a.yml: z");
  EXPECT_EQ(error_debug(error),
            "InvalidSpec { path: \"a.yml\", message: \"path-without-leading-slash: paths/pets\", further: "
            "[\"x: y\", \"z\"] }");
  // Without further rules the list has one element rather than an additional empty one.
  EXPECT_EQ(error_messages(errors::InvalidSpec{path("a.yml"), "m"}),
            std::vector<std::string>{"invalid OpenAPI document a.yml: m"});
}

// The literal is split before `b` because a hex escape takes in all the hex digits that follow it,
// so `\x80b` would be read as one escape with a different value.
TEST(ErrorMessage, PathWithInvalidUtf8ShowsReplacementCharacters) {
  // Two stray continuation bytes give two replacement characters; a truncated sequence gives one.
  Error error = errors::ConfigNotFound{path(std::string("a\x80\x80" "b\xE2\x82" ".yml"))};
  EXPECT_EQ(error_message(error), "config file not found: a\uFFFD\uFFFDb\uFFFD.yml");
}

TEST(QuotedForm, EscapesAsNamesAreWritten) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const std::vector<Case> cases = {
      {"python", "\"python\""},
      {"", "\"\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\b", "\"a\\\\b\""},
      {"t\tr\rn\n", "\"t\\tr\\rn\\n\""},
      {std::string("nul\0end", 7), "\"nul\\0end\""},
      {"'single'", "\"'single'\""},
      {"bell\x07", "\"bell\\u{7}\""},
      {"del\x7F", "\"del\\u{7f}\""},
      {"zw\u200Bsp", "\"zw\\u{200b}sp\""},  // format character
      {"e\u0301", "\"e\\u{301}\""},         // combining acute accent extends a grapheme
      {"\u0301start", "\"\\u{301}start\""},
      {"line\u2028sep", "\"line\\u{2028}sep\""},
      {"caf\u00E9 \u65E5\u672C", "\"caf\u00E9 \u65E5\u672C\""},  // printable letters stand as they are
      {"\U0010FFFF", "\"\\u{10ffff}\""},                           // unassigned
  };
  for (const Case& c : cases) EXPECT_EQ(quoted_form(c.text), c.quoted) << c.text;
}

TEST(ErrorMessage, GeneratorNamesAreQuoted) {
  EXPECT_EQ(error_message(errors::UnknownGenerator{"my \"gen\"\\", "python"}),
            "unknown generator \"my \\\"gen\\\"\\\\\"; available: python");
  // The prefix is 17 characters long: `generator` and a space make 10, the quoted name with its
  // backslash makes 6, and the closing space makes 1.
  EXPECT_EQ(error_message(errors::MissingSpec{"a\"b"}).substr(0, 17), "generator \"a\\\"b\" ");
}

TEST(IoErrorText, SystemDescriptionAndNumber) {
  EXPECT_EQ(IoError::from_errno(ENOENT).display(), "No such file or directory (os error 2)");
  // A portable error code must give the same text as the errno it stands for, here 13 for
  // permission denied. An error made from a plain message has no number, so nothing is appended to
  // it.
  EXPECT_EQ(IoError::from_error_code(std::make_error_code(std::errc::permission_denied)).display(),
            "Permission denied (os error 13)");
  EXPECT_EQ(IoError::other("stream did not contain valid UTF-8").display(), "stream did not contain valid UTF-8");
}

// Strings and paths are quoted and escaped in the debug form, numbers stand bare, and an I/O error
// is nested with its code and description as separate fields.
TEST(ErrorDebug, VariantNameAndQuotedFields) {
  EXPECT_EQ(error_debug(errors::ReadSpec{path("a\"b.yml"), kNotFound}),
            "ReadSpec { path: \"a\\\"b.yml\", source: Os { code: 2, message: \"No such file or directory\" } }");
  EXPECT_EQ(error_debug(errors::OverridesWithMultipleGenerators{2}), "OverridesWithMultipleGenerators { count: 2 }");
  EXPECT_EQ(error_debug(errors::RemoteRef{path("a.yml"), "r", "m"}),
            "RemoteRef { path: \"a.yml\", reference: \"r\", message: \"m\" }");
}

Result<int> halve(int n) {
  // The test is `!= 0` rather than `== 1` because the remainder of a negative odd number is -1 in
  // C++.
  if (n % 2 != 0) return errors::InvalidEnvOverride{"odd"};
  return n / 2;
}

// The macro either declares `half` with the value or returns the error of the first call. For 8
// the steps are 4 and then 2; for 6 the first step gives 3 and the second call fails.
Result<int> quarter(int n) {
  TOLVANE_ASSIGN_OR_RETURN(int half, halve(n));
  return halve(half);
}

// The value of halve() is dropped and only its failure is passed on, which shows that the error of
// a Result<int> can leave a function that returns a Status. An empty Status means success.
Status check_even(int n) {
  // This comes before halve() so that a negative odd number is reported as "negative" and not as
  // "odd"; -2 would pass halve() altogether.
  if (n < 0) return errors::InvalidEnvOverride{"negative"};
  TOLVANE_TRY(halve(n));
  return {};
}

TEST(ResultType, CarriesValueOrError) {
  Result<int> good = quarter(8);
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(*good, 2);
  Result<int> bad = quarter(6);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(error_message(bad.error()), "invalid environment override: odd");
  EXPECT_TRUE(check_even(4).ok());
  EXPECT_FALSE(check_even(5).ok());
  EXPECT_EQ(error_message(check_even(-2).error()), "invalid environment override: negative");
}

}  // namespace
}  // namespace tolvane::base
