// Proposes cuts of a YAML text from its lines: the large block mappings are found by indentation alone, and
// runs of their entries become chunks of about the wanted size.
#include "yaml/piece_plan.h"

#include <algorithm>
#include <cstring>

namespace tolvane::yaml::detail {

namespace {

// Deeper mappings than this are never large enough in an API document to be worth cutting.
constexpr int kMaxLevels = 4;

struct Line {
  std::uint32_t indent = 0;
  bool content = false;    // neither blank nor only a comment
  bool key_start = false;  // starts like the key of a block mapping entry
};

// The parser also breaks lines at "\r", NEL, LS and PS, which a plan counting "\n" would misplace.
bool has_other_line_breaks(std::string_view text) {
  return text.find('\r') != std::string_view::npos || text.find("\xC2\x85") != std::string_view::npos ||
         text.find("\xE2\x80\xA8") != std::string_view::npos || text.find("\xE2\x80\xA9") != std::string_view::npos;
}

bool starts_key(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '"' || c == '\'' ||
         c == '/' || c == '_' || c == '$';
}

Line describe_line(std::string_view line) {
  Line out;
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  out.indent = static_cast<std::uint32_t>(std::min<std::size_t>(i, UINT32_MAX));
  if (i == line.size() || line[i] == '#') return out;
  out.content = true;
  out.key_start = starts_key(line[i]);
  return out;
}

class Planner {
 public:
  Planner(std::string_view text, std::size_t piece_bytes) : text_(text), piece_bytes_(piece_bytes) {
    plan_.line_starts.reserve(text.size() / 32 + 2);
    lines_.reserve(text.size() / 32 + 1);
    for (std::size_t start = 0; start < text.size();) {
      const void* found = std::memchr(text.data() + start, '\n', text.size() - start);
      const std::size_t end = found == nullptr ? text.size() : static_cast<const char*>(found) - text.data();
      plan_.line_starts.push_back(start);
      lines_.push_back(describe_line(text.substr(start, end - start)));
      start = end + 1;
    }
    plan_.line_starts.push_back(text.size());
  }

  std::optional<PiecePlan> run() {
    level(0, lines_.size(), 0, 0);
    if (plan_.cuts.empty()) return std::nullopt;
    std::sort(plan_.cuts.begin(), plan_.cuts.end(),
              [](const Cut& a, const Cut& b) { return a.key_line < b.key_line; });
    return std::move(plan_);
  }

 private:
  std::size_t bytes(std::size_t first, std::size_t last) const {
    return plan_.line_starts[last] - plan_.line_starts[first];
  }

  // The entries of a mapping whose keys stand at `column`, on lines [first, last).
  void level(std::size_t first, std::size_t last, std::uint32_t column, int depth) {
    std::vector<std::size_t> entries;
    for (std::size_t l = first; l < last; ++l) {
      if (!lines_[l].content) continue;
      // A line less indented than the keys, or one more indented before the first key, is no shape to cut.
      if (lines_[l].indent < column || (entries.empty() && lines_[l].indent != column)) return;
      if (lines_[l].indent == column) entries.push_back(l);
    }
    bool cuttable = column > 0 && entries.size() >= 2;
    for (std::size_t entry : entries) cuttable = cuttable && lines_[entry].key_start;

    std::optional<Cut> cut;
    std::size_t chunk_bytes = 0;
    auto close = [&](std::size_t end_line) {
      if (cut && bytes(cut->begin_line, end_line) >= piece_bytes_ / 2) {
        cut->end_line = end_line;
        plan_.cuts.push_back(std::move(*cut));
      }
      cut.reset();
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::size_t begin = entries[i];
      const std::size_t end = i + 1 < entries.size() ? entries[i + 1] : last;
      const std::uint32_t inner = inner_column(begin, end);
      if (depth < kMaxLevels && inner > column && bytes(begin, end) > piece_bytes_ && lines_[begin].key_start &&
          opens_block(begin)) {
        close(begin);
        level(begin + 1, end, inner, depth + 1);
        continue;
      }
      if (!cuttable || i == 0) continue;
      if (!cut) {
        cut = Cut{.key_line = entries[i - 1], .begin_line = begin, .column = column, .chunk_lines = {begin}};
        chunk_bytes = 0;
      } else if (chunk_bytes >= piece_bytes_) {
        cut->chunk_lines.push_back(begin);
        chunk_bytes = 0;
      }
      chunk_bytes += bytes(begin, end);
    }
    close(last);
  }

  // Whether a line ends in ":", so that its value may be the block on the lines below.
  bool opens_block(std::size_t line) const {
    std::size_t end = plan_.line_starts[line + 1];
    while (end > plan_.line_starts[line] && (text_[end - 1] == '\n' || text_[end - 1] == ' ')) --end;
    return end > plan_.line_starts[line] && text_[end - 1] == ':';
  }

  // The indentation of the first content line below an entry's key line (0 when none).
  std::uint32_t inner_column(std::size_t key_line, std::size_t end) const {
    for (std::size_t l = key_line + 1; l < end; ++l) {
      if (lines_[l].content) return lines_[l].indent;
    }
    return 0;
  }

  std::string_view text_;
  std::size_t piece_bytes_;
  std::vector<Line> lines_;
  PiecePlan plan_;
};

}  // namespace

std::optional<PiecePlan> plan_pieces(std::string_view text, std::size_t piece_bytes) {
  if (has_other_line_breaks(text)) return std::nullopt;
  return Planner(text, std::max<std::size_t>(piece_bytes, 1)).run();
}

}  // namespace tolvane::yaml::detail
