// A client module that imports its generated types on first use: the reference imports each at the module's top;
// tolvane writes the same import lines under `if typing.TYPE_CHECKING:`, adds `from __future__ import annotations`
// and the import of `import_on_first_use`, and calls it with one entry per moved name. The window is the module's
// head (every line before its first class), which differs by exactly that; what follows is compared as usual.
// core/first_use_imports.py is tolvane's alone.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"

namespace tolvane::departures {

// Named, so that the unity build's other rules keep their own helpers of the same names.
namespace client_types_on_use {

constexpr std::string_view kTypeChecking = "if typing.TYPE_CHECKING:";
constexpr std::string_view kCall = "import_on_first_use(";
constexpr std::string_view kFirstUseModule = "core.first_use_imports";

bool is_client_module(std::string_view path) {
  for (const std::string_view name : {std::string_view("client.py"), std::string_view("raw_client.py")}) {
    if (path == name || (path.ends_with(name) && path[path.size() - name.size() - 1] == '/')) return true;
  }
  return false;
}

// One name an import statement binds: (module, imported name, local name); `import m` has no imported name.
using Imported = std::tuple<std::string, std::string, std::string>;
using ImportedSet = std::set<Imported>;

// The names one import statement binds (`import m`, `import m as n`, `from m import a, b as c`, the names maybe in
// parentheses; its lines joined); none when it is no import of that shape.
std::optional<std::vector<Imported>> parse_import(std::string_view line_text) {
  std::string text(trim_text(line_text));
  std::vector<Imported> names;
  const auto split_alias = [](std::string_view item) -> std::optional<std::pair<std::string, std::string>> {
    const std::string_view trimmed = trim_text(item);
    const std::size_t as = trimmed.find(" as ");
    const std::string name(trim_text(trimmed.substr(0, as)));
    const std::string local = as == std::string_view::npos ? name : std::string(trim_text(trimmed.substr(as + 4)));
    if (name.empty() || local.empty()) return std::nullopt;
    return std::pair{name, local};
  };
  if (text.starts_with("import ")) {
    const auto item = split_alias(std::string_view(text).substr(7));
    if (!item) return std::nullopt;
    names.emplace_back(item->first, "", item->second);
    return names;
  }
  if (!text.starts_with("from ")) return std::nullopt;
  const std::size_t import_at = text.find(" import ");
  if (import_at == std::string::npos) return std::nullopt;
  const std::string module(trim_text(std::string_view(text).substr(5, import_at - 5)));
  std::string rest(trim_text(std::string_view(text).substr(import_at + 8)));
  if (rest.starts_with('(')) {
    if (!rest.ends_with(')')) return std::nullopt;
    rest = rest.substr(1, rest.size() - 2);
  }
  std::size_t start = 0;
  while (start <= rest.size()) {
    const std::size_t comma = std::min(rest.find(',', start), rest.size());
    const std::string_view item = trim_text(std::string_view(rest).substr(start, comma - start));
    if (!item.empty()) {
      const auto parsed = split_alias(item);
      if (!parsed) return std::nullopt;
      names.emplace_back(module, parsed->first, parsed->second);
    } else if (comma != rest.size()) {
      return std::nullopt;
    }
    start = comma + 1;
  }
  if (names.empty()) return std::nullopt;
  return names;
}

// A module's head, its lines before the first class: the imports at its top, those under the type-checking
// block, the entries of the first-use call, and every other line that is not blank, in order.
struct Head {
  std::size_t end = 0;
  ImportedSet top;
  ImportedSet checking;
  std::optional<ImportedSet> first_use;
  std::vector<std::string> other;
};

// The statement that starts at `at` (one line, or up to the line that closes its parenthesis), joined; moves `at`
// past it.
std::string statement_at(const std::vector<std::string>& lines, std::size_t end, std::size_t& at) {
  std::string text = lines[at];
  ++at;
  if (text.find('(') != std::string::npos && text.find(')') == std::string::npos) {
    while (at < end) {
      text += ' ';
      text += lines[at];
      ++at;
      if (text.find(')') != std::string::npos) break;
    }
  }
  return text;
}

// The entries of the first-use call's compact text: `import_on_first_use(globals(),{"L":("m","n"),...},)`.
std::optional<ImportedSet> parse_first_use_call(const std::string& compact) {
  constexpr std::string_view kOpen = "import_on_first_use(globals(),{";
  if (!compact.starts_with(kOpen)) return std::nullopt;
  const std::size_t close = compact.rfind('}');
  if (close == std::string::npos || close < kOpen.size()) return std::nullopt;
  const std::string_view tail = std::string_view(compact).substr(close);
  if (tail != "},)" && tail != "})") return std::nullopt;
  std::string_view entries = std::string_view(compact).substr(kOpen.size(), close - kOpen.size());
  ImportedSet names;
  const auto quoted = [&entries]() -> std::optional<std::string> {
    if (!entries.starts_with('"')) return std::nullopt;
    const std::size_t end = entries.find('"', 1);
    if (end == std::string_view::npos) return std::nullopt;
    std::string text(entries.substr(1, end - 1));
    entries.remove_prefix(end + 1);
    return text;
  };
  const auto take = [&entries](std::string_view expected) {
    if (!entries.starts_with(expected)) return false;
    entries.remove_prefix(expected.size());
    return true;
  };
  while (!entries.empty()) {
    const auto local = quoted();
    if (!local || !take(":(")) return std::nullopt;
    const auto module = quoted();
    if (!module || !take(",")) return std::nullopt;
    const auto name = quoted();
    if (!name) return std::nullopt;
    take(",");
    if (!take(")")) return std::nullopt;
    if (!take(",") && !entries.empty()) return std::nullopt;
    if (!is_identifier(*local) || !is_identifier(*name)) return std::nullopt;
    names.emplace(*module, *name, *local);
  }
  if (names.empty()) return std::nullopt;
  return names;
}

std::optional<Head> read_head(const std::vector<std::string>& lines) {
  Head head;
  head.end = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with("class ")) {
      head.end = i;
      break;
    }
  }
  std::size_t at = 0;
  while (at < head.end) {
    const std::string& line = lines[at];
    // Comments are blank by the time files are compared; a test's view may still hold them.
    if (trim_text(line).empty() || line.starts_with('#')) {
      ++at;
      continue;
    }
    if (line == kTypeChecking) {
      ++at;
      while (at < head.end && (lines[at].empty() || lines[at].starts_with("    "))) {
        if (trim_text(lines[at]).empty()) {
          ++at;
          continue;
        }
        const auto names = parse_import(statement_at(lines, head.end, at));
        if (!names) return std::nullopt;
        head.checking.insert(names->begin(), names->end());
      }
      continue;
    }
    if (line.starts_with(kCall)) {
      std::vector<std::string> call;
      while (at < head.end) {
        call.push_back(lines[at]);
        ++at;
        if (lines[at - 1] == ")") break;
      }
      if (head.first_use) return std::nullopt;
      head.first_use = parse_first_use_call(compact_lines(call));
      if (!head.first_use) return std::nullopt;
      continue;
    }
    if (line.starts_with("from ") || line.starts_with("import ")) {
      const auto names = parse_import(statement_at(lines, head.end, at));
      if (!names) return std::nullopt;
      head.top.insert(names->begin(), names->end());
      continue;
    }
    head.other.push_back(line);
    ++at;
  }
  return head;
}

bool is_first_use_import(const Imported& name) {
  const std::string& module = std::get<0>(name);
  if (std::get<1>(name) != "import_on_first_use" || std::get<2>(name) != "import_on_first_use") return false;
  const std::size_t dots = module.find_first_not_of('.');
  return dots != std::string::npos && dots > 0 && std::string_view(module).substr(dots) == kFirstUseModule;
}

LocateResult locate_client_types_imported_on_use(const FileView& view) {
  if (!is_client_module(view.path)) return std::monostate{};
  const std::optional<Head> theirs = read_head(view.reference_lines);
  const std::optional<Head> ours = read_head(view.tolvane_lines);
  if (!theirs || !ours || theirs->first_use || !ours->first_use) return std::monostate{};
  if (theirs->other != ours->other) return std::monostate{};
  const ImportedSet& moved = *ours->first_use;
  // Each moved name stood at the reference's top and stands under tolvane's type-checking block, beside what
  // the reference's block already held.
  ImportedSet checking = theirs->checking;
  for (const Imported& name : moved) {
    if (!theirs->top.contains(name) || checking.contains(name)) return std::monostate{};
    checking.insert(name);
  }
  if (checking != ours->checking) return std::monostate{};
  // Tolvane's top: the reference's without the moved names, with the annotations future, the helper and typing.
  const Imported future{"__future__", "annotations", "annotations"};
  const Imported typing{"typing", "", "typing"};
  ImportedSet top;
  for (const Imported& name : ours->top) {
    if (name == future || is_first_use_import(name)) continue;
    if (name == typing && !theirs->top.contains(typing)) continue;
    top.insert(name);
  }
  if (!ours->top.contains(future)) return std::monostate{};
  ImportedSet expected;
  for (const Imported& name : theirs->top) {
    if (name != future && !moved.contains(name)) expected.insert(name);
  }
  if (top != expected) return std::monostate{};
  const std::vector<std::string> reference_head(view.reference_lines.begin(),
                                                view.reference_lines.begin() + static_cast<std::ptrdiff_t>(theirs->end));
  const std::vector<std::string> tolvane_head(view.tolvane_lines.begin(),
                                              view.tolvane_lines.begin() + static_cast<std::ptrdiff_t>(ours->end));
  const std::optional<LineWindow> window = differing_window(reference_head, tolvane_head);
  if (!window) return std::monostate{};
  return *window;
}

bool accept_first_use_imports_module(const DepartureFacts&, std::string_view path, bool only_in_tolvane) {
  return only_in_tolvane && (path == "core/first_use_imports.py" || path.ends_with("/core/first_use_imports.py"));
}

}  // namespace client_types_on_use

const DepartureRule kClientTypesImportedOnUseRule{
    .locate = client_types_on_use::locate_client_types_imported_on_use,
    .accept_unpaired_file = client_types_on_use::accept_first_use_imports_module};

}  // namespace tolvane::departures
