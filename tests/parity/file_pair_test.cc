// File-pair parity and the diff listing: normalisation, the quick match, residuals and the bounded line diff.
#include "parity/file_pair.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "parity/edit_script.h"
#include "parity/unified_diff.h"

namespace tolvane::parity {
namespace {

const departures::DepartureFacts kFacts{};

ParityOutcome compare(const std::string& path, const std::string& tolvane, const std::string& reference) {
  auto outcome = compare_file_pair(kFacts, path, tolvane, reference);
  EXPECT_TRUE(outcome.ok());
  return outcome.ok() ? *outcome : ParityOutcome{};
}

TEST(CompareFilePair, MatchesAndResiduals) {
  // Python files are compared after comments and trailing blanks are gone.
  EXPECT_EQ(compare("pkg/a.py", "x = 1  # mine\n", "x = 1\n"), ParityOutcome{});
  // Markdown is compared exactly.
  EXPECT_EQ(compare("README.md", "# t \n", "# t\n").residual, (Residual{"# t\n", "# t \n"}));
  // Leading blank lines of an __init__.py do not count; of other names they do.
  EXPECT_EQ(compare("pkg/__init__.py", "\n\nx = 1\n", "x = 1\n"), ParityOutcome{});
  EXPECT_EQ(compare("__init__.py", "\n\nx = 1\n", "x = 1\n"), ParityOutcome{});
  EXPECT_TRUE(compare("pkg/my__init__.py", "\n\nx = 1\n", "x = 1\n").residual.has_value());
  EXPECT_TRUE(compare("pkg/__init__.pyi", "\n\nx = 1\n", "x = 1\n").residual.has_value());
}

TEST(EditScript, TiesGiveTheReferenceSideFirst) {
  const std::vector<std::string> a = {"x", "a", "y"};
  const std::vector<std::string> b = {"x", "b", "y"};
  auto script = edit_script(a.size(), b.size(), [&](std::size_t i, std::size_t j) { return a[i] == b[j]; });
  ASSERT_TRUE(script);
  using K = DiffOp::Kind;
  EXPECT_EQ(*script, (std::vector<DiffOp>{{K::Same, 0, 0}, {K::OnlyReference, 1, 0}, {K::OnlyTolvane, 0, 1},
                                          {K::Same, 2, 2}}));
}

TEST(UnifiedDiff, ContextAndFolds) {
  std::string reference;
  std::string explained;
  for (int i = 1; i <= 20; ++i) {
    reference += "line " + std::to_string(i) + "\n";
    explained += (i == 10 ? std::string("changed") : "line " + std::to_string(i)) + "\n";
  }
  auto listing = unified_diff(reference, explained);
  ASSERT_TRUE(listing.ok());
  EXPECT_EQ(**listing,
            "      \u22ee (6 unchanged line(s))\n"
            "  line 7\n  line 8\n  line 9\n"
            "- line 10\n+ changed\n"
            "  line 11\n  line 12\n  line 13\n"
            "      \u22ee (7 unchanged line(s))\n");
  // Texts that differ only by the final line feed have equal line lists.
  auto final_feed = unified_diff("a\n", "a");
  ASSERT_TRUE(final_feed.ok());
  EXPECT_EQ(**final_feed, "      \u22ee (1 unchanged line(s))\n");
  EXPECT_EQ(*unified_diff("same", "same"), std::nullopt);
}

// Two files of 200,000 lines that differ at both ends would need a table of 4e10 counters; the pair is
// reported as too large instead, within bounded memory and time.
TEST(CompareFilePair, LargeFilesDifferingAtBothEndsStayBounded) {
  std::string reference = "first reference line\n";
  std::string tolvane = "first tolvane line\n";
  for (int i = 0; i < 200'000; ++i) {
    const std::string line = "line number " + std::to_string(i) + "\n";
    reference += line;
    tolvane += line;
  }
  reference += "last reference line\n";
  tolvane += "last tolvane line\n";
  auto outcome = compare_file_pair(kFacts, "big.txt", tolvane, reference);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error(), "too large to diff");
  auto listing = unified_diff(reference, tolvane);
  ASSERT_FALSE(listing.ok());
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss, 500L * 1024);  // kilobytes
}

// Within the cell bound the diff is computed as ever: differences near both ends of a mid-sized file.
TEST(CompareFilePair, MidSizedFilesAreStillDiffed) {
  std::string reference = "a\n";
  std::string tolvane = "b\n";
  for (int i = 0; i < 3000; ++i) {
    reference += std::to_string(i) + "\n";
    tolvane += std::to_string(i) + "\n";
  }
  reference += "y";
  tolvane += "z";
  auto outcome = compare_file_pair(kFacts, "mid.txt", tolvane, reference);
  ASSERT_TRUE(outcome.ok());
  ASSERT_TRUE(outcome->residual.has_value());
  auto listing = unified_diff(outcome->residual->reference, outcome->residual->explained);
  ASSERT_TRUE(listing.ok());
  EXPECT_TRUE((*listing)->starts_with("- a\n+ b\n  0\n  1\n  2\n      \u22ee (2994 unchanged line(s))\n")) << **listing;
  EXPECT_TRUE((*listing)->ends_with("  2999\n- y\n+ z\n")) << **listing;
}

}  // namespace
}  // namespace tolvane::parity
