// The alias of a union on a reference cycle bound again, where the program runs, to the union of the real classes:
// lines that only tolvane writes, in the block that ends the alias's type module.
#include <algorithm>
#include <string_view>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kBlock = "if not typing.TYPE_CHECKING:";

bool is_type_module(std::string_view path) {
  return path.ends_with(".py") && (path.starts_with("types/") || path.find("/types/") != std::string_view::npos);
}

// The block's lines: `try:`, `except ImportError:`, `else:` and, one level deeper, `from .x import X`, `pass`
// or `Name = <value>`.
bool is_block_line(std::string_view line) {
  if (line == "    try:" || line == "    except ImportError:" || line == "    else:" || line == "        pass") {
    return true;
  }
  if (!line.starts_with("        ") || line.starts_with("         ")) return false;
  const std::string_view body = line.substr(8);
  if (body.starts_with("from .")) return body.find(" import ") != std::string_view::npos;
  const std::size_t equals = body.find(" = ");
  return equals != std::string_view::npos && equals > 0 && body.substr(0, equals).find(' ') == std::string_view::npos;
}

}  // namespace

bool accept_cycle_union_alias_binding(const FileView& view, std::string_view tolvane_line) {
  if (!is_type_module(view.path)) return false;
  if (std::find(view.reference_lines.begin(), view.reference_lines.end(), kBlock) != view.reference_lines.end()) {
    return false;
  }
  const auto block = std::find(view.tolvane_lines.begin(), view.tolvane_lines.end(), kBlock);
  if (block == view.tolvane_lines.end()) return false;
  if (tolvane_line == kBlock || tolvane_line.empty()) return true;
  return is_block_line(tolvane_line) && std::find(block + 1, view.tolvane_lines.end(), tolvane_line) !=
                                            view.tolvane_lines.end();
}

const DepartureRule kCycleUnionAliasResolvedAtImportRule{.accept_line = accept_cycle_union_alias_binding};

}  // namespace tolvane::departures
