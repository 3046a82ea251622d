// A document split over files whose files refer to their own nodes by `#/...` pointers, or whose responses,
// request bodies or examples are `$ref`s into other files: the reference reads those pointers in the root document
// and leaves those objects without content, tolvane reads them where they are written. What that brings is known
// by name (the last segments of those pointers and of the pointers inside the objects read): every line that
// tolvane writes and the reference does not names one of them (the type, its module, the parameter), and a module
// that only tolvane writes is the module of one of them.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "naming/identifiers.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::departures {

namespace {

// Each name as written, as the type a component of that name gives, and as the module and argument names.
std::set<std::string> find_split_tree_names(const DepartureFacts& facts) {
  std::set<std::string> names;
  if (!facts.document || !facts.document->split_tree_names) return names;
  for (const std::string& name : *facts.document->split_tree_names) {
    const std::string type = openapi::schema_ref_type_name(openapi::component_schema_ref(name));
    for (const std::string& spelling : {name, type, naming::snake_name(type), naming::snake_name(name)}) {
      if (!spelling.empty()) names.insert(spelling);
    }
  }
  return names;
}

const std::set<std::string>& split_tree_names(const DepartureFacts& facts) {
  return facts.split_tree_names.get([&] { return find_split_tree_names(facts); });
}

bool names_a_split_tree_name(std::string_view line, const std::set<std::string>& names) {
  for (const std::string_view token : split_identifier_tokens(line)) {
    if (names.contains(std::string(token))) return true;
  }
  return false;
}

}  // namespace

LocateResult locate_split_tree_refs_followed(const FileView& view) {
  if (!view.path.ends_with(".py") && !view.path.ends_with(".md")) return std::monostate{};
  const std::set<std::string>& names = split_tree_names(view.facts);
  if (names.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  // The reference's lines of the window, each of which tolvane may keep in its order.
  std::size_t next = window->reference_start;
  bool named = false;
  for (std::size_t i = window->tolvane_start; i < window->tolvane_end; ++i) {
    const std::string& line = view.tolvane_lines[i];
    std::size_t found = next;
    while (found < window->reference_end && view.reference_lines[found] != line) ++found;
    if (found < window->reference_end) {
      next = found + 1;
      continue;
    }
    if (!names_a_split_tree_name(line, names)) return std::monostate{};
    named = true;
  }
  if (!named) return std::monostate{};
  return *window;
}

bool accept_split_tree_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
  if (!only_in_tolvane || !path.ends_with(".py")) return false;
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return false;
  const std::string module(path.substr(slash + 1, path.size() - slash - 1 - std::string_view(".py").size()));
  return split_tree_names(facts).contains(module);
}

const DepartureRule kSplitTreeRefsFollowedRule{.locate = locate_split_tree_refs_followed,
                                               .accept_unpaired_file = accept_split_tree_module};

}  // namespace tolvane::departures
