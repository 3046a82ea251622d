// File-pair parity and the diff listing: normalisation, the quick match, residuals and the bounded line diff.
#include "parity/file_pair.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

#include "parity/edit_script.h"
#include "parity/unified_diff.h"
#include "support/sanitizers.h"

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

// Two files of 200,000 lines that differ at both ends would need a table of 4e10 counters; beyond the table's
// bound the pair is diffed by a method whose memory grows with the number of differences, so the residual
// and its listing come out within bounded memory and time.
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
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  ASSERT_TRUE(outcome->residual.has_value());
  auto listing = unified_diff(outcome->residual->reference, outcome->residual->explained);
  ASSERT_TRUE(listing.ok());
  EXPECT_EQ(**listing,
            "- first reference line\n+ first tolvane line\n  line number 0\n  line number 1\n  line number 2\n"
            "      \u22ee (199994 unchanged line(s))\n"
            "  line number 199997\n  line number 199998\n  line number 199999\n"
            "- last reference line\n+ last tolvane line\n");
  // Files that differ everywhere are past the bound rather than diffed at any cost.
  std::string other;
  for (int i = 0; i < 200'000; ++i) other += "other " + std::to_string(i) + "\n";
  auto everywhere = compare_file_pair(kFacts, "big.txt", other, reference);
  ASSERT_TRUE(everywhere.ok()) << everywhere.error();
  EXPECT_EQ(*everywhere, (ParityOutcome{{}, std::nullopt, true}));
  EXPECT_FALSE(unified_diff(reference, other).ok());
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  EXPECT_LT(usage.ru_maxrss, tolvane::testing::peak_memory_bound_kb(500L * 1024));
}

// Explaining a stretch of differing lines asks the departures about pairs of lines; past a bound on the text
// so read (a stretch too long, or one line too long), the lines stay differences without being asked about.
TEST(CompareFilePair, PairingDifferingLinesIsBounded) {
  std::string short_lines;
  for (int i = 0; i < 100'000; ++i) short_lines += "line " + std::to_string(i) + "\n";
  std::string others;
  for (int i = 0; i < 300; ++i) others += "other " + std::to_string(i) + "\n";
  const std::string long_line = "a\n" + std::string(kMaxPairingWork, 'x') + "\nz";
  for (const auto& [reference, tolvane] : {std::pair<std::string, std::string>{short_lines, others},
                                           {long_line, "a\ny\nz"}}) {
    auto outcome = compare_file_pair(kFacts, "README.md", tolvane, reference);
    ASSERT_TRUE(outcome.ok()) << outcome.error();
    EXPECT_EQ(*outcome, (ParityOutcome{{}, Residual{reference, tolvane}, false}));
  }
}

// Beyond the table's bound the script is a shortest one: as many common lines as the table finds, every
// line of both lists in order.
TEST(EditScript, FallbackFindsALongestCommonSubsequence) {
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % 4;
  };
  for (int round = 0; round < 300; ++round) {
    std::vector<int> a(next() * 3 + next());
    std::vector<int> b(next() * 3 + next());
    for (int& v : a) v = static_cast<int>(next());
    for (int& v : b) v = static_cast<int>(next());
    auto equal = [&](std::size_t i, std::size_t j) { return a[i] == b[j]; };
    auto table = edit_script(a.size(), b.size(), equal);
    auto fallback = edit_script(a.size(), b.size(), equal, 0);
    ASSERT_TRUE(table && fallback);
    auto same_count = [](const std::vector<DiffOp>& script) {
      return std::count_if(script.begin(), script.end(),
                           [](const DiffOp& op) { return op.kind == DiffOp::Kind::Same; });
    };
    EXPECT_EQ(same_count(*fallback), same_count(*table)) << "round " << round;
    std::size_t i = 0;
    std::size_t j = 0;
    for (const DiffOp& op : *fallback) {
      if (op.kind != DiffOp::Kind::OnlyTolvane) {
        ASSERT_EQ(op.reference, i++);
      }
      if (op.kind != DiffOp::Kind::OnlyReference) {
        ASSERT_EQ(op.tolvane, j++);
      }
      if (op.kind == DiffOp::Kind::Same) {
        ASSERT_TRUE(equal(op.reference, op.tolvane));
      }
    }
    EXPECT_EQ(i, a.size());
    EXPECT_EQ(j, b.size());
  }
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
