// Removing trees on a thread of their own: gone once waited for, and no longer removed on a signal.
#include "platform/background_removal.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/exit_cleanup.h"

namespace tolvane::platform {
namespace {

namespace fs = std::filesystem;

TEST(BackgroundRemoval, TreesAreGoneOnceWaitedForAndTheirSignalSlotsFree) {
  std::string pattern = (fs::temp_directory_path() / "tolvane-background-removal-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path scratch = pattern;
  std::vector<fs::path> trees;
  for (int t = 0; t < 6; ++t) {
    const fs::path tree = scratch / ("tree" + std::to_string(t));
    fs::create_directories(tree / "sub");
    for (int f = 0; f < 50; ++f) std::ofstream(tree / "sub" / ("f" + std::to_string(f) + ".py")) << "x = 1\n";
    trees.push_back(tree);
  }
  {
    BackgroundRemoval removal;
    // More registered trees than the signal clean-up has slots: each slot is given back once its tree is gone.
    for (const fs::path& tree : trees) removal.remove(tree, register_cleanup_directory(tree));
    removal.wait();
    for (const fs::path& tree : trees) EXPECT_FALSE(fs::exists(tree)) << tree;
    removal.remove(trees.front(), false);  // a missing tree is no error; the end waits for it
  }
  EXPECT_TRUE(register_cleanup_directory(scratch));
  unregister_cleanup_directory(scratch);
  fs::remove_all(scratch);
}

}  // namespace
}  // namespace tolvane::platform
