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
// cell; beyond this many cells the script is not computed, so two large files that differ near both ends
// cannot exhaust memory.
inline constexpr std::size_t kMaxDiffCells = std::size_t{1} << 25;

// The message for a file pair whose diff would exceed kMaxDiffCells.
inline constexpr const char* kTooLargeToDiff = "too large to diff";

// The edit script from a reference-side list of `reference_size` items to a tolvane-side list of
// `tolvane_size` items under `equal(reference_index, tolvane_index)`. On ties the reference side's step
// comes first. None when the middle parts' table would exceed kMaxDiffCells.
std::optional<std::vector<DiffOp>> edit_script(std::size_t reference_size, std::size_t tolvane_size,
                                               const std::function<bool(std::size_t, std::size_t)>& equal);

}  // namespace tolvane::parity
