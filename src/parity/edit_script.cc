// The line diff behind file-pair parity and diff listings: a longest-common-subsequence edit script.
#include "parity/edit_script.h"

#include <cstdint>

namespace tolvane::parity {

std::optional<std::vector<DiffOp>> edit_script(std::size_t reference_size, std::size_t tolvane_size,
                                               const std::function<bool(std::size_t, std::size_t)>& equal) {
  const std::size_t n = reference_size;
  const std::size_t m = tolvane_size;
  std::size_t p = 0;
  while (p < n && p < m && equal(p, p)) ++p;
  std::size_t s = 0;
  while (s < n - p && s < m - p && equal(n - 1 - s, m - 1 - s)) ++s;
  const std::size_t a = n - p - s;
  const std::size_t b = m - p - s;
  if ((a + 1) > kMaxDiffCells / (b + 1)) return std::nullopt;

  const std::size_t width = b + 1;
  std::vector<std::uint32_t> table((a + 1) * width, 0);
  auto cell = [&](std::size_t i, std::size_t j) -> std::uint32_t& { return table[i * width + j]; };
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
  for (; i < a; ++i) script.push_back({DiffOp::Kind::OnlyReference, p + i, 0});
  for (; j < b; ++j) script.push_back({DiffOp::Kind::OnlyTolvane, 0, p + j});
  for (std::size_t k = 0; k < s; ++k) script.push_back({DiffOp::Kind::Same, n - s + k, m - s + k});
  return script;
}

}  // namespace tolvane::parity
