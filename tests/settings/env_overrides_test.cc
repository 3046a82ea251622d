// The TOLVANE_* overrides: word matching, lists, numbers, and the reading order that decides the first error.
#include "settings/env_overrides.h"

#include <gtest/gtest.h>

#include "settings/fake_environment.h"
#include "settings/settings_dump.h"

namespace tolvane::settings {
namespace {

using testing::dump;
using testing::fake_environment;

// Checks the parsers for single override values and then read_environment_layer, which reads the
// whole set of variables. The variables come from a map given to fake_environment, so each case
// states its own environment. A parser answers a refused value with nullopt; the layer turns that
// into an error naming the variable. layer_of folds both outcomes into one string, the dump or
// "error: " and the message, so a single comparison covers either.
std::string layer_of(std::map<std::string, std::string, std::less<>> variables) {
  base::Result<GeneratorSettings> layer = read_environment_layer(fake_environment(std::move(variables)));
  return layer.ok() ? dump(*layer) : "error: " + base::error_message(layer.error());
}

// Letter case is ignored, but the value must match as a whole: blanks are not trimmed, and an
// underscore does not stand for a hyphen. Unlike the configuration file, the environment also
// accepts 1 and 0 as booleans.
TEST(EnvParsers, Words) {
  EXPECT_EQ(parse_env_bool("TRUE"), true);
  EXPECT_EQ(parse_env_bool("1"), true);
  EXPECT_EQ(parse_env_bool("False"), false);
  EXPECT_EQ(parse_env_bool("0"), false);
  for (const char* refused : {"yes", " true", "true ", "01", "", "t"}) EXPECT_EQ(parse_env_bool(refused), std::nullopt);
  EXPECT_EQ(parse_layout("Flat"), Layout::Flat);
  EXPECT_EQ(parse_layout("flat "), std::nullopt);
  EXPECT_EQ(parse_enum_type("PYTHON-ENUMS"), EnumType::PythonEnums);
  EXPECT_EQ(parse_enum_type("python_enums"), std::nullopt);
  EXPECT_EQ(parse_extra_fields("Forbid"), ExtraFields::Forbid);
  EXPECT_EQ(parse_extra_fields("forbidden"), std::nullopt);
}

// Items are split at commas and trimmed, and blank ones are dropped. Order and duplicates stay, so
// "a, b,,a" gives a, b, a.
TEST(EnvParsers, Lists) {
  EXPECT_EQ(parse_env_list("a, b,,a"), (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(parse_env_list(" , "), std::vector<std::string>{});
  EXPECT_EQ(parse_env_list(""), std::vector<std::string>{});
  // The ideographic and no-break spaces are trimmed like ASCII blanks, but a space inside an item
  // remains.
  EXPECT_EQ(parse_env_list("\u3000x y\t,\u00A0z"), (std::vector<std::string>{"x y", "z"}));
}

// Only decimal digits with an optional plus are read, so leading zeros are harmless and 007 is 7.
TEST(EnvParsers, UnsignedDecimal) {
  EXPECT_EQ(parse_env_u32("+3"), 3u);
  EXPECT_EQ(parse_env_u32("007"), 7u);
  EXPECT_EQ(parse_env_u32("4294967295"), 4294967295u);
  // A minus is refused even before zero. The twenty-digit number exceeds 64 bits as well, so
  // overflow has to be caught and not left to wrap into range.
  for (const char* refused : {"-1", "-0", "+", "", "3 ", " 3", "4294967296", "99999999999999999999", "0x10", "1_0"}) {
    EXPECT_EQ(parse_env_u32(refused), std::nullopt) << refused;
  }
}

TEST(EnvironmentLayer, ReadsEveryVariable) {
  EXPECT_EQ(layer_of({}), "");
  // The dump lists settings in its own order, whatever the order here. The blanks around spec.yml
  // survive, since text values are taken as they are.
  EXPECT_EQ(layer_of({{"TOLVANE_AUDIENCE_STRICT", "TRUE"},
                      {"TOLVANE_VORN_STRICT", "0"},
                      {"TOLVANE_AUDIENCES", "a, b,,a"},
                      {"TOLVANE_EXTRA_FIELDS", "IGNORE"},
                      {"TOLVANE_ENUM_TYPE", "Literals"},
                      {"TOLVANE_DEFAULT_MAX_RETRIES", "+3"},
                      {"TOLVANE_LAYOUT", "Flat"},
                      {"TOLVANE_SPEC", " spec.yml "},
                      {"TOLVANE_OUTPUT", "out"},
                      {"TOLVANE_PACKAGE_NAME", "pkg"},
                      {"TOLVANE_PROJECT_NAME", "proj"},
                      {"TOLVANE_CLIENT_CLASS_NAME", "Client"}}),
            "spec=path: spec.yml  output=path:out package-name='pkg' project-name='proj' "
            "client-class-name='Client' audiences=[a,b,a] audience-strict=true vorn-strict=false "
            "extra-fields=ignore enum-type=literals default-max-retries=3 layout=flat");
  // Empty and non-UTF-8 values count as unset; a list of commas and blanks is set and empty.
  EXPECT_EQ(layer_of({{"TOLVANE_VORN_STRICT", ""}, {"TOLVANE_SPEC", "caf\xE9"}, {"TOLVANE_AUDIENCES", " , "}}),
            "audiences=[]");
  // TOLVANE_CONFIG is no override.
  EXPECT_EQ(layer_of({{"TOLVANE_CONFIG", "x.yml"}}), "");
}

TEST(EnvironmentLayer, RejectedValues) {
  // Each row pairs the variables with the message after its common prefix. In the last row
  // TOLVANE_DEFAULT_MAX_RETRIES sorts before TOLVANE_EXTRA_FIELDS, yet the latter is reported,
  // which tells reading order from alphabetical order.
  const std::pair<std::map<std::string, std::string, std::less<>>, std::string> cases[] = {
      {{{"TOLVANE_AUDIENCE_STRICT", "yes"}}, "`TOLVANE_AUDIENCE_STRICT` must be `true` or `false`, got `yes`"},
      {{{"TOLVANE_VORN_STRICT", " true"}}, "`TOLVANE_VORN_STRICT` must be `true` or `false`, got ` true`"},
      {{{"TOLVANE_EXTRA_FIELDS", "Keep"}}, "`TOLVANE_EXTRA_FIELDS` must be `allow`, `ignore`, or `forbid`, got `Keep`"},
      {{{"TOLVANE_ENUM_TYPE", "python_enums"}},
       "`TOLVANE_ENUM_TYPE` must be `python-enums` or `literals`, got `python_enums`"},
      {{{"TOLVANE_DEFAULT_MAX_RETRIES", "-1"}},
       "`TOLVANE_DEFAULT_MAX_RETRIES` must be a non-negative integer, got `-1`"},
      {{{"TOLVANE_DEFAULT_MAX_RETRIES", "4294967296"}},
       "`TOLVANE_DEFAULT_MAX_RETRIES` must be a non-negative integer, got `4294967296`"},
      {{{"TOLVANE_LAYOUT", "flat "}}, "`TOLVANE_LAYOUT` must be `packaged` or `flat`, got `flat `"},
      // The first variable in reading order decides, whatever the table order of the keys.
      {{{"TOLVANE_LAYOUT", "bogus"}, {"TOLVANE_AUDIENCE_STRICT", "maybe"}},
       "`TOLVANE_AUDIENCE_STRICT` must be `true` or `false`, got `maybe`"},
      {{{"TOLVANE_LAYOUT", "bogus"}, {"TOLVANE_DEFAULT_MAX_RETRIES", "x"}, {"TOLVANE_EXTRA_FIELDS", "x"}},
       "`TOLVANE_EXTRA_FIELDS` must be `allow`, `ignore`, or `forbid`, got `x`"},
  };
  for (const auto& [variables, text] : cases) {
    EXPECT_EQ(layer_of(variables), "error: invalid environment override: " + text);
  }
}

TEST(EnvironmentLayer, EnvBool) {
  const EnvLookup env = fake_environment({{"A", "1"}, {"B", ""}, {"C", "nope"}});
  // The result has two levels: the outer one fails on a rejected value, and the inner optional is
  // empty when the variable is unset. The star opens the outer level only.
  EXPECT_EQ(*env_bool(env, "A"), std::optional<bool>(true));
  // An empty value gives the same answer as a missing variable, not an error.
  EXPECT_EQ(*env_bool(env, "B"), std::nullopt);
  EXPECT_EQ(*env_bool(env, "MISSING"), std::nullopt);
  // The message carries the name passed in, so env_bool also serves variables outside the layer.
  base::Result<std::optional<bool>> bad = env_bool(env, "C");
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(base::error_message(bad.error()),
            "invalid environment override: `C` must be `true` or `false`, got `nope`");
}

}  // namespace
}  // namespace tolvane::settings
