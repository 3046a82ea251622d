// Dispatch helpers: the overrides built from `generate`, and the colour choice of `compare`.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "cli/cli_overrides.h"
#include "cli/colour_choice.h"

namespace tolvane::cli {
namespace {

// Checks two mappings by value, without starting the binary. The CliOverrides tests fill a
// GenerateCmd, pass it through overrides_from and compare the record that comes back, where an
// option that was not given has to stay nullopt for any() to report false. The ColourChoice test
// hands colour_wanted the terminal state and both variables as arguments, so its table needs
// neither a real terminal nor a changed environment.
TEST(CliOverrides, GenerateWithoutOptionsGivesTheEmptyRecord) {
  settings::CliOverrides overrides = overrides_from(GenerateCmd{});
  EXPECT_EQ(overrides, settings::CliOverrides{});
  EXPECT_FALSE(overrides.any());
  // The generator name selects generators; it is not a per-generation value.
  GenerateCmd named;
  named.generator = "python";
  EXPECT_FALSE(overrides_from(named).any());
}

TEST(CliOverrides, FlagsArePresentOnlyAsTrueAndAudiencesOnlyWhenGiven) {
  GenerateCmd command;
  command.audience_strict = true;
  settings::CliOverrides overrides = overrides_from(command);
  EXPECT_EQ(overrides.audience_strict, std::optional<bool>(true));
  // A flag left off comes back as nullopt and not as false, so it cannot be taken for a value that
  // was given.
  EXPECT_EQ(overrides.vorn_strict, std::nullopt);
  EXPECT_EQ(overrides.audiences, std::nullopt);
  EXPECT_TRUE(overrides.any());

  command.audiences = {"a", "b"};
  EXPECT_EQ(overrides_from(command).audiences, (std::vector<std::string>{"a", "b"}));
}

TEST(CliOverrides, CopiesEveryValue) {
  GenerateCmd command;
  command.spec = "api.yml";
  command.output = "out";
  command.package_name = "pkg";
  command.project_name = "proj";
  command.client_class_name = "Client";
  // Zero counts as given: a copy that tested the number for truth would drop it and fail the
  // comparison below.
  command.default_max_retries = 0;
  command.vorn_strict = true;
  command.enum_type = settings::EnumType::Literals;
  command.layout = settings::Layout::Flat;
  command.extra_fields = settings::ExtraFields::Ignore;
  // Comparing whole records also catches a field that was set without being asked for, such as
  // audience_strict, which neither side sets here.
  settings::CliOverrides expected;
  expected.spec = "api.yml";
  expected.output = "out";
  expected.package_name = "pkg";
  expected.project_name = "proj";
  expected.client_class_name = "Client";
  expected.default_max_retries = 0;
  expected.vorn_strict = true;
  expected.enum_type = settings::EnumType::Literals;
  expected.layout = settings::Layout::Flat;
  expected.extra_fields = settings::ExtraFields::Ignore;
  EXPECT_EQ(overrides_from(command), expected);
}

TEST(ColourChoice, EnvironmentOverTerminalTest) {
  using V = std::optional<std::string_view>;
  const V unset;
  // The rows fill these fields by position, so moving a field means changing the rows; swapping
  // the two bools would still compile.
  struct Case {
    bool terminal;
    V no_color;
    V clicolor_force;
    bool colour;
  };
  const std::vector<Case> cases = {
      {true, unset, unset, true},
      {false, unset, unset, false},
      {true, V(""), unset, true},  // an empty NO_COLOR changes nothing
      {true, V("1"), unset, false},
      {false, V("1"), V("1"), false},  // NO_COLOR beats CLICOLOR_FORCE
      {true, V("\xFF"), unset, true},  // not Unicode: as if unset
      {false, unset, V("0"), false},   // "0" leaves the terminal test standing
      {true, unset, V("0"), true},
      {false, unset, V("1"), true},
      {false, unset, V("00"), true},
      {false, unset, V("\u00E9"), true},  // one character, not one byte
      {false, unset, V(""), false},
      {false, unset, V("\xFF"), false},
      {false, V(""), V("yes"), true},
  };
  for (const Case& c : cases) {
    // value_or serves the failure message, where it keeps an unset variable apart from an empty
    // one.
    EXPECT_EQ(colour_wanted(c.terminal, c.no_color, c.clicolor_force), c.colour)
        << c.terminal << " NO_COLOR=" << c.no_color.value_or("<unset>")
        << " CLICOLOR_FORCE=" << c.clicolor_force.value_or("<unset>");
  }
}

}  // namespace
}  // namespace tolvane::cli
