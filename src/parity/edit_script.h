// The line diff behind file-pair parity and diff listings: a longest-common-subsequence edit script.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace tolvane::parity {

struct DiffOp {
  enum class Kind { Same, OnlyReference, OnlyTolvane };
  Kind kind = Kind::Same;
  std::size_t reference = 0;  // Same, OnlyReference
  std::size_t tolvane = 0;    // Same, OnlyTolvane
  bool operator==(const DiffOp&) const = default;
};

// The table of the middle parts (after the common prefix and suffix are cut) holds one 32-bit counter per
// cell. Beyond this many cells the table would cost too much memory (two large files that differ near both
// ends would need gigabytes); such pairs are diffed by a method whose cost grows with the number of
// differing lines instead, as long as there are at most kMaxFallbackDifferences of them and it compares at
// most kMaxFallbackComparisons pairs of items (long common runs between differences cost comparisons too).
inline constexpr std::size_t kMaxDiffCells = std::size_t{1} << 25;
inline constexpr std::size_t kMaxFallbackDifferences = 2000;
inline constexpr std::size_t kMaxFallbackComparisons = std::size_t{1} << 26;

// The message for a file pair that neither method can diff within its bound.
inline constexpr const char* kTooLargeToDiff = "too large to diff";

// The edit script from a reference-side list of `reference_size` items to a tolvane-side list of
// `tolvane_size` items under `equal(reference_index, tolvane_index)`. Within the cell bound it is the
// longest-common-subsequence table's script, on ties the reference side's step first; beyond it, a shortest
// edit script. None when that would need more than kMaxFallbackDifferences differing lines or
// kMaxFallbackComparisons comparisons.
std::optional<std::vector<DiffOp>> edit_script(std::size_t reference_size, std::size_t tolvane_size,
                                               const std::function<bool(std::size_t, std::size_t)>& equal,
                                               std::size_t max_cells = kMaxDiffCells);

}  // namespace tolvane::parity
