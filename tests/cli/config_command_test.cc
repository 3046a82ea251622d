// The `config` listing: files read, each generator's rows with value and source, and its failures.
#include <gtest/gtest.h>

#include "cli/config_command.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tolvane::cli {
namespace {

using tolvane::testing::BinaryRun;
using tolvane::testing::run_tolvane_in;
using tolvane::testing::TempDir;

// The name is relative to the golden directory. The files hold the complete output, so a change to
// a row's wording, order or padding needs the matching file changed too.
std::string golden(const char* name) { return testing::source_file(std::string("tests/cli/golden/") + name); }

TEST(ConfigCommand, BuiltInDefaults) {
  TempDir dir;
  const BinaryRun run = run_tolvane_in(dir.path(), {"config"});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, golden("config_defaults.txt"));
  EXPECT_EQ(run.err, "");
}

TEST(ConfigCommand, LayersAndSources) {
  TempDir dir;
  // Keys at the top level apply to both generators, and those under a name only to that one. The
  // `false` and the 0 of generator b are set values and must not be taken for missing ones.
  dir.write("tolvane.yml",
            "spec: ./openapi.yml\naudience-strict: true\nlayout: flat\naudiences: [x]\n"
            "reference: {command: shared-ref}\n"
            "generators:\n"
            "  b:\n    type: python\n    package-name: café_api\n    vorn-strict: false\n"
            "    extra-fields: ignore\n    default-max-retries: 0\n"
            "    reference: {command: make reference into \"$TOLVANE_REFERENCE_OUTPUT\"}\n"
            "  a:\n    layout: packaged\n");
  // This names b again with a single key, so the two files have to be combined within the
  // generator.
  dir.write("extra.yml", "generators:\n  b:\n    output: file-out\n");
  // The successful exit shows that the environment accepts "LITERALS" in capitals, unlike the
  // choice words on the command line. The Failures test shows that an underscore in place of the
  // hyphen is still refused.
  const BinaryRun run =
      run_tolvane_in(dir.path(), {"--config", "tolvane.yml", "--config", "extra.yml", "config"},
                     {{"TOLVANE_OUTPUT", "env-out"}, {"TOLVANE_AUDIENCES", ","}, {"TOLVANE_ENUM_TYPE", "LITERALS"}});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, golden("config_two_generators.txt"));

  // One named generator; a discovered file is listed with the working directory joined.
  const BinaryRun one = run_tolvane_in(dir.path(), {"config", "a"});
  EXPECT_EQ(one.exit_status, 0) << one.err;
  EXPECT_NE(one.out.find("config files: " + (dir.path() / "tolvane.yml").string() + "\n\ngenerator `a`\n"),
            std::string::npos)
      << one.out;
  EXPECT_EQ(one.out.find("generator `b`"), std::string::npos);
}

TEST(ConfigCommand, NoConfigIgnoresFilesAndEnvironment) {
  TempDir dir;
  dir.write("tolvane.yml", "layout: flat\n");
  // The value "bogus" would end the run with an error if it were read, so success here proves that
  // the environment was skipped and not merely overruled.
  const BinaryRun run = run_tolvane_in(dir.path(), {"--no-config", "config"},
                                       {{"TOLVANE_LAYOUT", "flat"}, {"TOLVANE_ENUM_TYPE", "bogus"}});
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, golden("config_defaults.txt"));
}

TEST(ConfigCommand, TolvaneConfigNamesOneFile) {
  TempDir dir;
  // The comma is part of a single file name. If the variable were split at commas, the run would
  // look for a.yml and b.yml, which don't exist here.
  dir.write("a.yml,b.yml", "spec: from-env-config.yml\n");
  dir.write("tolvane.yml", "spec: discovered.yml\n");
  const BinaryRun named = run_tolvane_in(dir.path(), {"config"}, {{"TOLVANE_CONFIG", "a.yml,b.yml"}});
  EXPECT_EQ(named.exit_status, 0) << named.err;
  EXPECT_NE(named.out.find("config files: a.yml,b.yml\n"), std::string::npos) << named.out;
  EXPECT_NE(named.out.find("from-env-config.yml"), std::string::npos);
  // --config wins over TOLVANE_CONFIG; an empty TOLVANE_CONFIG means discovery.
  const BinaryRun flag = run_tolvane_in(dir.path(), {"--config", "tolvane.yml", "config"}, {{"TOLVANE_CONFIG", "x"}});
  EXPECT_NE(flag.out.find("config files: tolvane.yml\n"), std::string::npos) << flag.err;
  const BinaryRun empty = run_tolvane_in(dir.path(), {"config"}, {{"TOLVANE_CONFIG", ""}});
  EXPECT_NE(empty.out.find("discovered.yml"), std::string::npos) << empty.err;
}

TEST(ConfigCommand, Failures) {
  TempDir dir;
  const BinaryRun bad_env = run_tolvane_in(dir.path(), {"config"}, {{"TOLVANE_ENUM_TYPE", "python_enums"}});
  EXPECT_EQ(bad_env.exit_status, 1);
  // A bad override is found before anything is printed, so standard output stays empty. With an
  // unknown generator, below, the line about the config files has already been written when the
  // failure occurs.
  EXPECT_EQ(bad_env.out, "");
  EXPECT_EQ(bad_env.err,
            "tolvane: invalid environment override: `TOLVANE_ENUM_TYPE` must be `python-enums` or `literals`, got "
            "`python_enums`\n");

  const BinaryRun unknown = run_tolvane_in(dir.path(), {"config", "go"});
  EXPECT_EQ(unknown.exit_status, 1);
  EXPECT_EQ(unknown.out, "config files: none (built-in defaults)\n");
  EXPECT_EQ(unknown.err, "tolvane: unknown generator \"go\"; available: python\n");

  const BinaryRun missing = run_tolvane_in(dir.path(), {"--config", "nope.yml", "config"});
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.err, "tolvane: config file not found: nope.yml\n");
}

// A value starts 18 characters after the start of its name; `default-max-retries` has 19, so it
// gets one blank and pushes the rest to the right. "ünïcödé" has 7 characters but 11 bytes in
// UTF-8, so padding by bytes would place the source four columns too far left.
TEST(ConfigCommand, RowsPadByCharacters) {
  EXPECT_EQ(config_row_text("spec", std::string("./openapi.yml"), settings::ValueSource::kShared),
            "  spec              ./openapi.yml                (shared)\n");
  EXPECT_EQ(config_row_text("default-max-retries", std::string("2"), settings::ValueSource::kDefault),
            "  default-max-retries 2                            (default)\n");
  EXPECT_EQ(config_row_text("package-name", std::string("ünïcödé"), settings::ValueSource::kEnv),
            "  package-name      ünïcödé                      (env)\n");
  EXPECT_EQ(config_row_text("output", std::nullopt, settings::ValueSource::kDefault),
            "  output            (unset)                      (default)\n");
}

}  // namespace
}  // namespace tolvane::cli
