// Component types written under names of their own: a later key whose type's module an earlier, different type
// takes (`endpoint` beside `Endpoint`), or a type named like a class or name the SDK binds itself (`Logger`) or like
// a builtin on a reference cycle (`Exception`), also where an inline schema below a component forms it
// (`UserClient` from the property `client` of `User`). The reference writes one module for both, or a type the
// SDK's own name hides; tolvane writes the type under the name followed by 2 (`Endpoint2`, `types/endpoint2.py`),
// and the types formed below an inline one after that name.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "document_refusals/lowered/names_taken_by_sdk.h"
#include "ir/api/component_keys_apart_rounds.h"
#include "naming/identifiers.h"

namespace tolvane::departures {

namespace {

// tolvane's type and module names of the types named apart, each to the reference's.
const std::map<std::string, std::string>& reference_names_of_apart_types(const DepartureFacts& facts) {
  return facts.component_types_named_apart.get([&] {
    std::map<std::string, std::string> names;
    const ir::LoweredApi* api = lowered_document(facts);
    if (api == nullptr || !facts.document) return names;
    openapi::OpenApi copy = *facts.document;
    // As the generation does: round after round, until no key is named apart.
    std::optional<ir::LoweredApi> again;
    ir::name_component_keys_apart_in_rounds(
        copy, *api, {},
        {.taken_by_sdk = document_refusals::names_taken_by_sdk,
         .lower_again =
             [&](const openapi::OpenApi& renamed) -> const ir::LoweredApi* {
               again = lower_like_the_document(facts, renamed);
               return again ? &*again : nullptr;
             },
         .named =
             [&](const std::vector<ir::ComponentNamedApart>& apart) {
               for (const ir::ComponentNamedApart& named : apart) {
                 names.emplace(named.name, named.type);
                 names.emplace(naming::snake_name(named.name), naming::snake_name(named.type));
                 for (const auto& [ours, theirs] : named.formed_below) {
                   names.emplace(ours, theirs);
                   names.emplace(naming::snake_name(ours), naming::snake_name(theirs));
                 }
               }
             }});
    return names;
  });
}

// The line with every name of the map written as the reference writes it.
std::string as_the_reference_names(std::string_view line, const std::map<std::string, std::string>& names) {
  std::string out;
  std::size_t at = 0;
  for (const std::string_view token : split_identifier_tokens(line)) {
    const std::size_t start = static_cast<std::size_t>(token.data() - line.data());
    out.append(line.substr(at, start - at));
    const auto found = names.find(std::string(token));
    out.append(found == names.end() ? std::string(token) : found->second);
    at = start + token.size();
  }
  out.append(line.substr(at));
  return out;
}

// The module `types/<module>.py` of a path, or none.
std::optional<std::string_view> named_apart_types_module(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || !path.ends_with(".py")) return std::nullopt;
  if (!path.substr(0, slash + 1).ends_with("/types/")) return std::nullopt;
  return path.substr(slash + 1, path.size() - slash - 1 - std::string_view(".py").size());
}

}  // namespace

LocateResult locate_component_types_named_apart(const FileView& view) {
  const std::map<std::string, std::string>& names = reference_names_of_apart_types(view.facts);
  if (names.empty() || !view.path.ends_with(".py")) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  // The module of a name whose type the reference replaced or hid holds another type there.
  if (const std::optional<std::string_view> module = named_apart_types_module(view.path)) {
    for (const auto& [ours, theirs] : names) {
      if (theirs == *module) return *window;
    }
  }
  // Elsewhere each of tolvane's lines is the reference's next one once the names are written as the reference
  // writes them, or a line of its own that names a type named apart (its import, its export).
  std::size_t next = window->reference_start;
  bool named = false;
  for (std::size_t i = window->tolvane_start; i < window->tolvane_end; ++i) {
    const std::string& line = view.tolvane_lines[i];
    const std::string theirs = as_the_reference_names(line, names);
    const bool names_one = theirs != line;
    named = named || names_one;
    if (next < window->reference_end && theirs == view.reference_lines[next]) {
      ++next;
    } else if (!names_one) {
      return std::monostate{};
    }
  }
  // The reference's lines left over import or export the one type it wrote for two.
  for (; next < window->reference_end; ++next) {
    bool mentions = false;
    for (const std::string_view token : split_identifier_tokens(view.reference_lines[next])) {
      for (const auto& [ours, theirs] : names) mentions = mentions || token == theirs;
    }
    if (!mentions) return std::monostate{};
  }
  if (!named) return std::monostate{};
  return *window;
}

bool accept_component_type_named_apart_module(const DepartureFacts& facts, std::string_view path, bool) {
  const std::optional<std::string_view> module = named_apart_types_module(path);
  if (!module) return false;
  for (const auto& [ours, theirs] : reference_names_of_apart_types(facts)) {
    if (ours == *module || theirs == *module) return true;
  }
  return false;
}

const DepartureRule kComponentTypesNamedApartRule{.locate = locate_component_types_named_apart, .accept_unpaired_file = accept_component_type_named_apart_module};

}  // namespace tolvane::departures
