// The listing of a residual: each line marked "-" (reference), "+" (tolvane) or " " (both), three lines of
// context, longer unchanged runs folded into one line.
#include "parity/unified_diff.h"

#include <algorithm>
#include <vector>

#include "parity/edit_script.h"

namespace tolvane::parity {

namespace {

constexpr std::size_t kContext = 3;

// Lines ended by "\n"; a final "\n" ends the last line, and an empty text has none.
std::vector<std::string_view> listing_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void write_fold(std::string& out, std::size_t& hidden) {
  if (hidden == 0) return;
  out += "      \u22ee (" + std::to_string(hidden) + " unchanged line(s))\n";
  hidden = 0;
}

}  // namespace

base::Result<std::optional<std::string>, std::string> unified_diff(std::string_view reference,
                                                                   std::string_view explained) {
  if (reference == explained) return std::optional<std::string>();
  const std::vector<std::string_view> left = listing_lines(reference);
  const std::vector<std::string_view> right = listing_lines(explained);
  std::optional<std::vector<DiffOp>> script =
      edit_script(left.size(), right.size(), [&](std::size_t r, std::size_t t) { return left[r] == right[t]; });
  if (!script) return std::string(kTooLargeToDiff);

  const std::size_t count = script->size();
  // changes_upto[k]: how many of the first k steps are changes, so a window's changes are one subtraction.
  std::vector<std::size_t> changes_upto(count + 1, 0);
  for (std::size_t k = 0; k < count; ++k) {
    changes_upto[k + 1] = changes_upto[k] + ((*script)[k].kind != DiffOp::Kind::Same ? 1 : 0);
  }
  std::string out;
  std::size_t hidden = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t from = k >= kContext ? k - kContext : 0;
    const std::size_t to = std::min(count, k + kContext + 1);
    if (changes_upto[to] == changes_upto[from]) {
      ++hidden;
      continue;
    }
    write_fold(out, hidden);
    const DiffOp& step = (*script)[k];
    switch (step.kind) {
      case DiffOp::Kind::Same:
        out += "  ";
        out += left[step.reference];
        break;
      case DiffOp::Kind::OnlyReference:
        out += "- ";
        out += left[step.reference];
        break;
      case DiffOp::Kind::OnlyTolvane:
        out += "+ ";
        out += right[step.tolvane];
        break;
    }
    out += "\n";
  }
  write_fold(out, hidden);
  return std::optional<std::string>(std::move(out));
}

}  // namespace tolvane::parity
