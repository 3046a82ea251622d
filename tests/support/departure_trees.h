// Test support for a departure rule's tests over two whole generated trees: tolvane's tree of a document beside a
// stand-in for the reference's tree (tolvane's tree of a document that the reference generator treats alike), the
// files their comparison explains by the rule, and the one file an unrelated edit leaves unexplained.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compare/tree_comparison.h"
#include "openapi/load/load_document.h"
#include "support/run_binary.h"
#include "support/temp_dir.h"

namespace tolvane::testing {

// Generates `spec` under work/tolvane and `stand_in` under work/reference (with --vorn-strict when
// `stand_in_strict`, where the reference drops more than the stand-in's document shows); gives the path `spec` is
// written to.
inline std::filesystem::path generate_tree_and_stand_in(const TempDir& work, std::string_view spec,
                                                        std::string_view stand_in, bool stand_in_strict = false) {
  const auto written = work.write("openapi.yaml", spec);
  const auto stand_in_written = work.write("stand_in.yaml", stand_in);
  for (const auto& [document, tree] : {std::pair{written, "tolvane"}, std::pair{stand_in_written, "reference"}}) {
    const std::filesystem::path output = work.path() / tree;
    std::vector<std::string> arguments = {"--no-config", "generate", "--spec", document.string(), "--output",
                                          output.string()};
    if (stand_in_strict && std::string_view(tree) == "reference") arguments.push_back("--vorn-strict");
    BinaryRun run = run_tolvane(arguments);
    EXPECT_EQ(run.exit_status, 0) << run.err;
  }
  return written;
}

inline std::optional<openapi::OpenApi> loaded_document(const std::filesystem::path& spec) {
  auto loaded = openapi::load_document(spec);
  EXPECT_TRUE(loaded.ok()) << spec;
  if (!loaded.ok()) return std::nullopt;
  return std::move(*loaded);
}

// The stand-in under work/reference compared with tolvane's tree, under work/tolvane unless `tolvane` names another,
// through the document written to `spec`.
inline base::Result<compare::TreeComparison, compare::TreeFailure> compare_with_stand_in(
    const TempDir& work, const std::filesystem::path& spec, const std::filesystem::path& tolvane = {}) {
  return compare::compare_trees(work.path() / "reference", tolvane.empty() ? work.path() / "tolvane" : tolvane, false,
                                loaded_document(spec));
}

// The files of the departures that the comparison applies, each of which must be the rule `id`; a difference that
// no departure explains fails the calling test.
inline std::set<std::string> departed_files(const compare::TreeComparison& compared, std::string_view id) {
  for (const compare::FileDifference& difference : compared.differences) {
    ADD_FAILURE() << "unexplained: " << difference.path;
  }
  std::set<std::string> files;
  for (const compare::TreeDeparture& departure : compared.departures) {
    EXPECT_EQ(departure.id, id) << departure.file;
    files.insert(departure.file);
  }
  return files;
}

// The path of the comparison's one unexplained file; none, or more than one, fails the calling test.
inline std::string only_unexplained(const compare::TreeComparison& compared) {
  EXPECT_EQ(compared.differences.size(), 1u);
  return compared.differences.size() == 1 ? compared.differences[0].path : std::string();
}

}  // namespace tolvane::testing
