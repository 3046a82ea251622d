// Removing a tree with the file removals spread over threads: everything below goes, nothing a link points to.
#include "platform/remove_tree.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tolvane::platform {
namespace {

namespace fs = std::filesystem;

TEST(RemoveTree, RemovesEverythingBelowWithoutFollowingLinks) {
  std::string pattern = (fs::temp_directory_path() / "tolvane-remove-tree-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path scratch = pattern;
  const fs::path outside = scratch / "outside";
  fs::create_directories(outside / "inner");
  std::ofstream(outside / "inner" / "kept.txt") << "kept";

  // Enough files for several threads, in nested directories, with links to a directory and to a file outside.
  const fs::path tree = scratch / "tree";
  for (int d = 0; d < 8; ++d) {
    const fs::path directory = tree / ("d" + std::to_string(d)) / "sub";
    fs::create_directories(directory);
    for (int f = 0; f < 200; ++f) std::ofstream(directory / ("f" + std::to_string(f) + ".py")) << "x = 1\n";
  }
  fs::create_directory_symlink(outside, tree / "d0" / "linked_directory");
  fs::create_symlink(outside / "inner" / "kept.txt", tree / "d1" / "linked_file");

  remove_tree(tree);
  EXPECT_FALSE(fs::exists(fs::symlink_status(tree)));
  EXPECT_TRUE(fs::is_regular_file(outside / "inner" / "kept.txt"));

  // A small tree, and a path that is missing, work alike.
  fs::create_directories(tree / "a");
  std::ofstream(tree / "a" / "b.py") << "";
  remove_tree(tree);
  EXPECT_FALSE(fs::exists(tree));
  remove_tree(tree);
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace tolvane::platform
