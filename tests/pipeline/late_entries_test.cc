// What appeared in the earlier tree while a generation ran: found below what its moves took aside, and put back.
#include "pipeline/late_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tolvane::pipeline {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

std::vector<std::string> places(const std::vector<LateEntry>& late) {
  std::vector<std::string> result;
  for (const LateEntry& entry : late) result.push_back(entry.place);
  std::sort(result.begin(), result.end());
  return result;
}

TEST(LateEntries, TheListIsReadBackAndAnythingElseIsNoList) {
  TempDir dir;
  const fs::path staging = dir.path() / "staging";
  fs::create_directories(staging);
  EXPECT_FALSE(read_earlier_entries(staging).has_value());
  const EarlierEntries entries = {"src/pkg/a b\n.py", "src/pkg/types", "src/pkg/types/pet.py"};
  ASSERT_TRUE(write_earlier_entries(staging, entries).ok());
  EXPECT_EQ(read_earlier_entries(staging), entries);
  const std::string whole = dir.read("staging/earlier");
  dir.write("staging/earlier", whole.substr(0, whole.size() - 4));
  EXPECT_FALSE(read_earlier_entries(staging).has_value());
}

// The package went aside whole (traded places with the new one); below it, what the sorting did not read is late,
// a late directory once with all below it, and Python's caches never. A move not made takes nothing aside.
TEST(LateEntries, WhatTheSortingDidNotReadIsFoundPutBackOrNamedInTheWay) {
  TempDir dir;
  const fs::path out = dir.path() / "out";
  const fs::path staging = dir.path() / "staging";
  for (const char* file : {"staging/new/src/pkg/client.py", "staging/new/src/pkg/types/pet.py",
                           "staging/new/src/pkg/mine.py", "staging/new/src/pkg/types/__pycache__/pet.pyc",
                           "staging/new/src/pkg/gone/old.py", "staging/new/src/pkg/gone/saved.py",
                           "staging/new/src/pkg/inner/README.md", "out/src/pkg/client.py", "out/src/other.py"}) {
    dir.write(file, "x");
  }
  const EarlierEntries earlier = {"src/pkg/client.py", "src/pkg/types", "src/pkg/types/pet.py", "src/pkg/gone",
                                  "src/pkg/gone/old.py"};
  const PlannedMove exchange{.kind = PlannedMove::Kind::Exchange, .output_path = "src/pkg",
                             .staged_path = "new/src/pkg", .aside_path = "aside/0",
                             .earlier = *identity_at(staging / "new/src/pkg"), .staged = *identity_at(out / "src/pkg")};
  const PlannedMove not_made{.kind = PlannedMove::Kind::Aside, .output_path = "src/other.py",
                             .staged_path = "aside/1", .aside_path = "",
                             .earlier = *identity_at(out / "src/other.py"), .staged = {}};
  const std::vector<LateEntry> late = find_late_entries(out, staging, {exchange, not_made}, earlier);
  EXPECT_EQ(places(late), (std::vector<std::string>{"src/pkg/gone/saved.py", "src/pkg/inner", "src/pkg/mine.py"}));
  EXPECT_TRUE(late_entries_in_the_way(out, late).empty());

  // Where the new tree holds a file at a late entry's place, or on its way, it is in the way.
  dir.write("out/src/pkg/mine.py", "generated");
  dir.write("out/src/pkg/gone", "generated");
  std::vector<std::string> in_the_way = late_entries_in_the_way(out, late);
  std::sort(in_the_way.begin(), in_the_way.end());
  EXPECT_EQ(in_the_way, (std::vector<std::string>{"src/pkg/gone/saved.py", "src/pkg/mine.py"}));
  fs::remove(out / "src/pkg/mine.py");
  fs::remove(out / "src/pkg/gone");

  ASSERT_TRUE(put_back_late_entries(out, late).ok());
  EXPECT_EQ(dir.read("out/src/pkg/mine.py"), "x");
  EXPECT_EQ(dir.read("out/src/pkg/gone/saved.py"), "x");
  EXPECT_EQ(dir.read("out/src/pkg/inner/README.md"), "x");
  EXPECT_FALSE(fs::exists(staging / "new/src/pkg/mine.py"));

  // One that cannot be put back sends those put back before it back where they were found.
  std::vector<LateEntry> again = find_late_entries(out, staging, {exchange}, earlier);
  EXPECT_TRUE(again.empty());
  dir.write("staging/new/src/pkg/first.py", "1");
  dir.write("staging/new/src/pkg/second.py", "2");
  dir.write("out/src/pkg/second.py", "generated");
  const std::vector<LateEntry> blocked = {{staging / "new/src/pkg/first.py", "src/pkg/first.py"},
                                          {staging / "new/src/pkg/second.py", "src/pkg/second.py"}};
  EXPECT_FALSE(put_back_late_entries(out, blocked).ok());
  EXPECT_EQ(dir.read("staging/new/src/pkg/first.py"), "1");
  EXPECT_FALSE(fs::exists(out / "src/pkg/first.py"));
  EXPECT_EQ(dir.read("out/src/pkg/second.py"), "generated");
}

}  // namespace
}  // namespace tolvane::pipeline
