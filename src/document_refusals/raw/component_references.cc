// The reference check of the raw document.
#include "document_refusals/raw/component_references.h"

#include <array>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "document_refusals/raw/raw_operations.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/json_pointer.h"

namespace tolvane::document_refusals {

namespace {

namespace fs = std::filesystem;

// The needle whose first occurrence in a location path starts furthest to the right names the component kind.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kKindNeedles = {{
    {"/securitySchemes/", "securitySchemes"},
    {"/responses/", "responses"},
    {"/requestBodies/", "requestBodies"},
    {"/requestBody", "requestBodies"},
    {"/parameters/", "parameters"},
    {"/headers/", "headers"},
}};

// Members whose values hold schemas or literal data, never references to test.
constexpr std::array<std::string_view, 7> kSkippedMembers = {"enum",    "const",   "schema",    "schemas",
                                                             "example", "default", "itemSchema"};

std::optional<std::string_view> component_kind(std::string_view location) {
  std::optional<std::string_view> kind;
  std::size_t rightmost = 0;
  for (const auto& [needle, name] : kKindNeedles) {
    const std::size_t at = location.find(needle);
    if (at == std::string_view::npos) continue;
    if (!kind || at > rightmost) {
      kind = name;
      rightmost = at;
    }
  }
  return kind;
}

// The place of the node under test: its text ("paths/~1pets/get/responses/200") is built only where a reference
// is tested, since most nodes hold none.
struct Location {
  static constexpr std::size_t kKey = static_cast<std::size_t>(-1);
  struct Step {
    std::string_view key;
    std::size_t index;  // kKey for a member's key
  };
  std::string root;
  std::vector<Step> steps;

  std::string text() const {
    std::string out = root;
    for (const Step& step : steps) {
      out += '/';
      if (step.index == kKey) {
        out += step.key;
      } else {
        out += std::to_string(step.index);
      }
    }
    return out;
  }
};

struct ReferenceCheck {
  const json::Value& tree;
  const fs::path& spec;
  base::DepartureOptions departures;

  Refused refuse(DocumentRefusal id, std::string_view location, std::string_view reference,
                 std::string fix = {}) const {
    std::string evidence(location);
    evidence.append(": ").append(reference);
    return RefusalFinding(id, evidence, std::move(fix));
  }

  bool resolves(std::string_view reference) const {
    return json::follow_local_reference(tree, reference) != nullptr;
  }

  // A "%" not followed by two hexadecimal digits, in a reference that names nothing as written: its fragment
  // cannot be read as the percent-encoded pointer it should be.
  static bool has_malformed_escape(std::string_view reference) {
    return reference.find('%') != std::string_view::npos && !json::percent_decoded_fragment(reference);
  }

  // A reference at a place of `kind` that names, outside that kind's components, an object that loading copies
  // into the place: another operation's response or parameter, or a path item's parameter ("#/paths/~1a/get/
  // responses/200"), or a response header beside them (headers are not read); or any reference in a response's
  // links, which are not read either.
  static bool is_followed_outside_kind(std::string_view reference, std::string_view kind, std::string_view location) {
    if (kind == "responses") {
      // Below the response's own links, not a path key that holds "/links/".
      const std::size_t response = location.rfind("/responses/");
      if (response != std::string_view::npos && location.find("/links/", response) != std::string_view::npos) {
        return true;
      }
    }
    const std::optional<std::vector<std::string>> tokens = json::local_reference_tokens(reference);
    if (!tokens || tokens->size() < 4 || (*tokens)[0] != "paths") return false;
    const std::vector<std::string>& t = *tokens;
    const bool method = t[2] == "get" || t[2] == "put" || t[2] == "post" || t[2] == "delete" || t[2] == "patch" ||
                        t[2] == "head";
    if (kind == "responses") return t.size() == 5 && method && t[3] == "responses";
    if (kind == "parameters") {
      return (t.size() == 4 && t[2] == "parameters") || (t.size() == 5 && method && t[3] == "parameters");
    }
    if (kind == "headers") return t.size() == 7 && method && t[3] == "responses" && t[5] == "headers";
    return false;
  }

  Refused test_reference(std::string_view reference, std::string_view location) const {
    const std::optional<std::string_view> kind = component_kind(location);
    if (reference.starts_with('#')) {
      if (kind == "parameters" && reference.starts_with("#/components/parameters/") && !resolves(reference)) {
        return refuse(DocumentRefusal::kUndefinedComponentReference, location, reference);
      }
      if (!resolves(reference) && has_malformed_escape(reference)) {
        return refuse(DocumentRefusal::kUnresolvedReference, location,
                      std::string(reference) +
                          " (a `%` in it starts no percent escape: write `%25` for `%`, or the escape of the "
                          "character meant)");
      }
      if (kind && is_outside_component_kind(reference, *kind)) {
        // One that loading copies into place is Vorn's refusal alone, which leaving out --vorn-strict mends.
        if (!is_followed_outside_kind(reference, *kind, location)) {
          return refuse(DocumentRefusal::kUnresolvedReference, location, reference,
                        "point the reference at an object of its kind, under `#/components/" + std::string(*kind) +
                            "/`");
        }
        if (departures.vorn_strict) return refuse(DocumentRefusal::kUnresolvedReference, location, reference);
      }
      if (!resolves(reference)) return refuse(DocumentRefusal::kUnresolvedReference, location, reference);
      return std::nullopt;
    }
    const std::size_t hash = reference.find('#');
    if (hash == std::string_view::npos) return std::nullopt;
    const std::string_view document = reference.substr(0, hash);
    if (document.find("://") != std::string_view::npos) return std::nullopt;
    fs::path directory = spec.parent_path();
    if (directory.empty()) directory = ".";
    std::error_code error;
    if (!fs::exists(directory / fs::path(std::string(document)), error)) {
      return refuse(DocumentRefusal::kUnresolvedReference, location, reference);
    }
    return std::nullopt;
  }

  Refused test_examples(const json::Value& examples, const Location& location) const {
    if (!examples.is_object()) return std::nullopt;
    constexpr std::string_view kPrefix = "#/components/examples/";
    for (const auto& [name, entry] : examples.as_object()) {
      const std::string* reference = text_member(entry, "$ref");
      if (reference == nullptr || !reference->starts_with(kPrefix)) continue;
      const bool nested = reference->find('/', kPrefix.size()) != std::string::npos;
      if (nested || !resolves(*reference)) {
        return refuse(DocumentRefusal::kUndefinedComponentReference, location.text() + "/examples/" + name,
                      *reference);
      }
    }
    return std::nullopt;
  }

  Refused walk(const json::Value& node, Location& location) const {
    if (node.is_array()) {
      const json::Array& items = node.as_array();
      for (std::size_t i = 0; i < items.size(); ++i) {
        location.steps.push_back({{}, i});
        TOLVANE_RETURN_REFUSAL(walk(items[i], location));
        location.steps.pop_back();
      }
      return std::nullopt;
    }
    if (!node.is_object() || is_marked_ignored(node)) return std::nullopt;
    if (const std::string* reference = text_member(node, "$ref")) {
      TOLVANE_RETURN_REFUSAL(test_reference(*reference, location.text()));
    }
    for (const auto& [key, value] : node.as_object()) {
      if (key.size() >= 2 && key.starts_with("x-")) continue;
      bool skipped = false;
      for (const std::string_view name : kSkippedMembers) skipped = skipped || key == name;
      if (skipped) continue;
      if (key == "examples") {
        TOLVANE_RETURN_REFUSAL(test_examples(value, location));
        continue;
      }
      location.steps.push_back({key, Location::kKey});
      TOLVANE_RETURN_REFUSAL(walk(value, location));
      location.steps.pop_back();
    }
    return std::nullopt;
  }
};

}  // namespace

bool is_outside_component_kind(std::string_view reference, std::string_view kind) {
  const std::string prefix = "#/components/" + std::string(kind) + "/";
  return !reference.starts_with(prefix);
}

Refused check_component_refs(const json::Value& node, const json::Value& tree, const fs::path& spec,
                             std::string_view location, const base::DepartureOptions& departures) {
  Location at{.root = std::string(location), .steps = {}};
  return ReferenceCheck{tree, spec, departures}.walk(node, at);
}

Refused check_component_sections(const json::Value& tree, const fs::path& spec,
                                 const base::DepartureOptions& departures) {
  const json::Value* components = raw_member(tree, "components");
  if (components == nullptr) return std::nullopt;
  for (const std::string_view section : {"securitySchemes", "requestBodies", "headers"}) {
    const json::Value* value = raw_member(*components, section);
    if (value == nullptr) continue;
    TOLVANE_RETURN_REFUSAL(check_component_refs(*value, tree, spec, "components/" + std::string(section), departures));
  }
  return std::nullopt;
}

Refused check_path_item_references(const json::Value& tree, const fs::path& spec,
                                   const base::DepartureOptions& departures) {
  const json::Object* paths = object_member(tree, "paths");
  if (paths == nullptr) return std::nullopt;
  for (const auto& [key, item] : *paths) {
    if (!item.is_object()) continue;
    auto check_member = [&](std::string_view member) -> Refused {
      const json::Value* value = raw_member(item, member);
      if (value == nullptr) return std::nullopt;
      return check_component_refs(*value, tree, spec, "paths/" + key + "/" + std::string(member), departures);
    };
    for (const std::string_view method : kRawOperationKeys) TOLVANE_RETURN_REFUSAL(check_member(method));
    TOLVANE_RETURN_REFUSAL(check_member("parameters"));
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
