// Hints for documents that do not read.
#include "openapi/query/load_failure_hints.h"

#include <cstddef>
#include <string>

namespace tolvane::openapi {

namespace {

bool holds_null(const json::Array& items) {
  for (const json::Value& item : items) {
    if (item.is_null()) return true;
  }
  return false;
}

// The list as it reads once each null is quoted: [object, 'null'].
std::string quoted_type_list(const json::Array& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ", ";
    // An entry that is neither text nor null is shown as "...", so [object, null, 3] is written
    // [object, 'null', ...].
    text += items[i].is_text() ? items[i].as_text() : items[i].is_null() ? "'null'" : "...";
  }
  return text + "]";
}

// The place of the first such list below `node`, which `place` names; the walk is bounded by the document's
// own depth, which its reader bounded already.
std::optional<std::string> null_type_list_place(const json::Value& node, std::string& place,
                                                const json::Array** list) {
  if (node.is_object()) {
    // The node's own `type` is tested before anything below it is searched, so an outer list is
    // reported ahead of a nested one. `list` is set only on a match and points into the document,
    // which has to outlive it.
    const json::Value* type = node.as_object().get(std::string("type"));
    if (type != nullptr && type->is_array() && holds_null(type->as_array())) {
      *list = &type->as_array();
      return place;
    }
    for (const auto& [key, value] : node.as_object()) {
      const std::size_t size = place.size();
      // No separator goes before the first step, so a search begun with an empty place gives
      // "components/schemas/Pet" without a leading slash.
      if (!place.empty()) place += '/';
      place += key;
      std::optional<std::string> found = null_type_list_place(value, place, list);
      // `found` holds its own copy of the path, so the shared string can be cut back whether or
      // not the search succeeded, and the caller gets it as it was.
      place.resize(size);
      if (found) return found;
    }
  } else if (node.is_array()) {
    const json::Array& items = node.as_array();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::size_t size = place.size();
      if (!place.empty()) place += '/';
      place += std::to_string(i);
      std::optional<std::string> found = null_type_list_place(items[i], place, list);
      place.resize(size);
      if (found) return found;
    }
  }
  return std::nullopt;
}

// Keys whose values are data, where a null is a value like any other: they are not searched.
bool holds_data(std::string_view key) {
  return key.starts_with("x-") || key == "example" || key == "examples" || key == "default" || key == "const" ||
         key == "enum" || key == "value";
}

// Works by mutual recursion: `below` appends one step to the shared path, answers with that path
// if the value there is null, searches the value otherwise, and then restores the path. Only
// values below `node` are judged, so a `node` that is null itself gives nothing.
std::optional<std::string> null_entry_place(const json::Value& node, std::string& place) {
  auto below = [&](std::string_view step, const json::Value& value) -> std::optional<std::string> {
    const std::size_t size = place.size();
    if (!place.empty()) place += '/';
    place += step;
    std::optional<std::string> found = value.is_null() ? std::optional<std::string>(place) : null_entry_place(value, place);
    place.resize(size);
    return found;
  };
  if (node.is_object()) {
    for (const auto& [key, value] : node.as_object()) {
      // The whole subtree under such a key is skipped, not just a null directly at it.
      if (holds_data(key)) continue;
      if (std::optional<std::string> found = below(key, value)) return found;
    }
  } else if (node.is_array()) {
    const json::Array& items = node.as_array();
    for (std::size_t i = 0; i < items.size(); ++i) {
      // A null standing directly in a list has no key that lacks its value, so it is passed over
      // but still counted: in [null, {a: null}] at "x" the place found is "x/1/a".
      if (items[i].is_null()) continue;
      if (std::optional<std::string> found = below(std::to_string(i), items[i])) return found;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> null_entry_hint(const json::Value& node, std::string_view place) {
  // The search grows and shrinks its path in place, so it works on a copy of `place`. From "info"
  // with {contact: null} the hint names "info/contact".
  std::string at(place);
  const std::optional<std::string> found = null_entry_place(node, at);
  if (!found) return std::nullopt;
  return "; `" + *found + "` has no value (a YAML null): write the entries meant for it below it, indented one " +
         "level deeper than the key (an entry as far left as the key is read as its sibling), or remove the key";
}

std::optional<std::string> unquoted_null_type_hint(const json::Value& node, std::string_view place) {
  std::string at(place);
  const json::Array* list = nullptr;
  const std::optional<std::string> found = null_type_list_place(node, at, &list);
  if (!found) return std::nullopt;
  // The path is empty only when the caller gave no place and the list is the node's own `type`;
  // there is nothing to name then, so the wording changes. `list` is set whenever a path was
  // found, which makes the dereference below valid.
  const std::string where = found->empty() ? "the schema's `type`" : "the `type` of " + *found;
  return "; " + where + " lists a YAML null (an unquoted null), which is no type name: quote it, `type: " +
         quoted_type_list(*list) + "`";
}

std::optional<std::string> components_map_ref_hint(const json::Value& document) {
  if (!document.is_object()) return std::nullopt;
  const json::Value* components = document.as_object().get(std::string("components"));
  if (components == nullptr || !components->is_object()) return std::nullopt;
  for (const auto& [kind, map] : components->as_object()) {
    if (!map.is_object()) continue;
    const json::Value* reference = map.as_object().get(std::string("$ref"));
    // A `$ref` whose value is not text does not count as a reference, and the search goes on with
    // the next kind. For {components: {schemas: {$ref: "all.yaml"}}} the hint names
    // components/schemas and quotes all.yaml.
    if (reference == nullptr || !reference->is_text()) continue;
    return "; components/" + kind + " is written as one $ref `" + reference->as_text() +
           "`, and tolvane reads a components map only as written in place: list each entry under components/" +
           kind + " as a $ref of its own to where it is (`Name: {$ref: './" + kind +
           "/Name.yaml'}`), or bundle the document first";
  }
  return std::nullopt;
}

}  // namespace tolvane::openapi
