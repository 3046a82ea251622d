// Where a large YAML text may be cut into pieces that the parser can read beside each other: runs of sibling
// entries of block mappings, found from the lines alone. The cuts are only proposals; the pieces' events show
// whether they hold (see piece_events.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tolvane::yaml::detail {

// A run of entries of one block mapping, lines [begin_line, end_line), whose keys stand at `column`. The entry
// starting at key_line, the one before the run, stays in the rest of the text so that the mapping stays one.
// The run is read as chunks, each starting at one of chunk_lines (the first is begin_line).
struct Cut {
  std::size_t key_line = 0;
  std::size_t begin_line = 0;
  std::size_t end_line = 0;
  std::uint32_t column = 0;
  std::vector<std::size_t> chunk_lines;
};

struct PiecePlan {
  // The offset of each line's first byte, and the text's size last.
  std::vector<std::size_t> line_starts;
  std::vector<Cut> cuts;  // by key_line
};

// The cuts of a text whose lines end in "\n" only (other line breaks, which the parser counts as lines too,
// give none), aiming at chunks of about piece_bytes. None when the text offers none worth making.
std::optional<PiecePlan> plan_pieces(std::string_view text, std::size_t piece_bytes);

}  // namespace tolvane::yaml::detail
