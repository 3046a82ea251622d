// Listing and reading generated trees, and sorting imports through ruff.
#include "departures/tree_reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/temp_dir.h"

namespace tolvane::departures {
namespace {

using Paths = std::vector<std::string>;

TEST(ListTreeFiles, ComponentOrderAndSkippedGoldenFile) {
  testing::TempDir tree;
  for (const char* path :
       {"b.py", "a.py", "a/x.py", "B.py", ".tolvane-vorn-golden.json", "docs/.tolvane-vorn-golden.json"}) {
    tree.write(path, "x");
  }
  auto listed = list_tree_files(tree.path());
  ASSERT_TRUE(listed.ok());
  // Paths compare by component: "a" sorts before "a.py", so a/x.py comes first, although as plain
  // strings '.' sorts before '/'. The golden file is skipped only at the root; the one under docs
  // is listed.
  EXPECT_EQ(*listed, (Paths{"B.py", "a/x.py", "a.py", "b.py", "docs/.tolvane-vorn-golden.json"}));
}

TEST(ListTreeFiles, MissingOrFileRootsAreEmptyAndLinksFail) {
  testing::TempDir tree;
  tree.write("file.txt", "x");
  EXPECT_EQ(*list_tree_files(tree.path() / "missing"), Paths{});
  EXPECT_EQ(*list_tree_files(tree.path() / "file.txt"), Paths{});
  std::filesystem::create_directory(tree.path() / "dir");
  // The root itself is checked for being a link, even when it points to a real directory.
  std::filesystem::create_directory_symlink(tree.path() / "dir", tree.path() / "root-link");
  auto root_link = list_tree_files(tree.path() / "root-link");
  ASSERT_FALSE(root_link.ok());
  EXPECT_EQ(root_link.error(),
            "refusing to follow symbolic link while walking " + (tree.path() / "root-link").string());
  // A link to a plain file fails too. root-link is still in the tree, but the error names
  // dir/inner, which comes earlier in the walk.
  std::filesystem::create_symlink(tree.path() / "file.txt", tree.path() / "dir" / "inner");
  auto inner = list_tree_files(tree.path());
  ASSERT_FALSE(inner.ok());
  EXPECT_EQ(inner.error(),
            "refusing to follow symbolic link while walking " + (tree.path() / "dir" / "inner").string());
}

TEST(ReadTree, ReadsOnlyValidPythonFiles) {
  testing::TempDir tree;
  tree.write("README.md", "# r");
  tree.write("src/pkg/client.py", "x = 1\n");
  // These bytes are not valid UTF-8; the file is left out and the rest is still read.
  tree.write("src/pkg/bad.py", "\xff\xfe");
  std::vector<TreeFile> files = read_tree(tree.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].path, "src/pkg/client.py");
  EXPECT_EQ(files[0].text, "x = 1\n");
}

TEST(RuffSortImports, FailuresCarryTheirMessages) {
  testing::TempDir bin;
  // Copied into a string because setenv may invalidate the pointer that getenv returned.
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", bin.path().c_str(), 1);
  // PATH holds only the empty directory here, so no installed ruff can be found.
  auto missing = ruff_sort_imports("import b\nimport a\n");
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.error().message.starts_with("could not run ruff (see docs/matching.md): "))
      << missing.error().message;

  bin.write("ruff", "#!/bin/sh\ncat >/dev/null\necho '  bad things  ' >&2\nexit 2\n");
  std::filesystem::permissions(bin.path() / "ruff", std::filesystem::perms::owner_all);
  ::setenv("PATH", (bin.path().string() + ":/usr/bin:/bin").c_str(), 1);
  // The script needs the system directories on PATH to find cat. PATH is put back before the next
  // ASSERT, which would return from the test on failure.
  auto failed = ruff_sort_imports("import b\n");
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error().message, "ruff isort failed (exit status: 2): bad things");
}

}  // namespace
}  // namespace tolvane::departures
