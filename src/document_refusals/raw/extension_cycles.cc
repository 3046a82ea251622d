// The extension cycle check of the raw document.
#include "document_refusals/raw/extension_cycles.h"

#include "document_refusals/raw/raw_members.h"
#include "document_refusals/raw/raw_place.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/json_pointer.h"

namespace tolvane::document_refusals {

namespace {

// Finds extension keys whose values lead back, through local references, to a reference still
// being followed. Two functions call each other: find_cycle walks document nodes in search of
// extension keys, and extension_value_reaches_cycle searches such a key's value and hands the
// target of a `$ref` back to find_cycle. A `$ref` outside an extension value is not followed, so
// plain recursive schemas do not count as cycles. Both share one ReferenceWalkState, which carries
// the open references, the finished ones and the node budget through the whole walk.
bool is_extension_key(std::string_view key) { return key.size() >= 2 && key.starts_with("x-"); }

bool is_searched_extension_key(std::string_view key, const ReferenceWalkState& state) {
  return state.every_extension || is_read_extension_key(key);
}

// The node is counted before the comparison, so a budget of 3 admits three nodes and the fourth
// sets the flag. The flag stays set, which makes the callers up the stack unwind.
bool over_budget(ReferenceWalkState& state) {
  if (++state.visited > state.budget) state.exhausted = true;
  return state.exhausted;
}

std::optional<std::string> find_cycle(const json::Value& node, const json::Value& tree, const RawPlace& location,
                                      ReferenceWalkState& state, bool in_property_schema);

bool extension_value_reaches_cycle(const json::Value& value, const json::Value& tree, ReferenceWalkState& state) {
  // False here means "not shown" rather than "free of cycles", so callers must look at `exhausted`
  // as well.
  if (over_budget(state)) return false;
  if (value.is_array()) {
    for (const json::Value& element : value.as_array()) {
      if (extension_value_reaches_cycle(element, tree, state)) return true;
    }
    return false;
  }
  if (!value.is_object()) return false;
  if (const std::string* reference = text_member(value, "$ref")) {
    if (reference->empty() || !reference->starts_with('#') || state.done.contains(*reference)) return false;
    // If `#/a` holds `x-k: {$ref: "#/a"}`, the first visit opens `#/a` and walks it, meets `x-k`
    // again and finds `#/a` still open: a cycle.
    if (state.in_progress.contains(*reference)) return true;
    // The reference is opened before its target is walked and closed right after, so the set holds
    // just the current chain. Without the erase, two sibling extensions naming one target would
    // look like a cycle.
    state.in_progress.insert(*reference);
    const json::Value* target = json::follow_local_reference(tree, *reference);
    // The path found inside the target is dropped, hence the empty location; the caller reports
    // its own extension key. An unresolved reference counts as no cycle and is marked done.
    const bool cycle = target != nullptr && find_cycle(*target, tree, RawPlace(""), state, false);
    state.in_progress.erase(*reference);
    if (cycle) return true;
    // A walk cut short by the budget has not shown the reference free of cycles.
    if (!state.exhausted) state.done.insert(*reference);
    return false;
  }
  // Mappings with a text `$ref` have returned by now, so keys written beside a `$ref` are not
  // searched.
  for (const auto& [key, member] : value.as_object()) {
    if (extension_value_reaches_cycle(member, tree, state)) return true;
  }
  return false;
}

std::optional<std::string> find_cycle(const json::Value& node, const json::Value& tree, const RawPlace& location,
                                      ReferenceWalkState& state, bool in_property_schema) {
  if (over_budget(state) || is_marked_ignored(node)) return std::nullopt;
  if (node.is_array()) {
    const json::Array& items = node.as_array();
    for (std::size_t i = 0; i < items.size(); ++i) {
      std::optional<std::string> found = find_cycle(items[i], tree, RawPlace(location, i), state, false);
      if (found || state.exhausted) return found;
    }
    return std::nullopt;
  }
  if (!node.is_object()) return std::nullopt;
  for (const auto& [key, value] : node.as_object()) {
    const RawPlace child(location, key);
    if (is_extension_key(key)) {
      if (!is_searched_extension_key(key, state)) continue;
      // The flag is true just for the direct values of `properties` and is not handed further
      // down, so a directly referencing extension is skipped on a property's schema but searched
      // deeper inside it.
      if (in_property_schema && raw_member(value, "$ref") != nullptr) continue;
      if (extension_value_reaches_cycle(value, tree, state)) return child.text();
      // Walks of targets run inside this one; the key of the outermost walk, the document's own, is set last.
      if (state.exhausted) state.exhausted_at = child.text();
    } else if (key == "enum" || key == "const" || key == "example" || key == "default" || key == "examples") {
      // These keys hold data, not schemas, so an "x-" key inside them is no extension.
      continue;
    } else if (key == "properties") {
      if (!value.is_object()) continue;
      // Keys here are property names chosen by the document: a property called "example" or "x-a"
      // is walked as a schema, not skipped or taken for an extension.
      for (const auto& [name, schema] : value.as_object()) {
        std::optional<std::string> found = find_cycle(schema, tree, RawPlace(child, name), state, true);
        if (found) return found;
        if (state.exhausted) return std::nullopt;
      }
    } else {
      std::optional<std::string> found = find_cycle(value, tree, child, state, false);
      if (found) return found;
    }
    if (state.exhausted) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

ReferenceWalkState new_reference_walk_state() { return {}; }

bool is_read_extension_key(std::string_view key) {
  return key.starts_with("x-tolvane-") || key.starts_with("x-vorn-") || key == "x-tags" || key == "x-is-beta" ||
         key == "x-enum-varnames" || key == "x-codegen-request-body-name";
}

std::optional<std::string> find_extension_reference_cycle(const json::Value& node, const json::Value& tree,
                                                          std::string_view location, ReferenceWalkState& state,
                                                          bool in_property_schema) {
  return find_cycle(node, tree, RawPlace(location), state, in_property_schema);
}

Refused check_extension_reference_cycles(const json::Value& tree, bool every_extension) {
  ReferenceWalkState state = new_reference_walk_state();
  state.every_extension = every_extension;
  // The tree is passed twice, as the node to walk and as the root that references are resolved
  // against.
  const std::optional<std::string> found = find_extension_reference_cycle(tree, tree, "", state, false);
  if (found) return RefusalFinding(DocumentRefusal::kExtensionReferenceCycle, *found);
  if (state.exhausted) return RefusalFinding(DocumentRefusal::kHeapExhausted, state.exhausted_at);
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
