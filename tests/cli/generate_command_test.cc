// The generate command: configuration and environment first, then one generation per selected generator.
#include "cli/generate_command.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "settings/fake_environment.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tolvane::cli {
namespace {

using settings::testing::fake_environment;
using tolvane::testing::BinaryRun;
using tolvane::testing::run_tolvane_in;
using tolvane::testing::TempDir;

// Records each generation's settings, fails the one whose spec is "fail.yml" and gives `warnings` to each
// other one.
struct FakeGeneration {
  // Settings in the order of the calls, the failing one included because it is recorded before its
  // spec is checked. The size therefore tells how many generations were started.
  std::vector<settings::ResolvedSettings> seen;
  // Copied into the result at each call, so a test may change the list between two runs.
  base::Warnings warnings;

  // The callable holds a pointer to this object, which must therefore outlive the run and not be
  // moved meanwhile. In return the test can read `seen` afterwards.
  Generation callable() {
    return [this](settings::ResolvedSettings resolved,
                  const std::vector<std::filesystem::path>&) -> base::Result<pipeline::GeneratedSdk> {
      seen.push_back(resolved);
      if (resolved.spec == "fail.yml") return base::Error(base::errors::InvalidSpec{resolved.spec, "refused"});
      // These three entries are the "3 files" of the expected status lines.
      return pipeline::GeneratedSdk{{{"a.py", ""}, {"b.py", ""}, {"c.py", ""}}, warnings};
    };
  }
};

struct Outcome {
  std::string error;  // empty on success
  std::string status_lines;
};

// Calls run_generate inside the test process with a fake environment built from `env`, then turns
// its result and everything written to the status stream into an Outcome.
Outcome run(const std::vector<std::filesystem::path>& configs, const std::optional<std::string>& generator,
            const settings::CliOverrides& overrides, FakeGeneration& generation,
            std::map<std::string, std::string, std::less<>> env = {}) {
  std::FILE* status = std::tmpfile();
  // The result is held back until the stream has been read, so a failed run still yields the
  // status lines it wrote before the error.
  const base::Status result = run_generate(configs, false, generator, overrides, fake_environment(std::move(env)),
                                           generation.callable(), status);
  // After the writes the stream stands at its end, and without the rewind the loop would read
  // nothing. A line longer than 255 characters arrives in pieces, which += joins again.
  std::rewind(status);
  std::string lines;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, status) != nullptr) lines += buffer;
  std::fclose(status);
  return {result.ok() ? "" : base::error_message(result.error()), lines};
}

TEST(GenerateCommand, OneStatusLinePerGenerator) {
  TempDir dir;
  // b stands before a, so the expected output shows the order of the file and not an alphabetical
  // one. The paths are printed as written: ./a keeps its "./".
  const auto two = dir.write("two.yml", "generators:\n  b: {spec: b.yml, output: out/b}\n  a: {spec: a.yml, output: ./a}\n");
  FakeGeneration generation;
  const Outcome both = run({two}, std::nullopt, {}, generation);
  EXPECT_EQ(both.error, "");
  EXPECT_EQ(both.status_lines, "b: generated 3 files into out/b\na: generated 3 files into ./a\n");
  ASSERT_EQ(generation.seen.size(), 2u);
  EXPECT_EQ(generation.seen[0].spec, "b.yml");

  // With one generator named, the status line carries no "a: " prefix.
  const Outcome one = run({two}, "a", {}, generation);
  EXPECT_EQ(one.status_lines, "generated 3 files into ./a\n");
}

TEST(GenerateCommand, WarningsPrecedeTheirStatusLineEscapedAndCapped) {
  using base::WarningKind;
  TempDir dir;
  const auto two = dir.write("two.yml", "generators:\n  b: {spec: b.yml, output: out/b}\n  a: {spec: a.yml, output: ./a}\n");
  FakeGeneration generation;
  generation.warnings = {{"paths//p\x1b[2J/get", "left\nout", WarningKind::OperationLeftOut}};
  EXPECT_EQ(run({two}, std::nullopt, {}, generation).status_lines,
            "tolvane: warning: paths//p\\u{1b}[2J/get: left\\nout\nb: generated 3 files into out/b\n"
            "tolvane: warning: paths//p\\u{1b}[2J/get: left\\nout\na: generated 3 files into ./a\n");

  // Sub-clients left out come first, then the other losses of operations, each group in its order; past twenty
  // lines, one count per kind, in the order of the kinds' first warnings.
  generation.warnings.clear();
  for (int i = 1; i <= 23; ++i) {
    generation.warnings.push_back({"paths//p" + std::to_string(i), "untyped", WarningKind::SchemaWithoutType});
  }
  // Six more warnings of other kinds make 29 in all. The sub-client and the two operations are
  // pushed after the schemas, so they reach the top only if the output is regrouped.
  generation.warnings.push_back({"paths//r1", "empty", WarningKind::ResponseWithoutContent});
  generation.warnings.push_back({"paths//q1", "gone", WarningKind::OperationLeftOut});
  generation.warnings.push_back({"paths//r2", "empty", WarningKind::ResponseWithoutContent});
  generation.warnings.push_back({"paths//x1", "gone", WarningKind::ParameterLeftOut});
  generation.warnings.push_back({"sub-client s", "gone", WarningKind::SubClientLeftOut});
  generation.warnings.push_back({"paths//q2", "read as empty", WarningKind::OperationReadEmpty});
  std::string expected = "tolvane: warning: sub-client s: gone\ntolvane: warning: paths//q1: gone\n"
                         "tolvane: warning: paths//q2: read as empty\n";
  // Three of the twenty lines are taken, which leaves 17 for the 23 schema warnings. The remaining
  // 6 schemas, 2 responses and 1 parameter are counted below: 20 + 9 = 29.
  for (int i = 1; i <= 17; ++i) expected += "tolvane: warning: paths//p" + std::to_string(i) + ": untyped\n";
  expected +=
      "tolvane: warning: and 6 more schemas read without a type\n"
      "tolvane: warning: and 2 more responses read without content\n"
      "tolvane: warning: and 1 more parameter left out\ngenerated 3 files into ./a\n";
  EXPECT_EQ(run({two}, "a", {}, generation).status_lines, expected);

  // Keeps p1 to p20, exactly the limit: each one is printed and no count line follows.
  generation.warnings.resize(20);
  const std::string twenty = run({two}, "a", {}, generation).status_lines;
  EXPECT_EQ(twenty.find("more"), std::string::npos);
  EXPECT_TRUE(twenty.ends_with("paths//p20: untyped\ngenerated 3 files into ./a\n"));
}

TEST(GenerateCommand, FirstFailureEndsTheRunAfterEarlierGenerations) {
  TempDir dir;
  const auto three = dir.write("three.yml",
                               "generators:\n  first: {spec: a.yml, output: out/1}\n  second: {spec: fail.yml, output: "
                               "out/2}\n  third: {spec: a.yml, output: out/3}\n");
  FakeGeneration generation;
  const Outcome outcome = run({three}, std::nullopt, {}, generation);
  EXPECT_EQ(outcome.error, "invalid OpenAPI document fail.yml: refused");
  EXPECT_EQ(outcome.status_lines, "first: generated 3 files into out/1\n");
  // Two calls, for first and second; third is never reached.
  EXPECT_EQ(generation.seen.size(), 2u);

  // Every generator is resolved before the first one runs: one that cannot be stops the run before any.
  const auto missing = dir.write("missing.yml", "output: out\ngenerators:\n  first: {spec: a.yml}\n  second: {}\n");
  // A new fake is needed, because `generation` already holds two entries and could not show that
  // nothing ran.
  FakeGeneration again;
  // Both generators inherit the output `out`, yet the error is the missing spec: that is reported
  // ahead of the shared directory.
  const Outcome unresolved = run({missing}, std::nullopt, {}, again);
  EXPECT_EQ(unresolved.error,
            "generator \"second\" has no spec: set `spec` in a config file, `TOLVANE_SPEC`, or pass `--spec`");
  EXPECT_EQ(unresolved.status_lines, "");
  EXPECT_TRUE(again.seen.empty());
}

TEST(GenerateCommand, GeneratorsSharingAnOutputDirectoryAreRefusedBeforeAnyRuns) {
  TempDir dir;
  const auto shared =
      dir.write("shared.yml", "spec: a.yml\ngenerators:\n  lib: {output: out}\n  flat: {output: ./out/, layout: flat}\n");
  FakeGeneration generation;
  const Outcome refused = run({shared}, std::nullopt, {}, generation);
  // `out` and `./out/` differ as text but name one directory, so comparing the strings as written
  // would miss the clash. The message quotes the path of the second generator.
  EXPECT_EQ(refused.error, "could not write ./out/: generators \"lib\" and \"flat\" both write into this directory; "
                           "give each its own output");
  EXPECT_TRUE(generation.seen.empty());
}

TEST(GenerateCommand, PerGenerationOptionsNeedOneGenerator) {
  TempDir dir;
  const auto two = dir.write("two.yml", "spec: s.yml\noutput: o\ngenerators:\n  b: {}\n  a: {}\n");
  settings::CliOverrides overrides;
  overrides.extra_fields = settings::ExtraFields::Ignore;  // not one the message names, refused all the same
  FakeGeneration generation;
  // b and a also share the output `o`, so this message shows that the check for per-generation
  // options comes before the one for shared directories.
  const Outcome refused = run({two}, std::nullopt, overrides, generation);
  EXPECT_EQ(refused.error,
            "per-generation flags (--spec/--output/--package-name/--project-name/--audience/--audience-strict) apply "
            "to a single generator, but 2 would run; name one (e.g. `tolvane generate <name>`) or set the values in "
            "the config file");
  EXPECT_TRUE(generation.seen.empty());

  // Naming a leaves one generation, so the override is accepted and the output shared with b no
  // longer matters. The refused run recorded nothing, which is why `seen` holds one entry
  // afterwards.
  const Outcome named = run({two}, "a", overrides, generation);
  EXPECT_EQ(named.error, "");
  ASSERT_EQ(generation.seen.size(), 1u);
  EXPECT_EQ(generation.seen[0].extra_fields, settings::ExtraFields::Ignore);
}

TEST(GenerateCommand, EnvironmentIsReadBeforeSelection) {
  TempDir dir;
  const auto empty = dir.write("empty.yml", "");
  FakeGeneration generation;
  // Three inputs are wrong at once: the generator name and both variables. The single message
  // fixes the order, with the environment ahead of the name and TOLVANE_AUDIENCE_STRICT ahead of
  // TOLVANE_LAYOUT.
  const Outcome outcome = run({empty}, "nope", {}, generation,
                              {{"TOLVANE_AUDIENCE_STRICT", "maybe"}, {"TOLVANE_LAYOUT", "bogus"}});
  EXPECT_EQ(outcome.error, "invalid environment override: `TOLVANE_AUDIENCE_STRICT` must be `true` or `false`, got `maybe`");
}

TEST(GenerateCommand, BinaryReportsEachFailureOnce) {
  TempDir dir;
  // --no-config reads no TOLVANE_* variable.
  const BinaryRun no_config =
      run_tolvane_in(dir.path(), {"--no-config", "generate"}, {{"TOLVANE_LAYOUT", "bogus"}, {"TOLVANE_SPEC", "x.yml"}});
  EXPECT_EQ(no_config.exit_status, 1);
  // The bogus layout raises no error and x.yml is not taken as the spec, so neither variable had
  // an effect.
  EXPECT_EQ(no_config.err,
            "tolvane: generator \"python\" has no spec: set `spec` in a config file, `TOLVANE_SPEC`, or pass `--spec`\n");

  // --config wins over TOLVANE_CONFIG.
  const BinaryRun config = run_tolvane_in(dir.path(), {"--config", "b.yml"}, {{"TOLVANE_CONFIG", "a.yml"}});
  // Neither a.yml nor b.yml exists, so the name in the message tells which setting was followed.
  EXPECT_EQ(config.err, "tolvane: config file not found: b.yml\n");
  const BinaryRun env_config = run_tolvane_in(dir.path(), {}, {{"TOLVANE_CONFIG", "a.yml"}});
  EXPECT_EQ(env_config.err, "tolvane: config file not found: a.yml\n");

  // A generation that fails writes nothing.
  const BinaryRun generation = run_tolvane_in(
      dir.path(), {"generate", "--spec", "api.yml"}, {{"TOLVANE_OUTPUT", "out"}, {"TOLVANE_LAYOUT", "FLAT"}});
  // The error concerns the spec file and not the layout, so `FLAT` in capitals gets past the check
  // of the environment.
  EXPECT_EQ(generation.exit_status, 1);
  EXPECT_EQ(generation.err, "tolvane: could not read spec api.yml: No such file or directory (os error 2)\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
}

}  // namespace
}  // namespace tolvane::cli
