// The compare command over real configuration files and reference commands, with a stand-in for tolvane's own
// generation: verdicts, status lines, reports and diff files.
#include "compare/run_compare.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "base/error.h"
#include "compare/compare_reports.h"
#include "support/sanitizers.h"
#include "support/temp_dir.h"

namespace tolvane::compare {
namespace {

namespace fs = std::filesystem;

// Runs the whole compare command in a scratch project, with a shell command writing the reference
// tree and a lambda taking the place of tolvane's generation. In the matching and mismatching runs
// both sides write a README and one Python module that is equal after normalising, so the README
// alone decides the verdict. The fixture writes this spec and a configuration before each test,
// and `run` returns the status with both captured streams. The search for configurations and the
// report writer are also called directly, the latter with results built by hand.
constexpr std::string_view kSpec =
    "openapi: 3.0.0\ninfo: {title: Pets, version: '1'}\npaths: {}\n";

// Writes the tree that the stand-in generation produces.
Generation writes_readme(std::string readme) {
  // The text is captured by value because the returned generation is called after this function's
  // argument is gone. The tree goes wherever `settings.output` points at the time of the call.
  return [readme](settings::ResolvedSettings settings) -> base::Result<std::vector<base::GeneratedFile>> {
    fs::create_directories(settings.output / "src" / "pets");
    std::ofstream(settings.output / "README.md") << readme;
    std::ofstream(settings.output / "src" / "pets" / "__init__.py") << "x = 1\n";
    return std::vector<base::GeneratedFile>{};
  };
}

// The reference command writing the same tree, with `readme` as the README.
std::string reference_writing(std::string_view readme) {
  // The README text lands inside a single-quoted `printf` format, so callers write a line feed as
  // `\\n` for `printf` to expand, and the text must hold no single quote or percent sign. The
  // trailing comment in the module differs from tolvane's side on purpose, to exercise
  // normalising.
  return "cd \"$TOLVANE_REFERENCE_OUTPUT\" && mkdir -p src/pets && printf '" + std::string(readme) +
         "' > README.md && printf 'x = 1  # same once normalised\\n' > src/pets/__init__.py";
}

struct Ran {
  std::uint8_t status = 0;
  std::string err;
  std::string out;
};

// Reads the stream from its start and closes it, so the handle must not be used afterwards. The
// rewind is needed because writing left the position at the end.
std::string slurp(std::FILE* file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

Ran run(const fs::path& directory, CompareOptions options) {
  std::FILE* err = std::tmpfile();
  std::FILE* out = std::tmpfile();
  auto result = run_compare(options, directory, CompareOutput{err, out, false, "0.0.117"});
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().message);
  // Braced initialisation evaluates from left to right. A failed run gets 255, which matches none
  // of the statuses expected here (0 and 3), so later checks fail too instead of passing by
  // chance.
  return Ran{result.ok() ? *result : std::uint8_t{255}, slurp(err), slurp(out)};
}

// GoogleTest builds a new fixture object for each test, so each test gets its own project
// directory and no files carry over.
class RunCompare : public ::testing::Test {
 protected:
  void SetUp() override {
    project.write("spec.yml", kSpec);
    // The output directory is named so that a test can prove that comparing leaves the configured
    // output alone.
    project.write("tolvane.yml", "spec: spec.yml\noutput: never-written\n");
  }
  testing::TempDir project;
};

TEST_F(RunCompare, IdenticalTreesMatch) {
  Ran ran = run(project.path(), {.paths = {"."}, .reference_command = reference_writing("# Pets\\n"),
                                 .generation = writes_readme("# Pets\n")});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.err.find("compare: found config tolvane.yml\n"), std::string::npos) << ran.err;
  EXPECT_NE(ran.err.find("compare: tolvane.yml python: matched\n"), std::string::npos) << ran.err;
  // The two files are `README.md` and `src/pets/__init__.py`; the module counts as compared
  // although its raw text differs by a comment.
  EXPECT_NE(ran.err.find("  python: matched (layout packaged, 2 file(s) compared)\n"), std::string::npos) << ran.err;
  EXPECT_NE(ran.err.find("Result: every checked generator matched the reference (1 of 1, exit 0)\n"),
            std::string::npos);
  // Generation is pointed at another directory than the configured one, so a comparison must not
  // create or overwrite the user's own output.
  EXPECT_FALSE(fs::exists(project.path() / "never-written"));
}

TEST_F(RunCompare, ChangedReadmeLineMismatchesWithDiffFile) {
  // The diff directory is relative and does not exist yet: it is created below the project
  // directory, including its parent `out`.
  Ran ran = run(project.path(), {.paths = {"."}, .reference_command = reference_writing("# Changed\\n"),
                                 .diff_dir = "out/diffs", .generation = writes_readme("# Pets\n")});
  EXPECT_EQ(ran.status, 3) << ran.err;
  EXPECT_NE(ran.err.find("compare: tolvane.yml python: mismatched\n"), std::string::npos) << ran.err;
  EXPECT_NE(ran.err.find("    differing (1):\n      README.md\n    diff: out/diffs/001-tolvane.yml-python.diff\n"),
            std::string::npos)
      << ran.err;
  EXPECT_NE(ran.err.find("Result: 1 generator(s) mismatched the reference (exit 3)\n"), std::string::npos);
  // The Python module has no section here, because its only difference disappears in normalising.
  // The `001` in the name numbers the diff file.
  EXPECT_EQ(project.read("out/diffs/001-tolvane.yml-python.diff"),
            "# tolvane compare: tolvane.yml python\n"
            "# normalized diff: `-` reference, `+` tolvane\n"
            "\n--- reference/README.md\n+++ tolvane/README.md\n- # Changed\n+ # Pets\n");
}

TEST_F(RunCompare, FailingGenerationIsAMismatchAndJsonGoesToItsFile) {
  // Fails before writing anything, so there is no tolvane tree to compare with the reference.
  Generation failing = [](settings::ResolvedSettings) -> base::Result<std::vector<base::GeneratedFile>> {
    return base::Error(base::errors::ConfigNotFound{"nowhere.yml"});
  };
  // No paths are given, and the configuration in the project directory is still found.
  Ran ran = run(project.path(), {.reference_command = reference_writing("# Pets\\n"), .json = "report.json",
                                 .generation = failing});
  // A generation that fails counts as a mismatch, status 3, and not as a generator that could not
  // be checked, which gives status 4.
  EXPECT_EQ(ran.status, 3) << ran.err;
  const std::string json = project.read("report.json");
  EXPECT_NE(json.find("\"status\": \"mismatched\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"reason\": \"tolvane could not generate: "), std::string::npos) << json;
  // A failed generation has no meaningful duration, so the report holds null and not zero; the
  // reference's own time is still printed.
  EXPECT_NE(json.find("\"tolvane_seconds\": null"), std::string::npos) << json;
  EXPECT_NE(ran.err.find("timing: reference "), std::string::npos);
}

// A refusal that names two rules: the status line shows the first, the report's reason both, one a line.
TEST_F(RunCompare, RefusalOfTwoRulesIsReportedWithBoth) {
  Generation refusing = [](settings::ResolvedSettings) -> base::Result<std::vector<base::GeneratedFile>> {
    // The first rule is a field of its own and the further ones are a list. That is what lets the
    // status line show one rule while the report shows both.
    return base::Error(base::errors::InvalidSpec{"api.yaml", "path-without-leading-slash: paths/pets", {"x: y"}});
  };
  Ran ran = run(project.path(), {.reference_command = reference_writing("# Pets\\n"), .generation = refusing});
  EXPECT_EQ(ran.status, 3) << ran.err;
  EXPECT_NE(ran.err.find("python: mismatched (tolvane could not generate: invalid OpenAPI document api.yaml: "
                         "path-without-leading-slash: paths/pets)\n"),
            std::string::npos)
      << ran.err;
  // Continuation lines are indented by 12 columns, four for the block and eight for `reason: `, so
  // that they align with the text above.
  EXPECT_NE(ran.err.find("    reason: tolvane could not generate: invalid OpenAPI document api.yaml: "
                         "path-without-leading-slash: paths/pets\n"
                         "            invalid OpenAPI document api.yaml: x: y\n"),
            std::string::npos)
      << ran.err;
}

// Two READMEs of 200,000 lines that differ at both ends: the run reports the mismatch and writes its diff
// file within bounded memory and time.
TEST_F(RunCompare, LargeFilesDifferingAtBothEndsAreDiffed) {
  // Each side has 200,002 lines, and only the first and last differ. With no common start or end
  // to cut off, the diff has to cope with the whole length.
  std::string readme = "tolvane first\n";
  for (int i = 1; i <= 200'000; ++i) readme += "line " + std::to_string(i) + "\n";
  readme += "tolvane last\n";
  // The shell generates the lines itself with `seq` and `sed`, which keeps megabytes of text out
  // of the command line.
  const std::string reference =
      "cd \"$TOLVANE_REFERENCE_OUTPUT\" && mkdir -p src/pets && printf 'x = 1\\n' > src/pets/__init__.py && "
      "{ echo 'reference first'; seq 1 200000 | sed 's/^/line /'; echo 'reference last'; } > README.md";
  const auto start = std::chrono::steady_clock::now();
  Ran ran = run(project.path(), {.reference_command = reference, .diff_dir = "diffs",
                                 .generation = writes_readme(readme)});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(ran.status, 3) << ran.err;
  // Three unchanged lines are kept next to each change, so 200,000 - 6 = 199,994 lines are folded
  // into the one marker.
  EXPECT_EQ(project.read("diffs/001-tolvane.yml-python.diff"),
            "# tolvane compare: tolvane.yml python\n"
            "# normalized diff: `-` reference, `+` tolvane\n"
            "\n--- reference/README.md\n+++ tolvane/README.md\n"
            "- reference first\n+ tolvane first\n  line 1\n  line 2\n  line 3\n"
            "      \u22ee (199994 unchanged line(s))\n"
            "  line 199998\n  line 199999\n  line 200000\n- reference last\n+ tolvane last\n");
  // On Linux `ru_maxrss` is in kilobytes and is the peak of the whole process, so memory used by
  // tests that ran earlier in the same process counts as well. The base figure is 500 MB.
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss, tolvane::testing::peak_memory_bound_kb(500L * 1024));
}

TEST_F(RunCompare, ErrorsEndTheCommand) {
  std::FILE* err = std::tmpfile();
  // One path that does not exist fails the whole command, even though `.` beside it holds a usable
  // configuration. One stream serves for both outputs since its text is not read.
  auto missing = run_compare({.paths = {".", "nope"}}, project.path(), CompareOutput{err, err, false, "v"});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().message, "path not found: nope");
  // No reference command or generation is supplied, and the error is still the one about the
  // report file.
  auto bad_json = run_compare({.json = "no/such/dir/r.json"}, project.path(), CompareOutput{err, err, false, "v"});
  ASSERT_FALSE(bad_json.ok());
  EXPECT_TRUE(bad_json.error().message.starts_with("cannot write --json no/such/dir/r.json: "))
      << bad_json.error().message;
  std::fclose(err);
}

TEST_F(RunCompare, ConfigurationSearch) {
  project.write("a/tolvane.yaml", "x");
  project.write("a/.tolvane.yml", "x");
  project.write("b/tolvane.yml", "x");
  project.write("b/tolvane.yaml", "x");
  project.write("settings.yaml", "x");
  project.write(".git/tolvane.yml", "x");
  // At most one configuration is taken per directory: in `a` the plain `.yaml` name wins over the
  // dotted one, and in `b` `.yml` wins over `.yaml`. The `.git` directory is skipped,
  // `settings.yaml` is not a searched name, and the labels drop the leading `./`.
  auto found = search_configs({"./"}, project.path());
  ASSERT_TRUE(found.ok());
  std::vector<std::string> labels;
  for (const FoundConfig& config : *found) labels.push_back(config.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"tolvane.yml", "a/tolvane.yaml", "b/tolvane.yml"}));
  // A file that is named outright is accepted whatever it is called, so `settings.yaml` now
  // appears. `tolvane.yml` was already found through `.` and is listed only once.
  auto named = search_configs({".", "tolvane.yml", "settings.yaml"}, project.path());
  ASSERT_TRUE(named.ok());
  labels.clear();
  for (const FoundConfig& config : *named) labels.push_back(config.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"tolvane.yml", "a/tolvane.yaml", "b/tolvane.yml", "settings.yaml"}));
}

TEST(CompareReports, StatusLinesAndTotals) {
  CompareRun run;
  std::FILE* err = std::tmpfile();
  // No generator is set, so the report shows the entry as `(config)`. No status is set on either
  // result, and both count as `could_not_check`.
  GeneratorComparison config_failure;
  config_failure.config_file = "x/tolvane.yml";
  // The status line takes only the first line of the reason and drops its closing colon, giving
  // `bad config`; the report prints both lines in full.
  config_failure.reason = "bad config:\nsecond line";
  record_result(run, err, config_failure);
  GeneratorComparison unchecked;
  unchecked.config_file = "x/tolvane.yml";
  unchecked.generator = "python";
  // A tolvane time of zero leaves no ratio to compute, so the speed-up is `not measurable`, while
  // the saving is still 1.50 - 0.00 = 1.50 seconds.
  unchecked.timing = GeneratorTiming{.reference_seconds = 1.5, .tolvane_seconds = 0.0};
  record_result(run, err, unchecked);
  // Both outputs share the stream that took the status lines, so the text read back shows those
  // lines first and the report after them.
  auto status = write_compare_reports(run, {"."}, "/", CompareOutput{err, err, false, "v"});
  ASSERT_TRUE(status.ok());
  // With no mismatch, the two unchecked results decide the status. The mismatching runs above
  // return 3 instead.
  EXPECT_EQ(*status, 4);
  EXPECT_EQ(slurp(err),
            "compare: x/tolvane.yml: could_not_check (bad config)\n"
            "compare: x/tolvane.yml python: could_not_check\n"
            "\ntolvane compare report\n"
            "\nx/tolvane.yml\n"
            "  (config): could_not_check\n"
            "    reason: bad config:\n"
            "            second line\n"
            "  python: could_not_check\n"
            "    timing: reference 1.50s, tolvane 0.00s, speed-up not measurable, saved 1.50s\n"
            "\nTotals: 0 matched, 0 mismatched, 2 could not check\n"
            "Timing totals (1 generator(s) where both sides ran): reference 1.50s, tolvane 0.00s, speed-up not "
            "measurable, saved 1.50s\n"
            "Result: no mismatch, but 2 could not be checked (exit 4)\n");
}

}  // namespace
}  // namespace tolvane::compare
