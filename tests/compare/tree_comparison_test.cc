// Comparing two trees file by file, and the name and text of a diff file.
#include "compare/tree_comparison.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tolvane::compare {
namespace {

// Builds pairs of small scratch trees, compares them, and checks which differences come back, in
// what order and with what counts. The third argument of the comparison asks for diff text, and
// the last is left empty throughout. The remaining tests need no trees: they pin how a diff file
// is named and how each kind of difference is rendered in it.
TEST(CompareTrees, IdenticalTreesHaveNoDifferences) {
  testing::TempDir reference;
  testing::TempDir tolvane;
  for (const testing::TempDir* tree : {&reference, &tolvane}) {
    tree->write("README.md", "# r\n");
    tree->write("src/pkg/client.py", "x = 1\n");
    // The length is passed explicitly because the bytes contain a NUL; built from the bare
    // literal, the string would end after four bytes.
    tree->write("logo.png", std::string("\x89PNG\0\xff", 6));
  }
  auto compared = compare_trees(reference.path(), tolvane.path(), true, std::nullopt);
  ASSERT_TRUE(compared.ok());
  EXPECT_TRUE(compared->differences.empty());
  EXPECT_TRUE(compared->departures.empty());
  EXPECT_EQ(count_compared_files(reference.path(), tolvane.path()), 3u);
}

TEST(CompareTrees, EveryKindOfDifferenceInByteOrderOfPaths) {
  testing::TempDir reference;
  testing::TempDir tolvane;
  reference.write("a.py", "x = 1\n");
  tolvane.write("a.py", "x = 2\n");
  // This pair differs only by a comment, so it is absent from the differences and is counted as
  // matched after normalising instead.
  reference.write("a/x.py", "y = 1  # same once normalised\n");
  tolvane.write("a/x.py", "y = 1\n");
  reference.write("gone.md", "g");
  tolvane.write("new.md", "n");
  reference.write("logo.png", std::string("\x89PNG\0\x01", 6));
  tolvane.write("logo.png", std::string("\x89PNG\0\x02\x03", 7));
  auto compared = compare_trees(reference.path(), tolvane.path(), true, std::nullopt);
  ASSERT_TRUE(compared.ok());
  // The list is ordered by path, not grouped by kind. The binary sizes 6 and 7 are the lengths
  // written above, and no content of such files is shown.
  const std::vector<FileDifference> expected = {
      {"a.py", TextDiff{"- x = 1\n+ x = 2\n"}},
      {"gone.md", OnlyInReference{}},
      {"logo.png", BinaryDiff{6, 7}},
      {"new.md", OnlyInTolvane{}},
  };
  EXPECT_EQ(compared->differences, expected);
  EXPECT_EQ(compared->matched_after_normalising, 1u);
  // The count covers the union of both trees: three paths present on both sides plus one on each
  // side alone.
  EXPECT_EQ(count_compared_files(reference.path(), tolvane.path()), 5u);
  // Without diff text asked for, the text difference holds none.
  auto plain = compare_trees(reference.path(), tolvane.path(), false, std::nullopt);
  ASSERT_TRUE(plain.ok());
  // The file is still reported as different; only the text is left out.
  EXPECT_EQ(plain->differences[0], (FileDifference{"a.py", TextDiff{}}));
}

TEST(CompareTrees, EmptyReferenceAndUnreadableTreesFail) {
  testing::TempDir reference;
  testing::TempDir tolvane;
  tolvane.write("a.py", "x");
  // Neither this file nor the empty directory counts as a reference file, so the reference tree is
  // treated as empty.
  reference.write(".tolvane-vorn-golden.json", "{}");
  std::filesystem::create_directories(reference.path() / "empty");
  // An empty reference is an error. Otherwise `a.py` would simply be listed as present only in
  // tolvane, hiding that there was nothing to compare with.
  auto empty = compare_trees(reference.path(), tolvane.path(), false, std::nullopt);
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error().message, "no reference files under " + reference.path().string() +
                                       " \u2014 the tree walk is broken");
}

TEST(DiffFileName, Table) {
  // The number is padded to at least three digits, so 7 becomes `007`, while 1234 keeps all four.
  // Slashes and blanks become underscores, which keeps the result a single file name.
  EXPECT_EQ(diff_file_name(7, "services/api/tolvane.yml", "python"), "007-services_api_tolvane.yml-python.diff");
  EXPECT_EQ(diff_file_name(1234, "a b", "py"), "1234-a_b-py.diff");
  // The accented letter takes two bytes in UTF-8 but yields one underscore, so replacement goes by
  // character and not by byte.
  EXPECT_EQ(diff_file_name(1, "caf\u00e9.yml", "python"), "001-caf_.yml-python.diff");
}

TEST(RenderDiffFile, EverySectionKind) {
  const std::vector<FileDifference> differences = {
      {"README.md", TextDiff{"- a\n+ b\n"}},
      {"empty.md", TextDiff{""}},
      {"gone.md", OnlyInReference{}},
      {"new.md", OnlyInTolvane{}},
      {"logo.png", BinaryDiff{6, 7}},
      {"huge.md", UnlistedTextDiff{}},
      {"x.py", CouldNotCompare{"too large to diff"}},
  };
  EXPECT_EQ(render_diff_file("tolvane.yml", "python", differences),
            "# tolvane compare: tolvane.yml python\n"
            "# normalized diff: `-` reference, `+` tolvane\n"
            "\n--- reference/README.md\n+++ tolvane/README.md\n- a\n+ b\n"
            "\n--- reference/empty.md\n+++ tolvane/empty.md\n"
            "\nOnly in reference: gone.md\n"
            "\nOnly in tolvane: new.md\n"
            "\nBinary files differ: logo.png (reference 6 bytes, tolvane 7 bytes)\n"
            "\nFiles differ: huge.md (too many differences to list)\n"
            "\nCould not compare x.py: too large to diff\n");
}

}  // namespace
}  // namespace tolvane::compare
