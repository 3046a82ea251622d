// Generator selection and the precedence of the five layers: command line, environment, block, shared, default.
#include "settings/resolution.h"

#include <gtest/gtest.h>

#include "settings/config_reader.h"
#include "settings/fake_environment.h"
#include "settings/settings_dump.h"

namespace tolvane::settings {
namespace {

using testing::fake_environment;

// Runs the settings pipeline from text to result and compares strings. A YAML text becomes the
// file layer, a map of variables becomes the environment layer, and both go with the command-line
// overrides into one resolution, whose record or error is flattened to one line. Further tests
// check which generator names are selected, and which layer each key of the table takes its value
// from.
FileConfig config_of(const char* yaml) {
  yaml::Result<FileConfig> parsed = parse_config_text(yaml);
  // ADD_FAILURE marks the test failed without returning, since a fatal assertion cannot be used in
  // a function that returns a value; the caller goes on with an empty config.
  if (!parsed.ok()) ADD_FAILURE() << parsed.error().message;
  return parsed.ok() ? std::move(parsed).value() : FileConfig{};
}

// The three optional names are printed only when set, so an expected line without `package=` also
// asserts that no layer supplied one. The other fields are printed every time, which makes each
// row check the defaults it does not mention.
std::string dump(const ResolvedSettings& r) {
  std::string out = "spec=" + r.spec.native() + " output=" + r.output.native();
  if (r.package_name) out += " package=" + *r.package_name;
  if (r.project_name) out += " project=" + *r.project_name;
  if (r.client_class_name) out += " client=" + *r.client_class_name;
  out += " audiences=" + testing::dump_value(r.audiences);
  out += std::string(" audience-strict=") + (r.audience_strict ? "true" : "false");
  out += std::string(" vorn-strict=") + (r.vorn_strict ? "true" : "false");
  out += " " + std::string(word(r.extra_fields)) + " " + std::string(word(r.enum_type));
  out += " retries=" + std::to_string(r.default_max_retries) + " " + std::string(word(r.layout));
  return out;
}

// One row: `config` is YAML text, `env` holds the only variables the resolution sees, and
// `expected` is either a dump line or "error: " followed by the message.
struct Case {
  const char* name;
  const char* config;
  std::map<std::string, std::string, std::less<>> env;
  settings::CliOverrides overrides;
  std::string generator;
  std::string expected;
};

// Lets a row fill in overrides inline: a lambda without captures converts to the function pointer.
// Fields it leaves alone stay unset, so lower layers show through.
settings::CliOverrides cli_with(void (*fill)(settings::CliOverrides&)) {
  settings::CliOverrides overrides;
  fill(overrides);
  return overrides;
}

TEST(ResolveGenerator, Layers) {
  // A generator without a block still resolves here: asking for "api" when only ' api ' is
  // configured gives the packaged layout, not that block's flat one, and no error. Rejecting
  // unknown names is left to select_generators.
  const Case cases[] = {
      {"built-in defaults", "", {{"TOLVANE_SPEC", "s.yml"}, {"TOLVANE_OUTPUT", "out"}}, {}, "python",
       "spec=s.yml output=out audiences=[] audience-strict=false vorn-strict=false allow python-enums retries=2 "
       "packaged"},
      {"no spec anywhere", "", {}, {}, "python",
       "error: generator \"python\" has no spec: set `spec` in a config file, `TOLVANE_SPEC`, or pass `--spec`"},
      {"spec without output", "spec: a.yml\n", {}, {}, "python",
       "error: generator \"python\" has no output directory: set `output` in a config file, `TOLVANE_OUTPUT`, or "
       "pass `--output`"},
      {"neither: spec is reported first", "generators:\n  \"a\\\"b\": {}\n", {}, {}, "a\"b",
       "error: generator \"a\\\"b\" has no spec: set `spec` in a config file, `TOLVANE_SPEC`, or pass `--spec`"},
      {"block over shared, whole lists",
       "spec: shared.yml\noutput: shared-out\naudiences: [y, z]\nvorn-strict: true\n"
       "generators:\n  g: {spec: own.yml, audiences: [x], enum-type: literals, extra-fields: forbid}\n",
       {}, {}, "g",
       "spec=own.yml output=shared-out audiences=[x] audience-strict=false vorn-strict=true forbid literals "
       "retries=2 packaged"},
      {"an empty list in the environment clears the files' audiences",
       "spec: a\noutput: b\naudiences: [y]\ngenerators:\n  g: {audiences: [x]}\n", {{"TOLVANE_AUDIENCES", " , "}}, {},
       "g", "spec=a output=b audiences=[] audience-strict=false vorn-strict=false allow python-enums retries=2 "
            "packaged"},
      {"an empty text in a block counts as set", "output: o\ngenerators:\n  g: {spec: ''}\n",
       {{"TOLVANE_PACKAGE_NAME", "pkg"}}, {}, "g",
       "spec= output=o package=pkg audiences=[] audience-strict=false vorn-strict=false allow python-enums "
       "retries=2 packaged"},
      {"environment over block, command line over environment",
       "spec: a\noutput: b\ngenerators:\n  g: {layout: flat, default-max-retries: 7, vorn-strict: true}\n",
       {{"TOLVANE_LAYOUT", "packaged"}, {"TOLVANE_DEFAULT_MAX_RETRIES", "5"}},
       cli_with([](settings::CliOverrides& o) {
         // Zero counts as set: it beats the environment's 5, which beats the block's 7, so the
         // line ends in `retries=0 packaged`.
         o.default_max_retries = 0;
         o.output = "cli-out";
         o.audience_strict = true;
       }),
       "g",
       "spec=a output=cli-out audiences=[] audience-strict=true vorn-strict=true allow python-enums retries=0 "
       "packaged"},
      {"command line layout", "spec: a\noutput: b\ngenerators:\n  g: {layout: packaged}\n",
       {{"TOLVANE_LAYOUT", "packaged"}}, cli_with([](settings::CliOverrides& o) { o.layout = Layout::Flat; }), "g",
       "spec=a output=b audiences=[] audience-strict=false vorn-strict=false allow python-enums retries=2 flat"},
      {"the built-in generator takes no block", "spec: a\noutput: b\ngenerators:\n  g: {enum-type: literals}\n", {},
       {}, "python",
       "spec=a output=b audiences=[] audience-strict=false vorn-strict=false allow python-enums retries=2 "
       "packaged"},
      {"names are exact", "spec: a\noutput: b\ngenerators:\n  ' api ': {layout: flat}\n", {}, {}, "api",
       "spec=a output=b audiences=[] audience-strict=false vorn-strict=false allow python-enums retries=2 "
       "packaged"},
  };
  for (const Case& c : cases) {
    const FileConfig config = config_of(c.config);
    cli::Result<GeneratorSettings> env = read_environment_layer(fake_environment(c.env));
    // A fatal check, because `*env` is read next; it ends the whole test, whereas a mismatch at
    // the end of the loop body lets the remaining rows run.
    ASSERT_TRUE(env.ok()) << c.name;
    cli::Result<ResolvedSettings> resolved = resolve_generator(c.generator, config, *env, c.overrides);
    // Errors and records share one comparison. A dump starts with "spec=", so a row that expects
    // an error cannot pass on a successful resolution.
    const std::string got = resolved.ok() ? dump(*resolved) : "error: " + cli::error_message(resolved.error());
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// Gives the selected names joined by commas in the order returned, or the error text, so each rule
// below is a single string comparison.
std::string selected(const char* yaml, std::optional<std::string> name) {
  cli::Result<std::vector<std::string>> names = select_generators(config_of(yaml), name);
  if (!names.ok()) return "error: " + cli::error_message(names.error());
  std::string out;
  for (const std::string& n : *names) out += (out.empty() ? "" : ",") + n;
  return out;
}

TEST(SelectGenerators, Rules) {
  // `b` stands before `a` so that the result "b,a" shows configuration order rather than sorted
  // order.
  const char* two = "generators:\n  b: {}\n  a: {}\n";
  EXPECT_EQ(selected("", std::nullopt), "python");
  EXPECT_EQ(selected(two, std::nullopt), "b,a");
  EXPECT_EQ(selected(two, "a"), "a");
  // The built-in generator can be named beside configured ones, though selecting without a name
  // leaves it out. Names are case-sensitive, as the next check shows.
  EXPECT_EQ(selected(two, "python"), "python");
  EXPECT_EQ(selected(two, "Python"), "error: unknown generator \"Python\"; available: b, a, python");
  EXPECT_EQ(selected("", "go"), "error: unknown generator \"go\"; available: python");
  // With a configured block called python, the list of available names holds it once, not a second
  // time as the built-in.
  EXPECT_EQ(selected("generators:\n  b: {}\n  python: {}\n", "x"), "error: unknown generator \"x\"; available: b, python");
}

TEST(LayerSettings, SourcesFollowTheKeyTable) {
  // `spec` is set in both file layers, `extra-fields` in the block and the environment, and
  // `reference` in both file layers but with a command only in the shared one.
  const FileConfig config = config_of(
      "spec: shared.yml\nreference: {command: shared-ref}\n"
      "generators:\n  g: {type: python, spec: own.yml, reference: {}, extra-fields: ignore}\n");
  cli::Result<GeneratorSettings> env =
      read_environment_layer(fake_environment({{"TOLVANE_EXTRA_FIELDS", "forbid"}, {"TOLVANE_OUTPUT", "o"}}));
  ASSERT_TRUE(env.ok());
  const LayeredSettings layered = layer_settings(GeneratorSettings{}, *env, config.generators.get("g"), config.shared);
  std::string sources;
  visit_settings(
      [&](const SettingKey& key, const auto&) {
        // The index comes from the key's address, which works only while visit_settings passes
        // references to the elements of kSettingKeys itself; a copied key would make the
        // subtraction meaningless. `sources` is indexed in the same order as that table.
        const std::size_t i = static_cast<std::size_t>(&key - kSettingKeys.data());
        sources += std::string(key.key) + ":" + std::string(value_source_word(layered.sources[i])) + " ";
      },
      layered.values);
  // `extra-fields` comes from the environment although the block says `ignore`, and `spec` from
  // the block although a shared one exists. Each entry ends with a space, hence the one at the end
  // of the expected text.
  EXPECT_EQ(sources,
            "type:generator spec:generator output:env package-name:default project-name:default "
            "client-class-name:default audiences:default audience-strict:default vorn-strict:default "
            "extra-fields:env enum-type:default default-max-retries:default layout:default reference:shared ");
  // A block without a command lets the shared command through.
  EXPECT_EQ(layered.values.reference->command, "shared-ref");
}

}  // namespace
}  // namespace tolvane::settings
