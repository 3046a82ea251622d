// The reference check of the raw document.
#include "document_refusals/raw/component_references.h"

#include <array>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "document_refusals/raw/raw_members.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_walker.h"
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

struct ReferenceCheck {
  const json::Value& tree;
  const fs::path& spec;
  base::DepartureOptions departures;
  // A reference refused by a rule reported already is looked past: the walk goes on to the next.
  const ReportedRules* reported_rules = nullptr;

  Refused refuse(DocumentRefusal id, std::string_view location, std::string_view reference,
                 std::string fix = {}) const {
    if (reported(reported_rules, id)) return std::nullopt;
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
    const bool method = is_read_method(t[2]);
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
        if (!departs(departures, base::Departure::kVornOnlyRefusalsLifted)) return refuse(DocumentRefusal::kUnresolvedReference, location, reference);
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

  Refused test_examples(const json::Value& examples, const RawPlace& at) const {
    if (!examples.is_object()) return std::nullopt;
    constexpr std::string_view kPrefix = "#/components/examples/";
    for (const auto& [name, entry] : examples.as_object()) {
      const std::string* reference = text_member(entry, "$ref");
      if (reference == nullptr || !reference->starts_with(kPrefix)) continue;
      const bool nested = reference->find('/', kPrefix.size()) != std::string::npos;
      if (nested || !resolves(*reference)) {
        return refuse(DocumentRefusal::kUndefinedComponentReference,
                      RawPlace(RawPlace(at, "examples"), name).text(), *reference);
      }
    }
    return std::nullopt;
  }

  Refused walk(const json::Value& node, const RawPlace& at) const {
    if (node.is_array()) {
      const json::Array& items = node.as_array();
      for (std::size_t i = 0; i < items.size(); ++i) TOLVANE_RETURN_REFUSAL(walk(items[i], RawPlace(at, i)));
      return std::nullopt;
    }
    if (!node.is_object() || is_marked_ignored(node)) return std::nullopt;
    if (const std::string* reference = text_member(node, "$ref")) {
      TOLVANE_RETURN_REFUSAL(test_reference(*reference, at.text()));
    }
    for (const auto& [key, value] : node.as_object()) {
      if (key.size() >= 2 && key.starts_with("x-")) continue;
      bool skipped = false;
      for (const std::string_view name : kSkippedMembers) skipped = skipped || key == name;
      if (skipped) continue;
      if (key == "examples") {
        TOLVANE_RETURN_REFUSAL(test_examples(value, at));
        continue;
      }
      TOLVANE_RETURN_REFUSAL(walk(value, RawPlace(at, key)));
    }
    return std::nullopt;
  }
};

// The references of the component sections that hold them outside schemas.
class SectionReferences : public RawVisitor {
 public:
  explicit SectionReferences(const ReferenceCheck& check) : check_(check) {}
  RawPart parts() const override { return RawPart::ComponentSection; }
  Refused component_section(const json::Value& section, std::string_view kind, const RawPlace& at) override {
    if (kind != "securitySchemes" && kind != "requestBodies" && kind != "headers") return std::nullopt;
    return check_.walk(section, at);
  }

 private:
  const ReferenceCheck& check_;
};

// The references of each operation of `paths` (every method), then of its path item's own parameters.
class PathItemReferences : public RawVisitor {
 public:
  explicit PathItemReferences(const ReferenceCheck& check) : check_(check) {}
  RawPart parts() const override { return RawPart::Operation | RawPart::PathItem; }
  Refused operation(const json::Value& operation, const RawOperationSite& site, const RawPlace& at) override {
    return site.section == "paths" ? check_.walk(operation, at) : std::nullopt;
  }
  Refused path_item(const json::Value& item, const RawOperationSite& site, const RawPlace& at) override {
    const json::Value* parameters = raw_member(item, "parameters");
    if (site.section != "paths" || parameters == nullptr) return std::nullopt;
    return check_.walk(*parameters, RawPlace(at, "parameters"));
  }

 private:
  const ReferenceCheck& check_;
};

}  // namespace

bool is_outside_component_kind(std::string_view reference, std::string_view kind) {
  const std::string prefix = "#/components/" + std::string(kind) + "/";
  return !reference.starts_with(prefix);
}

Refused check_component_refs(const json::Value& node, const json::Value& tree, const fs::path& spec,
                             std::string_view location, const base::DepartureOptions& departures) {
  return ReferenceCheck{tree, spec, departures}.walk(node, RawPlace(location));
}

Refused check_component_sections(const json::Value& tree, const fs::path& spec,
                                 const base::DepartureOptions& departures, const ReportedRules* reported_rules) {
  const ReferenceCheck check{tree, spec, departures, reported_rules};
  SectionReferences visitor(check);
  return walk_raw_document(tree, visitor);
}

Refused check_path_item_references(const json::Value& tree, const fs::path& spec,
                                   const base::DepartureOptions& departures, const ReportedRules* reported_rules) {
  const ReferenceCheck check{tree, spec, departures, reported_rules};
  PathItemReferences visitor(check);
  return walk_raw_document(tree, visitor);
}

}  // namespace tolvane::document_refusals
