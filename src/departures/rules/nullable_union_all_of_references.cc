// An allOf of a union with a null member, whose type holds no None: tolvane writes each place that refers to it
// optional (`typing.Optional[Set]`), the reference writes the bare type.
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include <utility>

#include "departures/line_helpers.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "openapi/passes/mark_nullable_references.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::departures {

namespace {

constexpr std::string_view kOptionalWord = "typing.Optional[";

const std::set<std::string>& all_of_type_names(const DepartureFacts& facts) {
  return facts.all_ofs_of_nullable_unions.get([&] {
    std::set<std::string> names;
    if (!facts.document) return names;
    for (const std::string& key : openapi::all_ofs_of_nullable_unions(*facts.document)) {
      names.insert(openapi::schema_ref_type_name(openapi::component_schema_ref(key)));
    }
    return names;
  });
}

// The line with each `typing.Optional[Name]` of a name given written as the bare name, and whether one was.
std::pair<std::string, bool> without_optional_names(std::string_view line, const std::set<std::string>& names) {
  std::string text;
  bool changed = false;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t found = line.find(kOptionalWord, at);
    if (found == std::string_view::npos) break;
    const std::size_t inner = found + kOptionalWord.size();
    const std::size_t close = line.find(']', inner);
    const std::string_view name = close == std::string_view::npos ? std::string_view() : line.substr(inner, close - inner);
    const bool before_ok = found == 0 || (line[found - 1] != '_' && line[found - 1] != '.' &&
                                          std::isalnum(static_cast<unsigned char>(line[found - 1])) == 0);
    if (before_ok && !name.empty() && names.contains(std::string(name))) {
      text.append(line.substr(at, found - at));
      text.append(name);
      at = close + 1;
      changed = true;
    } else {
      text.append(line.substr(at, inner - at));
      at = inner;
    }
  }
  text.append(line.substr(at));
  return {std::move(text), changed};
}

bool accept_optional_reference(const FileView& view, std::string_view reference_line, std::string_view tolvane_line) {
  if (!view.path.ends_with(".py") && !view.path.ends_with(".md")) return false;
  const std::set<std::string>& names = all_of_type_names(view.facts);
  if (names.empty()) return false;
  const auto [restored, changed] = without_optional_names(tolvane_line, names);
  // A required field of the type becomes optional, defaulting to None.
  return changed && (restored == reference_line || restored == std::string(reference_line) + " = None");
}

// A window of lines, without the empty-body guards, compacted, with the trailing commas of broken lines dropped.
std::string compact_window(const std::vector<std::string>& lines, std::size_t start, std::size_t end, bool guards) {
  std::vector<std::string> kept;
  for (std::size_t i = start; i < end; ++i) {
    if (guards && trim_text(lines[i]) == kEmptyBodyGuard && i + 1 < end &&
        lines[i + 1].ends_with("(response=_response, data=None)")) {
      ++i;
      continue;
    }
    kept.push_back(lines[i]);
  }
  std::string text = compact_lines(kept);
  for (std::string_view closing : {",)", ",]"}) {
    std::size_t at = 0;
    while ((at = text.find(closing, at)) != std::string::npos) text.erase(at, 1);
  }
  return text;
}

// The differing lines of a client or raw client module, or another file naming the type, once each optional
// reference to such an allOf is written bare and the empty-body guards of its answers are left out.
LocateResult locate_optional_references(const FileView& view) {
  if (!view.path.ends_with(".py") && !view.path.ends_with(".md")) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  const std::set<std::string>& names = all_of_type_names(view.facts);
  if (names.empty()) return std::monostate{};
  const std::string theirs =
      compact_window(view.reference_lines, window->reference_start, window->reference_end, false);
  const auto [ours, changed] = without_optional_names(
      compact_window(view.tolvane_lines, window->tolvane_start, window->tolvane_end, true), names);
  if (!changed || ours != theirs) return std::monostate{};
  return *window;
}

}  // namespace

const DepartureRule kNullableUnionAllOfReferencesRule{.locate = locate_optional_references,
                                                      .accept_hunk = accept_optional_reference};

}  // namespace tolvane::departures
