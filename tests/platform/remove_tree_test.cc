// Removing a tree with the file removals spread over threads: everything below goes, nothing a link points to.
#include "platform/remove_tree.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <string>
#include <thread>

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

// A directory of the tree swapped for a link to another directory while the tree goes (by another process of the
// user, say): the files of that other directory stay, whenever the swap comes.
TEST(RemoveTree, NeverRemovesThroughADirectorySwappedForALink) {
  std::string pattern = (fs::temp_directory_path() / "tolvane-remove-tree-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path scratch = pattern;
  const fs::path outside = scratch / "outside";
  fs::create_directories(outside);
  constexpr int kFiles = 300;
  for (int f = 0; f < kFiles; ++f) std::ofstream(outside / ("f" + std::to_string(f) + ".py")) << "kept\n";

  const fs::path tree = scratch / "tree";
  for (int round = 0; round < 30; ++round) {
    const fs::path swapped = tree / "d" / "sub";
    fs::create_directories(swapped);
    for (int f = 0; f < kFiles; ++f) std::ofstream(swapped / ("f" + std::to_string(f) + ".py")) << "x = 1\n";
    std::atomic<bool> done = false;
    std::thread swapper([&] {
      for (int n = 0; !done; ++n) {
        std::error_code ignored;
        fs::rename(swapped, scratch / ("moved" + std::to_string(round) + "_" + std::to_string(n)), ignored);
        fs::create_directory_symlink(outside, swapped, ignored);
      }
    });
    remove_tree(tree);
    done = true;
    swapper.join();
    fs::remove_all(tree);
    for (int f = 0; f < kFiles; ++f) ASSERT_TRUE(fs::exists(outside / ("f" + std::to_string(f) + ".py"))) << round;
  }
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace tolvane::platform
