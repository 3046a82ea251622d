// A document split over files whose files refer to their own nodes by `#/...` pointers, or whose responses,
// request bodies or examples are `$ref`s into other files: the reference reads those pointers in the root document
// and leaves those objects without content, tolvane reads them where they are written. What that brings is known
// by name (the last segments of those pointers and of the pointers inside the objects read): each line of tolvane's
// where the files differ is made of the reference's words there, the request call's keywords and those names (the
// type, its module, the parameter), one of them at least naming one, and a module that only tolvane writes is the module of one of them.
#include <cctype>
#include <functional>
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

bool is_word(std::string_view token) {
  return !token.empty() && (std::isalnum(static_cast<unsigned char>(token.front())) != 0 || token.front() == '_');
}

bool names_a_split_tree_name(std::string_view line, const std::set<std::string>& names) {
  for (const std::string_view token : split_identifier_tokens(line)) {
    if (names.contains(std::string(token))) return true;
  }
  return false;
}

// The keyword arguments of the request call that a parameter or body read from its file brings where the reference
// has none (`params={`, `json={`).
bool is_request_call_word(std::string_view token) {
  return token == "params" || token == "json" || token == "headers" || token == "data" || token == "files";
}

// Whether each word of the line is one of the names, one of the reference's words (an import that lost a name,
// a list that ruff now writes one entry a line) or a keyword of the request call.
bool made_of(std::string_view line, const std::set<std::string>& names, const std::set<std::string, std::less<>>& words) {
  for (const std::string_view token : split_identifier_tokens(line)) {
    if (is_word(token) && !names.contains(std::string(token)) && !words.contains(token) &&
        !is_request_call_word(token)) {
      return false;
    }
  }
  return true;
}

}  // namespace

LocateResult locate_split_tree_refs_followed(const FileView& view) {
  if (!view.path.ends_with(".py") && !view.path.ends_with(".md")) return std::monostate{};
  const std::set<std::string>& names = split_tree_names(view.facts);
  if (names.empty()) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  std::set<std::string, std::less<>> words;
  for (std::size_t i = window->reference_start; i < window->reference_end; ++i) {
    for (const std::string_view token : split_identifier_tokens(view.reference_lines[i])) {
      if (is_word(token)) words.emplace(token);
    }
  }
  // Every line of tolvane's is made of the reference's words and the names, and one at least names one.
  bool named = false;
  for (std::size_t i = window->tolvane_start; i < window->tolvane_end; ++i) {
    const std::string& line = view.tolvane_lines[i];
    if (!made_of(line, names, words)) return std::monostate{};
    named = named || names_a_split_tree_name(line, names);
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
