// Dispatch helpers: the colour choice of `compare`.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "cli/colour_choice.h"

namespace tolvane::cli {
namespace {

TEST(ColourChoice, EnvironmentOverTerminalTest) {
  using V = std::optional<std::string_view>;
  const V unset;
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
    EXPECT_EQ(colour_wanted(c.terminal, c.no_color, c.clicolor_force), c.colour)
        << c.terminal << " NO_COLOR=" << c.no_color.value_or("<unset>")
        << " CLICOLOR_FORCE=" << c.clicolor_force.value_or("<unset>");
  }
}

}  // namespace
}  // namespace tolvane::cli
