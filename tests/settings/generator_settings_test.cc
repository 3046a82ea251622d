// The settings record's key table: which keys are per-generation, and whether a layer sets anything.
#include "settings/generator_settings.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tolvane::settings {
namespace {

TEST(GeneratorSettings, EveryKeyButTypeAndReferenceIsPerGeneration) {
  std::vector<std::string_view> file_only;
  for (const SettingKey& key : kSettingKeys) {
    if (!is_per_generation(key)) file_only.push_back(key.key);
  }
  EXPECT_EQ(file_only, (std::vector<std::string_view>{"type", "reference"}));
}

TEST(GeneratorSettings, SetsAnyCountsEveryPresentKey) {
  EXPECT_FALSE(sets_any(GeneratorSettings{}));
  GeneratorSettings flag;
  flag.vorn_strict = false;  // present, though false
  EXPECT_TRUE(sets_any(flag));
  GeneratorSettings retries;
  retries.default_max_retries = 0;
  EXPECT_TRUE(sets_any(retries));
}

}  // namespace
}  // namespace tolvane::settings
