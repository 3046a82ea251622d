// The line diff behind file-pair parity and diff listings: a longest-common-subsequence edit script.
#include "parity/edit_script.h"

#include <algorithm>
#include <cstdint>

namespace tolvane::parity {

namespace {

using Equal = std::function<bool(std::size_t, std::size_t)>;

// A shortest edit script of the middle parts A[offset..offset+a) and B[offset..offset+b) by the greedy
// method of Myers, which keeps one row of furthest-reaching diagonals per edit (memory grows with the square
// of the number of edits, not with the product of the lengths). Appends to `script`; false when more than
// kMaxFallbackDifferences edits or kMaxFallbackComparisons comparisons are needed.
bool shortest_edit_script(std::size_t offset, std::size_t a, std::size_t b, const Equal& equal,
                          std::vector<DiffOp>& script) {
  constexpr long kUnreached = -1;
  const long n = static_cast<long>(a);
  const long m = static_cast<long>(b);
  // Dropping all of A and adding all of B takes n + m edits, so no search needs to go beyond that.
  const long max_d = std::min<long>(n + m, static_cast<long>(kMaxFallbackDifferences));
  // For each number of edits d, per diagonal k = x - y (index k + d): the furthest x reached, and whether
  // the last edit took a tolvane line (a step down) rather than a reference line.
  std::vector<std::vector<long>> furthest;
  std::vector<std::vector<bool>> took_tolvane;
  long final_d = -1;
  std::size_t comparisons = 0;
  for (long d = 0; d <= max_d && final_d < 0; ++d) {
    std::vector<long> row(static_cast<std::size_t>(2 * d + 1), kUnreached);
    std::vector<bool> down_row(static_cast<std::size_t>(2 * d + 1), false);
    // Reads the row of d - 1 edits, where diagonal k sits at index k + d - 1; diagonals outside
    // that row count as unreached.
    auto before = [&](long k) -> long {
      if (d == 0 || k < -(d - 1) || k > d - 1) return kUnreached;
      return furthest.back()[static_cast<std::size_t>(k + d - 1)];
    };
    // Each edit moves to a neighbouring diagonal, so after d edits only those with the parity of d
    // can be reached. The entries between them stay kUnreached.
    for (long k = -d; k <= d; k += 2) {
      long x = kUnreached;
      bool down = false;
      if (d == 0) {
        x = 0;
      } else {
        // A step down keeps x and makes y = x - k, so the bound on above - k keeps y within B.
        if (long above = before(k + 1); above != kUnreached && above - k <= m) {
          x = above;
          down = true;
        }
        // A step right wins only if it gets strictly further. With above = 3 and left = 2 both
        // reach x = 3, and the step down stands.
        if (long left = before(k - 1); left != kUnreached && left + 1 <= n && left + 1 > x) {
          x = left + 1;
          down = false;
        }
      }
      if (x == kUnreached) continue;
      long y = x - k;
      while (x < n && y < m) {
        // The count runs over all rows. Nothing has been appended to `script` yet, so giving up
        // leaves it as it was.
        if (++comparisons > kMaxFallbackComparisons) return false;
        if (!equal(offset + static_cast<std::size_t>(x), offset + static_cast<std::size_t>(y))) break;
        ++x;
        ++y;
      }
      row[static_cast<std::size_t>(k + d)] = x;
      down_row[static_cast<std::size_t>(k + d)] = down;
      // On diagonal n - m, x == n implies y == m, so both sides are used up; with n = 3 and m = 1
      // that is k = 2. The row is still finished and stored, as the walk back reads its last step.
      if (k == n - m && x == n) final_d = d;
    }
    furthest.push_back(std::move(row));
    took_tolvane.push_back(std::move(down_row));
  }
  if (final_d < 0) return false;

  auto index = [&](std::size_t i) { return offset + i; };
  std::vector<DiffOp> reversed;
  long x = n;
  long y = m;
  // Walks from the end to the start, undoing one edit a turn: first the equal run that followed
  // the edit, then the edit itself. For one differing line on each side it collects OnlyTolvane,
  // then OnlyReference, which the final reversal puts reference first.
  for (long d = final_d; d > 0; --d) {
    const long k = x - y;
    const bool down = took_tolvane[static_cast<std::size_t>(d)][static_cast<std::size_t>(k + d)];
    const long prior_k = down ? k + 1 : k - 1;
    const long prior_x = furthest[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(prior_k + d - 1)];
    const long prior_y = prior_x - prior_k;
    // A step right itself consumes one x, so the run after it starts at prior_x + 1; a step down
    // leaves x alone.
    const long snake_start = down ? prior_x : prior_x + 1;
    while (x > snake_start) {
      --x;
      --y;
      reversed.push_back({DiffOp::Kind::Same, index(static_cast<std::size_t>(x)), index(static_cast<std::size_t>(y))});
    }
    if (down) {
      reversed.push_back({DiffOp::Kind::OnlyTolvane, 0, index(static_cast<std::size_t>(prior_y))});
    } else {
      reversed.push_back({DiffOp::Kind::OnlyReference, index(static_cast<std::size_t>(prior_x)), 0});
    }
    x = prior_x;
    y = prior_y;
  }
  // With no edits left the walk is on diagonal 0, where x equals y, so testing x alone is enough.
  while (x > 0) {
    --x;
    --y;
    reversed.push_back({DiffOp::Kind::Same, index(static_cast<std::size_t>(x)), index(static_cast<std::size_t>(y))});
  }
  script.insert(script.end(), reversed.rbegin(), reversed.rend());
  return true;
}

}  // namespace

std::optional<std::vector<DiffOp>> edit_script(std::size_t reference_size, std::size_t tolvane_size,
                                               const std::function<bool(std::size_t, std::size_t)>& equal,
                                               std::size_t max_cells) {
  const std::size_t n = reference_size;
  const std::size_t m = tolvane_size;
  std::size_t p = 0;
  while (p < n && p < m && equal(p, p)) ++p;
  // The suffix may only use what the prefix left, so no item counts twice: two equal lines against
  // one give p = 1 and s = 0.
  std::size_t s = 0;
  while (s < n - p && s < m - p && equal(n - 1 - s, m - 1 - s)) ++s;
  const std::size_t a = n - p - s;
  const std::size_t b = m - p - s;
  // Dividing avoids overflow in (a + 1) * (b + 1). With max_cells = 10 and b + 1 = 4 the quotient
  // is 2, so a + 1 = 3, or 12 cells, takes the fallback.
  if ((a + 1) > max_cells / (b + 1)) {
    std::vector<DiffOp> script;
    for (std::size_t k = 0; k < p; ++k) script.push_back({DiffOp::Kind::Same, k, k});
    if (!shortest_edit_script(p, a, b, equal, script)) return std::nullopt;
    for (std::size_t k = 0; k < s; ++k) script.push_back({DiffOp::Kind::Same, n - s + k, m - s + k});
    return script;
  }

  const std::size_t width = b + 1;
  // The extra last row and column stay 0, the common length when one side has nothing left.
  std::vector<std::uint32_t> table((a + 1) * width, 0);
  auto cell = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return table[i * width + j]; };
  // Filled from the end, so cell(i, j) is the common length of what remains from i and j, and the
  // script can then be read off forwards.
  for (std::size_t i = a; i-- > 0;) {
    for (std::size_t j = b; j-- > 0;) {
      cell(i, j) = equal(p + i, p + j) ? cell(i + 1, j + 1) + 1 : std::max(cell(i + 1, j), cell(i, j + 1));
    }
  }

  std::vector<DiffOp> script;
  script.reserve(p + a + b + s);
  for (std::size_t k = 0; k < p; ++k) script.push_back({DiffOp::Kind::Same, k, k});
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a && j < b) {
    // The counts alone do not prove a match: for a, b against b, c, cell(0, 0) is 1 and cell(1, 1)
    // is 0, yet a and b differ. Testing them first spares calls to `equal`.
    if (cell(i, j) == cell(i + 1, j + 1) + 1 && equal(p + i, p + j)) {
      script.push_back({DiffOp::Kind::Same, p + i, p + j});
      ++i;
      ++j;
    } else if (cell(i + 1, j) < cell(i, j + 1)) {
      script.push_back({DiffOp::Kind::OnlyTolvane, 0, p + j});
      ++j;
    } else {
      script.push_back({DiffOp::Kind::OnlyReference, p + i, 0});
      ++i;
    }
  }
  // The walk stops once one side runs out, so at most one of these two loops adds anything.
  for (; i < a; ++i) script.push_back({DiffOp::Kind::OnlyReference, p + i, 0});
  for (; j < b; ++j) script.push_back({DiffOp::Kind::OnlyTolvane, 0, p + j});
  for (std::size_t k = 0; k < s; ++k) script.push_back({DiffOp::Kind::Same, n - s + k, m - s + k});
  return script;
}

}  // namespace tolvane::parity
