// Every document the tests and examples hold, lowered one component and one operation after another, and spread over
// several threads from the first component and operation on: the lowered APIs, the one without the operations' own
// naming extensions included, are the same, outside and under --vorn-strict.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "ir/api/lowered_dump.h"
#include "ir/api/lowering.h"
#include "json/value.h"
#include "json/json_writer.h"
#include "openapi/load/load_document.h"
#include "support/golden.h"

namespace tolvane::ir {
namespace {

namespace fs = std::filesystem;

// The OpenAPI documents among the test fixtures, golden inputs and examples: each YAML or JSON file but the
// expected outputs, the generated SDKs and the configuration files (a file that is no document fails to load and is
// passed over by the caller).
std::vector<fs::path> known_documents() {
  std::vector<fs::path> found;
  for (const char* folder : {"tests", "examples"}) {
    const fs::path base = fs::path(TOLVANE_SOURCE_DIR) / folder;
    if (!fs::is_directory(base)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(base)) {
      const fs::path& path = entry.path();
      const std::string extension = path.extension().string();
      if (!entry.is_regular_file() || (extension != ".yaml" && extension != ".yml" && extension != ".json")) continue;
      bool skipped = path.filename() == "tolvane.yml" || path.filename() == "package.json";
      for (const fs::path& part : path.lexically_relative(base)) {
        skipped = skipped || part == "expected" || part == "fixture_sdk" || part == ".venv" || part == "node_modules";
      }
      if (!skipped && entry.file_size() <= 32U * 1024 * 1024) found.push_back(path);
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string dumped(const LoweredApi& api) { return json::write_pretty(dump_lowered_api(api)); }

// Where the two differ, the first differing line of their dumps; the options they were given are left out.
void expect_alike(LoweredApi serial, LoweredApi spread, const fs::path& document, const char* which) {
  spread.options = serial.options;
  if (serial == spread) return;
  ADD_FAILURE() << document << " (" << which << "): "
                << (dumped(serial) == dumped(spread) ? std::string("equal dumps, unequal values")
                                                     : ::tolvane::testing::first_difference(dumped(spread),
                                                                                            dumped(serial)));
}

TEST(LoweringSpread, EveryKnownDocumentLowersAlikeOnOneThreadAndOnSeveral) {
  std::size_t lowered = 0;
  for (const fs::path& path : known_documents()) {
    const base::Result<openapi::OpenApi> document = openapi::load_document(path);
    if (!document) continue;
    for (const bool vorn_strict : {false, true}) {
      const base::Result<LoweringOptions> options =
          build_lowering_options({.spec = path, .package_name = "sdk", .vorn_strict = vorn_strict}, "");
      ASSERT_TRUE(options) << path;
      LoweringOptions one_by_one = *options;
      one_by_one.spread = {std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::size_t>::max()};
      LoweringOptions spread = *options;
      spread.spread = {1, 1};
      LoweredApis serial = lower_document_both_ways(*document, one_by_one);
      LoweredApis apart = lower_document_both_ways(*document, spread);
      expect_alike(std::move(serial.api), std::move(apart.api), path, vorn_strict ? "strict" : "api");
      ASSERT_EQ(serial.without_naming_extensions.has_value(), apart.without_naming_extensions.has_value()) << path;
      if (serial.without_naming_extensions) {
        expect_alike(std::move(*serial.without_naming_extensions), std::move(*apart.without_naming_extensions), path,
                     "without naming extensions");
      }
    }
    ++lowered;
  }
  // The fixtures hold some hundreds of documents; far fewer would mean they were not found.
  EXPECT_GT(lowered, 100U);
}

}  // namespace
}  // namespace tolvane::ir
