// One generation through the command line: the exact error line and exit status of each early failure, and
// an output directory that no failing generation touches.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "pipeline/generate_sdk.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tolvane::pipeline {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Runs the real binary once, so a test sees what a user would see: standard output, standard error
// and the exit status. The --no-config flag comes first, ahead of the subcommand, so a settings
// file on the machine can't change the result. The extra arguments go after --output and its
// value; a case can therefore add options but can't come between a flag and its path.
testing::BinaryRun generate(const fs::path& spec, const fs::path& output, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {"--no-config", "generate", "--spec", spec.string(), "--output", output.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  return testing::run_tolvane(args);
}

// The cases also fix which failure wins when a spec has several. refused.yaml has a wrong type
// under paths, yet the version is what gets reported; refused.json names the same kind of version,
// but its text breaks off, so the parse error is reported instead.
TEST(GeneratePipeline, EarlyFailuresPrintOneLineAndTouchNothing) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  // A row of the table. The line must contain {} because the loop replaces it without checking:
  // with no placeholder, find returns npos and replace throws std::out_of_range.
  struct Case {
    const char* name;
    const char* bytes;  // null: no file
    std::string line;   // {} stands for the spec path
  };
  const std::vector<Case> cases = {
      {"missing.yaml", nullptr, "could not read spec {}: No such file or directory (os error 2)"},
      {"api.txt", "openapi: 3.0.0\n", "unsupported spec extension for {}: expected .yml, .yaml, or .json"},
      {"syntax.yaml", "openapi: 3.0.0\npaths: {\n",
       "could not parse OpenAPI document {}: while parsing a flow node at line 3 column 1, did not find expected "
       "node content at line 3 column 1"},
      {"refused.yaml", "openapi: 3.1\npaths: 5\n",
       "invalid OpenAPI document {}: unsupported-openapi-version: openapi 3.1"},
      {"refused.json", R"({"openapi": "3.2.0", "paths": )",  // broken JSON: the probe passes, the load reports
       "could not parse OpenAPI document {}: EOF while parsing a value at line 1 column 30"},
      // The probe reads the version from the raw value tree, after the tree's reading.
      {"version.json", R"({"info": {"title": "t", "version": "1"}, "paths": {}, "openapi": "3.2.0"})",
       "invalid OpenAPI document {}: unsupported-openapi-version: openapi 3.2.0"},
      // The readers' notes let the cycle check pass over trees without extension members only.
      {"cycle.json",
       R"({"openapi": "3.0.0", "info": {"title": "t", "version": "1"}, "paths": {}, "components": {"schemas": )"
       R"({"A": {"type": "object", "x-tolvane-link": {"$ref": "#/components/schemas/A"}}}}})",
       "invalid OpenAPI document {}: extension-reference-cycle: components/schemas/A/x-tolvane-link"},
      {"cycle.yaml",
       "openapi: 3.0.0\ninfo: {title: t, version: '1'}\npaths: {}\ncomponents:\n  schemas:\n    A:\n"
       "      type: object\n      x-tolvane-link: {$ref: '#/components/schemas/A'}\n",
       "invalid OpenAPI document {}: extension-reference-cycle: components/schemas/A/x-tolvane-link"},
  };
  for (const Case& c : cases) {
    // A null bytes pointer gives a path inside the temporary directory without writing to it,
    // which is what makes the read fail.
    const fs::path spec = c.bytes == nullptr ? dir.path() / c.name : dir.write(c.name, c.bytes);
    const testing::BinaryRun run = generate(spec, out);
    std::string line = c.line;
    // Replaces the first {} with the full path, since the temporary directory's name isn't known
    // until the test runs.
    line.replace(line.find("{}"), 2, spec.string());
    // Compares the whole of standard error, so an additional warning or a second line would fail
    // the case too.
    EXPECT_EQ(run.err, "tolvane: " + line + "\n") << c.name;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.exit_status, 1) << c.name;
    // The test never creates this directory, so its existence would mean the generator did. The
    // cases share it: one that left it behind would make the later ones fail as well.
    EXPECT_FALSE(fs::exists(out)) << c.name;
  }
}

// The spec holds nothing but its version, so the refusal must come before info or paths are asked
// for.
TEST(GeneratePipeline, VornStrictChangesOnlyTheSuffix) {
  TempDir dir;
  const fs::path spec = dir.write("api.yaml", "openapi: 3.2.0\n");
  const testing::BinaryRun run = generate(spec, dir.path() / "out", {"--vorn-strict"});
  EXPECT_EQ(run.err, "tolvane: invalid OpenAPI document " + spec.string() +
                         ": unsupported-openapi-version: openapi 3.2.0 (vorn-strict refusal)\n");
  EXPECT_EQ(run.exit_status, 1);
}

TEST(GeneratePipeline, ARefusalOfTheLoadedDocumentEndsTheGenerationBeforeTheOutputIsCleared) {
  TempDir dir;
  // Version 3.0.3 gets past the version check, so this refusal comes from the content: a HEAD
  // operation with a request body.
  const fs::path spec = dir.write("api.yaml",
                                  "openapi: 3.0.3\ninfo: {title: Pets, version: '1'}\npaths:\n  /a:\n    head:\n"
                                  "      requestBody: {content: {application/json: {schema: {type: object}}}}\n"
                                  "      responses: {'200': {description: ok}}\n");
  // Fills the output directory as if from an earlier run, so that there is something to lose if
  // clearing came too early.
  dir.write("out/.vorn/metadata.json", "{}");
  dir.write("out/old.py", "x");
  const testing::BinaryRun run = generate(spec, dir.path() / "out", {"--layout", "flat", "--vorn-strict"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err, "tolvane: invalid OpenAPI document " + spec.string() +
                         ": head-request-body: HEAD /a; remove the request body, or make the operation another method"
                         " (vorn-strict refusal)\n");
  // Checks the content as well as the presence of the old file, so overwriting it would also be
  // caught.
  EXPECT_EQ(dir.read("out/old.py"), "x");
}

TEST(GeneratePipeline, UnusableNamesAreRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  // Uses a spec from the source tree, so that the names passed as options are what gets refused.
  const fs::path spec = fs::path(TOLVANE_SOURCE_DIR) / "examples/petstore.yaml";
  const fs::path out = dir.path() / "out";
  struct Case {
    std::vector<std::string> options;
    std::string line;
  };
  // The third row passes the package name check, because _2048game is an identifier. The class
  // name derived from it loses the underscore and becomes 2048GameApi, which starts with a digit,
  // so the error is about a name the user never typed.
  const std::vector<Case> cases = {
      {{"--package-name", "a/b"},
       "invalid package name \"a/b\": must be a single directory segment (no path separators, no `..`); pass a "
       "simple name like `my_api`"},
      {{"--package-name", "my-api"},
       "invalid package name \"my-api\": a package name must be a Python identifier (ASCII letters, digits and "
       "`_`, not starting with a digit, not a Python keyword) so that the package can be imported; pass a name "
       "like `my_api`"},
      {{"--package-name", "_2048game"},
       "invalid client class name \"2048GameApi\": a class name must be a Python identifier (ASCII letters, "
       "digits and `_`, not starting with a digit, not a Python keyword); set `client-class-name` (or pass "
       "`--client-class-name`) to a name like `_2048GameApi`"},
      {{"--client-class-name", "Pet-Client"},
       "invalid client class name \"Pet-Client\": a class name must be a Python identifier (ASCII letters, "
       "digits and `_`, not starting with a digit, not a Python keyword); set `client-class-name` (or pass "
       "`--client-class-name`) to a name like `Pet_Client`"},
  };
  for (const Case& c : cases) {
    const testing::BinaryRun run = generate(spec, out, c.options);
    // The last option is the rejected name, which tells the cases apart where the flag is the
    // same.
    EXPECT_EQ(run.err, "tolvane: " + c.line + "\n") << c.options.back();
    EXPECT_EQ(run.exit_status, 1) << c.options.back();
    EXPECT_FALSE(fs::exists(out)) << c.options.back();
  }
}

TEST(GeneratePipeline, AnUnresolvableRemoteReferenceIsALoadError) {
  TempDir dir;
  // The reference sits in a property of Pet, so Pet itself still has a schema of its own and the
  // load error is what surfaces. The next test makes the component itself the reference.
  const fs::path spec = dir.write("api.yaml",
                                  "openapi: 3.0.3\ninfo: {title: Pets, version: '1'}\npaths: {}\n"
                                  "components:\n  schemas:\n"
                                  "    Pet: {properties: {owner: {$ref: 'missing.yaml#/P'}}}\n");
  const testing::BinaryRun run = generate(spec, dir.path() / "out", {});
  EXPECT_EQ(run.exit_status, 1);
  // Only the start of the message is fixed; the text after "in" is left open.
  EXPECT_TRUE(run.err.starts_with("tolvane: could not resolve remote $ref `missing.yaml#/P` in ")) << run.err;
}

TEST(GeneratePipeline, ASchemaNameRefusalTakesThePlaceOfTheLoadError) {
  TempDir dir;
  // A component that is a reference to a missing file can form no type name: that is the cause reported.
  const fs::path spec = dir.write("api.yaml",
                                  "openapi: 3.0.3\ninfo: {title: Pets, version: '1'}\npaths: {}\n"
                                  "components:\n  schemas:\n    Pet: {$ref: 'missing.yaml#/Pet'}\n");
  const testing::BinaryRun run = generate(spec, dir.path() / "out", {"--vorn-strict"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.err, "tolvane: invalid OpenAPI document " + spec.string() +
                         ": type-name-not-letter-led: #/components/schemas/Pet cannot form a letter-led type name; "
                         "give it a valid declared type name (vorn-strict: Vorn refuses this document)\n");
}

// Calls the library function directly instead of the binary, so the error can be compared as a
// value rather than as printed text.
TEST(GenerateSdk, TheLoadErrorStandsWhenNoNameRefusalReplacesIt) {
  TempDir dir;
  // Parses as YAML, so the fallback reads the value tree; it finds no refusal and the load error is reported.
  const fs::path spec = dir.write("api.txt", "openapi: 3.0.0\npaths:\n  /a: {post: {x-vorn-ignore: true}}\n");
  settings::ResolvedSettings settings;
  settings.spec = spec;
  settings.output = dir.path() / "out";
  base::Result<GeneratedSdk> files = generate_sdk(settings);
  ASSERT_FALSE(files.ok());
  // The .txt extension decides the error even though the text is YAML, and the error carries the
  // spec's path.
  EXPECT_EQ(files.error(), base::Error(base::errors::UnknownSpecFormat{spec}));
}

}  // namespace
}  // namespace tolvane::pipeline
