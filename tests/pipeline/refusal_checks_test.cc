// The table of refusal checks: pipeline order, and every refusal id given by some check.
#include "pipeline/refusal_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "document_refusals/shared/refusal_messages.h"

namespace tolvane::pipeline {
namespace {

// Walks the table from refusal_checks() twice: once for its order and well-formed entries, once
// for coverage. Stages may repeat but not go back, while names must differ. For coverage,
// listed_ids() splits the text in each entry's refuses into a set, and the ids that refusal_id()
// gives for both enums are looked up there.
TEST(RefusalChecks, RunInPipelineOrderWithDistinctNames) {
  std::set<std::string_view> names;
  RefusalStage stage = RefusalStage::VersionProbe;
  for (const RefusalCheck& check : refusal_checks()) {
    EXPECT_GE(check.stage, stage) << check.name;
    stage = check.stage;
    EXPECT_TRUE(names.insert(check.name).second) << check.name;
    EXPECT_FALSE(check.refuses.empty()) << check.name;
    EXPECT_NE(check.run, nullptr) << check.name;
  }
}

// The ids a check lists, separated by ", ", with a trailing remark in parentheses dropped.
std::set<std::string> listed_ids() {
  std::set<std::string> ids;
  for (const RefusalCheck& check : refusal_checks()) {
    std::string text(check.refuses.substr(0, check.refuses.find(" (")));
    std::size_t start = 0;
    while (start <= text.size()) {
      // At the last id find gives npos, so min makes the end the text's size and start passes it.
      // "a, b" has ends 1 and 4, then start 6 stops the loop.
      const std::size_t end = std::min(text.find(", ", start), text.size());
      ids.insert(text.substr(start, end - start));
      start = end + 2;
    }
  }
  return ids;
}

TEST(RefusalChecks, EveryRefusalIdHasACheck) {
  const std::set<std::string> ids = listed_ids();
  // The named enumerator is the upper bound, so one declared after it stays untested until the
  // bound moves.
  for (int i = 0; i <= static_cast<int>(document_refusals::DocumentRefusal::kVersionHeaderRedeclaredAsParameter); ++i) {
    const std::string_view id = document_refusals::refusal_id(static_cast<document_refusals::DocumentRefusal>(i));
    EXPECT_TRUE(ids.contains(std::string(id))) << id;
  }
  for (int i = 0; i <= static_cast<int>(document_refusals::NameRefusal::kTypeNameNotLetterLed); ++i) {
    const std::string_view id = document_refusals::refusal_id(static_cast<document_refusals::NameRefusal>(i));
    EXPECT_TRUE(ids.contains(std::string(id))) << id;
  }
}

}  // namespace
}  // namespace tolvane::pipeline
