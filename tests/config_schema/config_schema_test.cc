// The printed JSON Schema of the configuration file: byte for byte, and unchanged by any configuration.
#include "config_schema/config_schema.h"

#include <gtest/gtest.h>

#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tolvane::config_schema {
namespace {

// Checks the configuration schema in three ways: its text against a golden file, its structure
// through the JSON value, and the output of the real `schema` command. The golden file serves both
// the library call and the command, so the two cannot drift apart unnoticed.
std::string golden() { return testing::source_file("tests/config_schema/golden/config_schema.json"); }

// Searches depth first through objects and arrays and compares member names only, never string
// values. A configuration property that happened to have the searched name would count as well.
bool holds_key(const json::Value& value, std::string_view key) {
  if (value.is_object()) {
    for (const auto& [name, member] : value.as_object()) {
      if (name == key || holds_key(member, key)) return true;
    }
  }
  if (value.is_array()) {
    for (const json::Value& item : value.as_array()) {
      if (holds_key(item, key)) return true;
    }
  }
  return false;
}

// The golden file was reviewed against the required document; regenerate it with `tolvane schema`.
TEST(ConfigSchema, PrintedTextMatchesGolden) {
  // The function returns the text without a final line feed; the golden file, like the command's
  // output, has one.
  EXPECT_EQ(configuration_schema_text() + "\n", golden());
}

TEST(ConfigSchema, Shape) {
  const json::Value schema = configuration_schema();
  const json::Object& root = schema.as_object();
  // Positions are checked as well as names, because member order shows in the printed text:
  // `$schema` comes first and `$id` last of the eight.
  ASSERT_EQ(root.size(), 8u);
  EXPECT_EQ(root.entry(0).first, "$schema");
  EXPECT_EQ(root.entry(1).first, "title");
  EXPECT_EQ(root.entry(1).second.as_text(), "tolvane configuration");
  EXPECT_EQ(root.entry(7).first, "$id");
  EXPECT_EQ(root.get("properties")->as_object().size(), 11u);
  EXPECT_EQ(root.get("$defs")->as_object().get("GeneratorType")->as_object().get("oneOf")->as_array().size(), 1u);
  EXPECT_FALSE(holds_key(schema, "required"));
  EXPECT_FALSE(holds_key(schema, "default"));
  const std::string text = configuration_schema_text();
  // The searches run on serialised JSON, so a quote inside a description appears as a backslash
  // and a quote, and a line break as a backslash and an `n`.
  EXPECT_NE(text.find("typing.Literal[\\\"a\\\", \\\"b\\\"]"), std::string::npos);
  EXPECT_NE(text.find("Vorn has, so a team"), std::string::npos);
  EXPECT_NE(text.find(" — "), std::string::npos);
  EXPECT_NE(text.find("Vorn:\\n\\n- [`Packaged`]"), std::string::npos);
}

TEST(ConfigSchema, CommandIgnoresConfigurationAndEnvironment) {
  testing::TempDir dir;
  // The bracket is never closed, so this is not valid YAML, and loading it would fail. The bad
  // layout and the missing file named in the environment would do the same if they were consulted.
  dir.write("tolvane.yml", "not: [valid\n");
  const std::map<std::string, std::string> bad_env = {{"TOLVANE_LAYOUT", "bogus"}, {"TOLVANE_CONFIG", "missing.yml"}};
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"schema"}, {"--no-config", "schema"}, {"--config", "missing.yml", "schema"}}) {
    const testing::BinaryRun run = testing::run_tolvane_in(dir.path(), args, bad_env);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, golden());
    // Standard error must be empty too: a warning about the ignored configuration would also fail
    // the test.
    EXPECT_EQ(run.err, "");
  }
}

TEST(ConfigSchema, FailedWriteToStandardOutputFails) {
  // With a broken pipe as standard output, the command must end with status 1 and a message, and
  // not report success for text that was not delivered.
  const testing::BinaryRun run = testing::run_tolvane({"schema"}, testing::StdoutMode::BrokenPipe);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find("tolvane: could not write to standard output"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace tolvane::config_schema
