// Every departure is named where the generator produces it: some code outside the departure table and the
// recognition rules asks about its enumerator (`departs(options, Departure::kName)`), so that searching for the
// enumerator finds the branch that writes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/departure.h"

namespace tolvane::base {
namespace {

namespace fs = std::filesystem;

struct Row {
  std::string_view name;
  std::string_view id;
};

constexpr Row kRows[] = {
#define TOLVANE_DEPARTURE(name, id, under_vorn_strict) {#name, id},
#include "base/departure_ids.def"
};

// The departures that no code names yet, each with where its output comes from. Most follow from a rule the
// generator applies everywhere, where the reference has a special case or a defect of its own, so no branch of
// tolvane's decides them (traced to no single branch, at least); two are fixed texts that every SDK gets; one has a
// branch that the generation's options do not reach yet (the pointer copies that three loader passes share). The
// list only shrinks: an id named at a site must leave it.
const std::map<std::string_view, std::string_view> kWithoutSite = {
    // A branch the options do not reach yet.
    {"component-alias-one-type", "ir/api: a component that is only a $ref to a key of its own type name is its target"},
    {"file-schemas-named-apart", "openapi/refs: a local pointer names its own file's schema"},
    {"multipart-parts-by-encoding", "emit/clients: every multipart body is written part by part as its encoding says"},
    {"percent-encoded-pointer-copies", "openapi/passes/schema_pointers.cc: the loader copies the decoded pointer"},
    // A fixed text of every SDK.
    {"vorn-metadata-generator-config", "emit/package/packaging_files.cc: the one fixed metadata record"},
    {"stream-reconnection-documented", "emit/runtime/templates: the root client docstring's text"},
    {"transport-rules-documented", "emit/runtime/templates: the README and client docstring texts"},
    {"logging-and-errors-documented", "emit/runtime/templates: the README's error text and Logging section"},
    // A rule applied everywhere.
    {"body-query-parameter-value", "usage examples pass the argument the signature names"},
    {"constant-header-docs-arguments", "documentation lists the arguments the signature takes"},
    {"date-header-constructor-example", "example values of a date type"},
    {"docstring-literal-dollar-escape", "example values of a one-value literal"},
    {"empty-namespace-package", "the sub-client tree of the group paths"},
    {"example-inferred-discriminator", "unions without a discriminator are plain unions"},
    {"flat-pagination-pager-docs", "README sections of what the methods return"},
    {"init-type-checking-import-order", "import blocks are written sorted"},
    {"int64-example-rounded-out-of-range", "declared examples are written as their values"},
    {"invisible-controls-escaped", "every string literal and docstring goes through one escape"},
    {"items-over-array-properties", "an array schema is a list alias whatever else it declares"},
    {"lifted-base-path-docs-examples", "documentation follows the generated signatures"},
    {"lifted-base-path-positional-example", "constructor examples pass keywords"},
    {"multipart-object-required-file-example", "examples of file parts"},
    {"nullable-items-docs", "documentation follows the generated signatures"},
    {"pattern-narrowed-enum-example", "examples take the first value the schema admits"},
    {"properties-beside-enum-map", "declared properties make a model whatever additionalProperties is"},
    {"readme-client-class-casing", "README names the classes the package defines"},
    {"reference-literal-annotation-rewrite", "reference.md shows annotations as written"},
    {"repeated-credential-example-keyword", "constructor examples pass each parameter once"},
    {"request-alias-reference-parameters", "reference.md follows the generated signatures"},
    {"sdk-variable-docs-examples", "documentation follows the generated signatures"},
    {"stream-reference-return-type", "reference.md shows the annotation the method declares"},
    {"union-value-wrapper-docs-example", "examples build what the type's constructor takes"},
};

// The source text of a file with its comments removed, so that a mention in a comment is no site.
std::string code_of(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  static const std::regex comments(R"(//[^\n]*)");
  return std::regex_replace(text.str(), comments, "");
}

// The enumerators that code below src/ mentions as `Departure::kName`, outside the table and the rules.
std::set<std::string> named_enumerators() {
  const fs::path src = fs::path(TOLVANE_SOURCE_DIR) / "src";
  static const std::regex mention(R"(Departure::(k\w+))");
  std::set<std::string> named;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cc" && path.extension() != ".h")) continue;
    const std::string relative = path.lexically_relative(src).generic_string();
    if (relative.starts_with("departures/") || relative.starts_with("base/departure")) continue;
    const std::string code = code_of(path);
    for (std::sregex_iterator it(code.begin(), code.end(), mention), end; it != end; ++it) named.insert((*it)[1]);
  }
  return named;
}

TEST(DepartureSites, EveryDepartureIsNamedWhereItIsProduced) {
  const std::set<std::string> named = named_enumerators();
  for (const Row& row : kRows) {
    const bool has_site = named.contains(std::string(row.name));
    const bool listed = kWithoutSite.contains(row.id);
    EXPECT_TRUE(has_site || listed) << row.id << ": no code asks departs(..., Departure::" << row.name << ")";
    EXPECT_FALSE(has_site && listed) << row.id << " is named at a site now: take it off the list without one";
  }
  for (const auto& [id, source] : kWithoutSite) {
    EXPECT_TRUE(std::ranges::any_of(kRows, [&](const Row& row) { return row.id == id; })) << id << " is no departure";
  }
}

TEST(DepartureSites, VornStrictTakesBackOnlyWhatItRefuses) {
  const DepartureOptions lenient{.vorn_strict = false};
  const DepartureOptions strict{.vorn_strict = true};
  for (std::size_t i = 0; i < kDepartureCount; ++i) {
    const auto departure = static_cast<Departure>(i);
    const UnderVornStrict row = under_vorn_strict(departure);
    EXPECT_TRUE(departs(lenient, departure)) << departure_id(departure);
    EXPECT_TRUE(departs_in_full(lenient, departure)) << departure_id(departure);
    EXPECT_EQ(departs(strict, departure), row != UnderVornStrict::Refused) << departure_id(departure);
    EXPECT_EQ(departs_in_full(strict, departure), row == UnderVornStrict::Kept) << departure_id(departure);
  }
  EXPECT_FALSE(departs(strict, Departure::kInlineTypeTwinNamedApart));
  // Kept, but the part of its trigger that the reference refuses is refused.
  EXPECT_TRUE(departs(strict, Departure::kArgumentsNamedApart));
  EXPECT_FALSE(departs_in_full(strict, Departure::kArgumentsNamedApart));
  EXPECT_TRUE(departs(strict, Departure::kApiKeyNamesRedacted));
  EXPECT_TRUE(departs_in_full(strict, Departure::kApiKeyNamesRedacted));
}

// The strict switch decides a branch only through the departure the branch writes: outside the settings, the
// command line and the departure table, no code reads it itself.
TEST(DepartureSites, NoBranchReadsTheStrictSwitchItself) {
  const fs::path src = fs::path(TOLVANE_SOURCE_DIR) / "src";
  std::vector<std::string> readers;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cc" && path.extension() != ".h")) continue;
    const std::string relative = path.lexically_relative(src).generic_string();
    if (relative.starts_with("departures/") || relative.starts_with("settings/") || relative.starts_with("cli/") ||
        relative.starts_with("base/departure")) {
      continue;
    }
    if (code_of(path).find("vorn_strict") != std::string::npos) readers.push_back(relative);
  }
  EXPECT_EQ(readers, std::vector<std::string>{});
}

}  // namespace
}  // namespace tolvane::base
