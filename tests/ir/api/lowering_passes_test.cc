// The table of lowering passes: every row after the rows it needs, and lowering stopped after any one of them.
#include "ir/api/lowering_passes.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"
#include "ir/support/documents.h"

namespace tolvane::ir {
namespace {

// What is wrong with the order of the rows: a need that no earlier row meets, or a name given twice.
std::vector<std::string> order_faults(std::span<const LoweringPass> passes) {
  std::vector<std::string> faults;
  // A first walk gathers the names of all rows, so that the second can tell a need met only by a
  // later row from one that no row meets. The sets hold views into the rows' names, not copies.
  std::set<std::string_view> all;
  for (const LoweringPass& pass : passes) {
    // One fault is added per repeat, so a name on three rows is reported twice. These faults come
    // before those about needs.
    if (!all.insert(pass.name).second) faults.push_back(std::string(pass.name) + " is named twice");
  }
  std::set<std::string_view> earlier;
  for (const LoweringPass& pass : passes) {
    // The needs are names separated by single spaces, and an empty text runs no round. In "gather
    // typo" the words are "gather" at 0, an empty one at 7 and "typo" at 8, so a doubled space is
    // itself a fault.
    for (std::size_t start = 0; start < pass.needs.size();) {
      std::size_t end = pass.needs.find(' ', start);
      // The last word has no space after it. Ending it at the size puts the next start one past
      // the size, which ends the loop.
      if (end == std::string_view::npos) end = pass.needs.size();
      const std::string_view need = pass.needs.substr(start, end - start);
      if (need.empty() || !all.contains(need)) {
        faults.push_back(std::string(pass.name) + " needs " + std::string(need) + ", which no row is");
      } else if (!earlier.contains(need)) {
        faults.push_back(std::string(pass.name) + " runs before " + std::string(need) + ", which it needs");
      }
      start = end + 1;
    }
    // The name is entered only after the row's own needs were checked, so a row that needs itself
    // is a fault too.
    earlier.insert(pass.name);
  }
  return faults;
}

TEST(LoweringPasses, EveryPassRunsAfterWhatItNeeds) {
  EXPECT_EQ(order_faults(lowering_passes()), std::vector<std::string>{});
  for (const LoweringPass& pass : lowering_passes()) {
    EXPECT_FALSE(pass.name.empty());
    EXPECT_NE(pass.run, nullptr) << pass.name;
  }
}

TEST(LoweringPasses, TheOrderCheckCatchesARowBeforeWhatItNeeds) {
  const LoweringPass misordered[] = {
      {"settle", "gather", nullptr}, {"gather", "", nullptr}, {"name", "gather  typo", nullptr},
      {"gather", "", nullptr}};
  // The row "name" finds "gather" among the earlier rows, so only its empty need and its unknown
  // one are reported.
  EXPECT_EQ(order_faults(misordered),
            (std::vector<std::string>{"gather is named twice", "settle runs before gather, which it needs",
                                      "name needs , which no row is", "name needs typo, which no row is"}));
}

std::vector<std::string> method_names_of(const LoweredApi& api) {
  std::vector<std::string> names;
  for (const Endpoint& endpoint : api.endpoints) names.push_back(endpoint.method_name);
  return names;
}

TEST(LoweringPasses, LoweringStopsAfterAnyPassWithTheApiAsItLeftIt) {
  // Both operations ask for the method name "same", so the names clash until a pass tells them
  // apart.
  const openapi::OpenApi document = testing::document(R"(
openapi: 3.0.3
info: {title: T, version: "1"}
paths:
  /one:
    post: {x-tolvane-sdk-method-name: same, responses: {"204": {description: ok}}}
  /two:
    put: {x-tolvane-sdk-method-name: same, responses: {"204": {description: ok}}}
components:
  schemas:
    Pet: {type: object, properties: {name: {type: string}}}
)");
  const base::Result<LoweringOptions> options = build_lowering_options({.package_name = "pets"}, "");
  ASSERT_TRUE(options);
  const LoweredApi full = lower_document(document, *options);
  for (const LoweringPass& pass : lowering_passes()) {
    const LoweredApi after = lower_document(document, *options, pass.name);
    EXPECT_EQ(after.options.package_name, "pets") << pass.name;
    // The component types are lowered before the first pass, and shown from it on.
    ASSERT_FALSE(after.type_definitions.empty()) << pass.name;
    EXPECT_EQ(type_name_of(after.type_definitions.front()), "Pet") << pass.name;
  }
  // Stopping after the last row must equal lowering with no stop at all.
  EXPECT_EQ(lower_document(document, *options, lowering_passes().back().name), full);
  EXPECT_TRUE(lower_document(document, *options, "collect_client_headers").endpoints.empty());
  EXPECT_EQ(method_names_of(lower_document(document, *options, "lower_endpoints")),
            (std::vector<std::string>{"same", "same"}));
  EXPECT_TRUE(lower_document(document, *options, "name_subclients_apart").renamed_methods.empty());
  const LoweredApi named_apart = lower_document(document, *options, "name_methods_apart");
  // The first endpoint keeps its name and the second gets the suffix, so just one rename is
  // recorded.
  EXPECT_EQ(method_names_of(named_apart), (std::vector<std::string>{"same", "same_2"}));
  EXPECT_EQ(named_apart.renamed_methods.size(), 1U);
}

}  // namespace
}  // namespace tolvane::ir
