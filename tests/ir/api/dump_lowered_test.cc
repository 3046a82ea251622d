// The dump-lowered test-support program: small documents in, what lowering makes of them out, compared with
// expected files; every corpus document lowers, twice with the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ir/api/lowering_passes.h"
#include "platform/process.h"
#include "support/corpus.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

// Runs the dump program with args and hands back its exit status, standard output and standard
// error. A program that runs and exits with 1 or 2 still counts as a result, which the usage
// checks below depend on. If it cannot be run at all, a failure is recorded and an empty
// ProcessOutput comes back, so the caller carries on and its own comparisons are made against
// empty text.
platform::ProcessOutput dump_lowered(std::vector<std::string> args) {
  // Swaps the last path component, so a TOLVANE_BINARY of build/tolvane gives build/dump-lowered.
  // Both programs must therefore be built into the same directory.
  const fs::path program = fs::path(TOLVANE_BINARY).parent_path() / "dump-lowered";
  args.insert(args.begin(), program.string());
  platform::RunResult result = platform::run_process(platform::Command{.argv = std::move(args)});
  // The fatal ASSERT form needs a function returning void, so this records the failure and the
  // next line supplies the fallback.
  EXPECT_TRUE(result.ok());
  return result.ok() ? result.output() : platform::ProcessOutput{};
}

// Binary mode keeps line endings as they are on disk, since the caller compares bytes. A file that
// cannot be opened reads as an empty string, so an absent expected file shows up as a mismatch
// with the output.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const fs::path kFixtures = fs::path(TOLVANE_SOURCE_DIR) / "tests/ir/api/fixtures";

// The view name serves twice: as the option and as part of the expected file's name. The row
// client, api runs dump-lowered --api on client/openapi.yaml and compares with
// client/expected.api.json, so a new row needs both files in its directory.
TEST(DumpLowered, EachViewOfEachFixtureIsItsReviewedFile) {
  struct Case {
    const char* fixture;
    const char* view;
    const char* note;  // the line on standard error, empty when none
  };
  const Case cases[] = {
      {"operations", "operations", ""},
      {"client", "client", ""},
      {"client", "api", ""},
      {"lowering", "api", ""},
      {"environments", "client", ""},
      {"errors", "endpoints", ""},
      {"endpoints_parameters", "endpoints", ""},
      {"endpoints_responses", "endpoints", ""},
      {"endpoints_bodies", "endpoints", ""},
      {"types_shapes", "types", ""},
      {"types_all_of", "types", ""},
      {"types_unions", "types", ""},
  };
  for (const Case& c : cases) {
    const fs::path dir = kFixtures / c.fixture;
    const platform::ProcessOutput output =
        dump_lowered({std::string("--") + c.view, (dir / "openapi.yaml").string()});
    EXPECT_TRUE(output.status.success()) << c.fixture << " " << c.view;
    EXPECT_EQ(output.stdout_bytes, read_file(dir / (std::string("expected.") + c.view + ".json")))
        << c.fixture << " " << c.view;
    // The exit status alone would let a stray warning through. With an empty note, any byte on
    // standard error fails the row.
    EXPECT_EQ(output.stderr_bytes, c.note) << c.fixture << " " << c.view;
  }
}

TEST(DumpLowered, OptionsReachTheLoweredApi) {
  const std::string spec = (kFixtures / "environments/openapi.yaml").string();
  const platform::ProcessOutput output =
      dump_lowered({"--api", spec, "--package-name", "acme", "--project-name", "acme-sdk", "--client-class-name",
                    "Acme", "--layout", "flat", "--enum-type", "literals", "--extra-fields", "forbid",
                    "--default-max-retries", "5"});
  EXPECT_TRUE(output.status.success());
  // These are plain text searches, so they rely on the dump writing one space after the colon.
  // AcmeEnvironment is given by no option: it shows that the configured client class name also
  // reaches the name of the environment type.
  for (const char* line : {"\"package_name\": \"acme\"", "\"project_name\": \"acme-sdk\"",
                           "\"client_class_name\": \"Acme\"", "\"class_name\": \"AcmeEnvironment\"",
                           "\"default_max_retries\": 5", "\"enum_type\": \"literals\"", "\"layout\": \"flat\"",
                           "\"extra_fields\": \"forbid\""}) {
    EXPECT_NE(output.stdout_bytes.find(line), std::string::npos) << line;
  }
}

TEST(DumpLowered, AConfiguredClientClassNameTakesThePlaceOfTheDefault) {
  const std::string spec = (kFixtures / "lowering/openapi.yaml").string();
  const platform::ProcessOutput standard = dump_lowered({"--api", spec});
  EXPECT_NE(standard.stdout_bytes.find("\"client_class_name\": \"PetStoreApiApi\""), std::string::npos);
  const platform::ProcessOutput configured = dump_lowered({"--api", spec, "--client-class-name", "Client"});
  EXPECT_NE(configured.stdout_bytes.find("\"client_class_name\": \"Client\""), std::string::npos);
  // The default must be gone from the whole dump, which also catches a name derived from it that
  // ignored the option.
  EXPECT_EQ(configured.stdout_bytes.find("PetStoreApiApi"), std::string::npos);
}

// Two exit codes are kept apart: 1 when the command line is well formed but a value or the
// document is refused, and 2 when the command line itself is wrong.
TEST(DumpLowered, ErrorsAndUsage) {
  const std::string spec = (kFixtures / "errors/openapi.yaml").string();
  const platform::ProcessOutput bad_package = dump_lowered({spec, "--package-name", "a/b"});
  EXPECT_EQ(bad_package.status.code(), 1);
  EXPECT_EQ(bad_package.stderr_bytes,
            "invalid package name \"a/b\": must be a single directory segment (no path separators, no `..`); pass a "
            "simple name like `my_api`\n");
  EXPECT_EQ(bad_package.stdout_bytes, "");

  const platform::ProcessOutput missing = dump_lowered({(kFixtures / "nope.yaml").string()});
  EXPECT_EQ(missing.status.code(), 1);
  // Only the start is compared, which leaves the path and the reason in the rest of the message
  // free to vary.
  EXPECT_TRUE(missing.stderr_bytes.starts_with("could not read spec ")) << missing.stderr_bytes;

  // In order: no document, two views, two documents, an unknown layout, an option without its
  // value, a negative count, an unknown option, --after with the types view, --after given twice,
  // and --after without a pass name.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"--client", "--api", spec}, {spec, spec}, {spec, "--layout", "tree"}, {spec, "--package-name"},
           {spec, "--default-max-retries", "-1"}, {spec, "--unknown"}, {"--types", "--after", "scope_enum", spec},
           {"--after", "scope_enum", "--after", "scope_enum", spec}, {spec, "--after"}}) {
    const platform::ProcessOutput usage = dump_lowered(args);
    EXPECT_EQ(usage.status.code(), 2);
    EXPECT_TRUE(usage.stderr_bytes.starts_with("usage: dump-lowered")) << usage.stderr_bytes;
  }
}

TEST(DumpLowered, AfterAPassShowsTheApiAsThatPassLeftIt) {
  const std::string spec = (kFixtures / "lowering/openapi.yaml").string();
  // Taking the name from the pass list keeps this check valid when a pass is added at the end. The
  // list must not be empty, as back() has no meaning then.
  const std::string_view last = ir::lowering_passes().back().name;
  for (const char* view : {"--api", "--client"}) {
    const platform::ProcessOutput whole = dump_lowered({view, spec});
    // Stopping after the last pass leaves nothing undone, so the dump has to equal the one made
    // without --after.
    const platform::ProcessOutput after_last = dump_lowered({view, "--after", std::string(last), spec});
    EXPECT_TRUE(after_last.status.success()) << view << ": " << after_last.stderr_bytes;
    EXPECT_EQ(after_last.stdout_bytes, whole.stdout_bytes) << view;
  }
  // Before the endpoints are lowered, the API holds none.
  const platform::ProcessOutput early = dump_lowered({"--after", "collect_client_headers", spec});
  EXPECT_TRUE(early.status.success()) << early.stderr_bytes;
  EXPECT_NE(early.stdout_bytes.find("\"endpoints\": []"), std::string::npos) << early.stdout_bytes;
  // The counterpart of the check above: the finished API of the same document has no empty
  // endpoint list, so the empty one comes from stopping early and not from the document.
  EXPECT_EQ(dump_lowered({"--api", spec}).stdout_bytes.find("\"endpoints\": []"), std::string::npos);

  const platform::ProcessOutput unknown = dump_lowered({"--after", "flatten", spec});
  // An unknown pass exits like a usage error but prints its own message, which lists the valid
  // names.
  EXPECT_EQ(unknown.status.code(), 2);
  EXPECT_EQ(unknown.stdout_bytes, "");
  std::string names;
  for (const ir::LoweringPass& pass : ir::lowering_passes()) {
    // The separator goes before each name but the first, so passes a, b and c read "a, b, c" with
    // nothing trailing.
    names += std::string(names.empty() ? "" : ", ") + std::string(pass.name);
  }
  EXPECT_EQ(unknown.stderr_bytes,
            "dump-lowered: no lowering pass is named \"flatten\"; the passes, in order: " + names + "\n");
}

TEST(DumpLowered, EveryCorpusDocumentLowersTwiceToTheSameBytes) {
  const fs::path corpus = testing::corpus_dir();
  std::vector<fs::path> documents;
  // The iterator does not descend into subdirectories and promises no order. Neither the order nor
  // the count matters below, since each document is judged on its own.
  for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".yaml" || extension == ".yml" || extension == ".json") documents.push_back(entry.path());
  }
  // Without this, an empty corpus directory would pass with nothing checked.
  ASSERT_FALSE(documents.empty());
  for (const fs::path& document : documents) {
    for (const char* view : {"--operations", "--client", "--types", "--endpoints", "--api"}) {
      const platform::ProcessOutput first = dump_lowered({view, document.string()});
      // The second run is a new process, so output that leaned on addresses or on some other state
      // of one process has a chance to differ.
      const platform::ProcessOutput second = dump_lowered({view, document.string()});
      EXPECT_TRUE(first.status.success()) << document << " " << view << ": " << first.stderr_bytes;
      // Two empty outputs would compare equal, so the content is checked separately.
      EXPECT_FALSE(first.stdout_bytes.empty()) << document << " " << view;
      EXPECT_EQ(first.stdout_bytes, second.stdout_bytes) << document << " " << view;
    }
  }
}

}  // namespace
}  // namespace tolvane
