// Test support: tolvane's tree of a document, and beside it a copy rewritten the way the reference generator writes
// it, for a departure rule's tests to compare.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "compare/tree_comparison.h"
#include "support/departure_trees.h"
#include "openapi/load/load_document.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"
#include "support/venv.h"

namespace tolvane::testing {

class GeneratedAndReferenceTree : public ::testing::Test {
 protected:
  using WriteReference = void (*)(const std::filesystem::path& tolvane, const std::filesystem::path& reference);

  static void SetUpTestSuite() { put_venv_on_path(); }

  // Generates `spec` under work_/tolvane, then lets `write_reference` make work_/reference from it.
  void generate(std::string_view spec, WriteReference write_reference) {
    spec_ = work_.write("openapi.yaml", spec);
    BinaryRun run = run_tolvane({"generate", "--spec", spec_.string(), "--output", (work_.path() / "tolvane").string()});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    write_reference(work_.path() / "tolvane", work_.path() / "reference");
  }

  std::optional<openapi::OpenApi> document() const {
    auto loaded = openapi::load_document(spec_);
    if (!loaded.ok()) return std::nullopt;
    return std::move(*loaded);
  }

  // work_/reference compared with work_/tolvane, through `document` where one is given.
  base::Result<compare::TreeComparison, compare::TreeFailure> compared(std::optional<openapi::OpenApi> document) const {
    return compare::compare_trees(work_.path() / "reference", work_.path() / "tolvane", true, std::move(document));
  }

  // Through the document the departures of the rule `id` explain exactly `files`; after an unrelated line is
  // appended to tolvane's `edited`, that file alone is unexplained.
  void expect_explained_until_an_unrelated_change(std::string_view id, const std::set<std::string>& files,
                                                  const std::string& edited) const {
    auto matched = compared(document());
    ASSERT_TRUE(matched.ok());
    EXPECT_EQ(departed_files(*matched, id), files);
    std::ofstream(work_.path() / "tolvane" / edited, std::ios::app) << "UNRELATED = 1\n";
    auto mismatched = compared(document());
    ASSERT_TRUE(mismatched.ok());
    EXPECT_EQ(only_unexplained(*mismatched), edited);
  }

  // Without the document no departure applies, and the trees differ.
  void expect_nothing_explained_without_the_document() const {
    auto unexplained = compared(std::nullopt);
    ASSERT_TRUE(unexplained.ok());
    EXPECT_TRUE(unexplained->departures.empty());
    EXPECT_FALSE(unexplained->differences.empty());
  }

  TempDir work_;
  std::filesystem::path spec_;
};

}  // namespace tolvane::testing
