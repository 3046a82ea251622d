// The component-schema example refusals. Type names are compared through maps from PascalCase name to the
// components (and inline object properties) that have it, so a document of many thousands of schemas is
// checked in near-linear time.
#include "document_refusals/raw/component_example_refusals.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/join.h"
#include "document_refusals/raw/declared_type_name.h"
#include "document_refusals/raw/raw_schema_walkers.h"
#include "document_refusals/raw/raw_values.h"
#include "naming/words.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::document_refusals {

namespace {

struct Component {
  std::string_view name;
  const json::Value* schema;
  std::string pascal;
};

using Finding = std::optional<ExampleFinding>;

bool has_union_or_all_of(const json::Value& schema) {
  return has_member(schema, "allOf") || has_member(schema, "oneOf") || has_member(schema, "anyOf");
}

bool is_closed(const json::Value& schema) {
  const json::Value* additional = member(schema, "additionalProperties");
  return additional == nullptr || (additional->is_bool() && !additional->as_bool());
}

// No "type", or the type "object".
bool is_untyped_or_object(const json::Value& schema) {
  return !has_member(schema, "type") || has_type(schema, "object");
}

bool has_non_empty_properties(const json::Value& schema) {
  const json::Object* properties = object_member(schema, "properties");
  return properties != nullptr && !properties->empty();
}

std::optional<DocumentRefusal> compare_shapes(const json::Value& example_side, const json::Value& target) {
  const json::Object* a = object_member(example_side, "properties");
  const json::Object* b = object_member(target, "properties");
  if (a == nullptr || b == nullptr || !is_closed(target) || has_union_or_all_of(target)) return std::nullopt;
  for (const std::string_view name : required_names(target)) {
    if (a->find(name) == a->end()) return DocumentRefusal::kExampleMissingRequiredProperty;
  }
  for (const auto& [key, value] : *a) {
    if (b->find(key) != b->end()) continue;
    if (text_member(value, "$ref") != nullptr) continue;
    if (has_type(value, "string") && !has_member(value, "enum") && !has_union_or_all_of(value)) {
      return DocumentRefusal::kExampleUnexpectedProperty;
    }
  }
  return std::nullopt;
}

// The label of the first operation whose success response reaches a schema itself, as a walk of that response's
// schema graph finds it. A large API's responses share most of one graph, which a walk for each operation would
// go through again and again. So the graph of everything the responses reach is taken once; a walk can only
// reach a schema from which a path leads back to its root, and only the operations whose root is such a schema
// are walked.
class OperationsReaching {
 public:
  explicit OperationsReaching(const json::Value& document) : document_(document) {}

  std::optional<std::string> first_reaching(const json::Value& schema) {
    if (!graph_taken_) take_graph();
    const auto target = index_.find(&schema);
    if (target == index_.end()) return std::nullopt;
    const std::vector<bool> leading = leading_to(target->second);
    for (const Root& root : roots_) {
      if (!root.node || !leading[*root.node]) continue;
      std::unordered_set<const json::Value*> visited;
      auto same = [&](const json::Value& visited_schema) -> std::optional<std::string> {
        if (&visited_schema == &schema) return std::string();
        return std::nullopt;
      };
      if (find_in_schema(document_, *root.schema, false, same, visited)) {
        return operation_label(root.record.method, root.record.path_key);
      }
    }
    return std::nullopt;
  }

 private:
  struct Root {
    OperationRecord record;
    const json::Value* schema;
    std::optional<std::size_t> node;  // the schema's node once resolved, when it resolves to an object
  };

  // The node of a schema value, resolved as the walk resolves it; none where the walk stops.
  std::optional<std::size_t> node_of(const json::Value& value, std::vector<std::size_t>& unexplored) {
    const json::Value* resolved = resolve_local_ref(document_, value);
    if (resolved == nullptr || !resolved->is_object()) return std::nullopt;
    const auto [entry, added] = index_.try_emplace(resolved, nodes_.size());
    if (added) {
      nodes_.push_back(resolved);
      callers_.emplace_back();
      unexplored.push_back(entry->second);
    }
    return entry->second;
  }

  // The schemas the walks step to from one schema (every member the walk visits, all properties).
  template <class Step>
  static void for_each_step(const json::Value& s, Step&& step) {
    for (const std::string_view keyword : {"allOf", "oneOf", "anyOf"}) {
      if (const json::Array* members = array_member(s, keyword)) {
        for (const json::Value& item : *members) step(item);
      }
    }
    if (const json::Object* properties = object_member(s, "properties")) {
      for (const auto& [key, property] : *properties) step(property);
    }
    for (const std::string_view keyword : {"items", "additionalProperties"}) {
      const json::Value* child = member(s, keyword);
      if (child != nullptr && child->is_object()) step(*child);
    }
  }

  void take_graph() {
    graph_taken_ = true;
    std::vector<std::size_t> unexplored;
    for (const OperationRecord& record : list_operations(document_)) {
      const json::Value* media = success_json_media(document_, *record.operation);
      const json::Value* root = media == nullptr ? nullptr : member(*media, "schema");
      if (root != nullptr) roots_.push_back({record, root, node_of(*root, unexplored)});
    }
    while (!unexplored.empty()) {
      const std::size_t from = unexplored.back();
      unexplored.pop_back();
      for_each_step(*nodes_[from], [&](const json::Value& child) {
        if (const std::optional<std::size_t> to = node_of(child, unexplored)) callers_[*to].push_back(from);
      });
    }
  }

  // Whether each node has a path to the target.
  std::vector<bool> leading_to(std::size_t target) const {
    std::vector<bool> leading(nodes_.size());
    std::vector<std::size_t> pending{target};
    leading[target] = true;
    while (!pending.empty()) {
      const std::size_t node = pending.back();
      pending.pop_back();
      for (const std::size_t caller : callers_[node]) {
        if (!leading[caller]) {
          leading[caller] = true;
          pending.push_back(caller);
        }
      }
    }
    return leading;
  }

  const json::Value& document_;
  bool graph_taken_ = false;
  std::vector<Root> roots_;  // the operations with a success response schema, in order
  std::vector<const json::Value*> nodes_;
  std::unordered_map<const json::Value*, std::size_t> index_;
  std::vector<std::vector<std::size_t>> callers_;  // for each node, the nodes that step to it
};

class ComponentChecks {
 public:
  ComponentChecks(const json::Value& document, TypeNaming naming, bool keys_named_apart)
      : document_(document), naming_(naming), keys_named_apart_(keys_named_apart), reaching_(document) {
    if (const json::Object* schemas = component_schemas(document)) {
      for (const auto& [name, schema] : *schemas) {
        std::string pascal =
            naming == TypeNaming::Declared ? component_type_name(name, schema) : naming::pascal_case(name);
        by_pascal_[pascal].push_back(components_.size());
        components_.push_back({name, &schema, std::move(pascal)});
      }
    }
    for (const auto& [pascal, indexes] : by_pascal_) sorted_names_.push_back(pascal);
    std::sort(sorted_names_.begin(), sorted_names_.end());
  }

  Finding run() {
    if (auto f = same_type_names()) return f;
    if (auto f = required_beside_nested_definitions()) return f;
    if (auto f = inline_property_collisions()) return f;
    if (auto f = scalar_collisions()) return f;
    return union_member_enum_collisions();
  }

 private:
  // The components with the PascalCase name, in document order.
  const std::vector<std::size_t>& named(const std::string& pascal) const {
    static const std::vector<std::size_t> kNone;
    auto it = by_pascal_.find(pascal);
    return it == by_pascal_.end() ? kNone : it->second;
  }

  std::optional<std::size_t> first_later(const std::string& pascal, std::size_t k) const {
    const std::vector<std::size_t>& indexes = named(pascal);
    auto it = std::upper_bound(indexes.begin(), indexes.end(), k);
    if (it == indexes.end()) return std::nullopt;
    return *it;
  }

  // The name of a component's inline property type: the component's name and the property's, or the name the
  // property's schema declares.
  std::string property_type_name(const Component& component, std::string_view property,
                                 const json::Value& schema) const {
    if (naming_ == TypeNaming::Declared) {
      if (std::optional<std::string> given = declared_type_name_given(schema)) return std::move(*given);
    }
    return component.pascal + naming::pascal_case(property);
  }

  Finding reported(DocumentRefusal id, const json::Value& schema, const std::string& rest,
                   std::string fix = {}) {
    std::optional<std::string> label = reaching_.first_reaching(schema);
    if (!label) return std::nullopt;
    return ExampleFinding{id, *label + " " + rest, std::move(fix)};
  }

  // Two types of one name whose shapes cannot both hold: the names given by the schemas' keys alone decide in
  // vorn-strict mode, where a declared name does not count.
  std::string renaming_fix() const {
    return naming_ == TypeNaming::Declared ? "name either type apart with x-tolvane-type-name"
                                           : "rename either component schema";
  }

  // C1: two component schemas with one type name; the earlier one's properties (allOf merged) against the last.
  // Every two met so under the first one's refusal are named, so that one pass over the document parts them all.
  Finding same_type_names() {
    Finding first;
    std::vector<std::string> more;
    for (std::size_t i = 0; i < components_.size(); ++i) {
      const std::vector<std::size_t>& indexes = named(components_[i].pascal);
      if (indexes.back() <= i) continue;
      const Component& later = components_[indexes.back()];
      const json::Value& s = *components_[i].schema;
      if (named_apart(components_[i], later)) continue;
      if (s.is_object() && (has_member(s, "oneOf") || has_member(s, "anyOf"))) continue;
      json::Value merged_side;
      const json::Value* example_side = &s;
      if (s.is_object() && has_member(s, "allOf")) {
        const json::Array* all_of = array_member(s, "allOf");
        if (all_of == nullptr) continue;
        json::Object merged;
        bool usable = true;
        for (const json::Value& item : *all_of) {
          const json::Value* target = resolve_local_ref(document_, item);
          if (target == nullptr || (target->is_object() && has_union_or_all_of(*target))) {
            usable = false;
            break;
          }
          if (const json::Object* properties = object_member(*target, "properties")) {
            for (const auto& [key, value] : *properties) merged.insert_or_assign(key, value);
          }
        }
        if (!usable) continue;
        json::Object side;
        side.insert_or_assign("properties", json::Value::object(std::move(merged)));
        merged_side = json::Value::object(std::move(side));
        example_side = &merged_side;
      }
      const std::optional<DocumentRefusal> id = compare_shapes(*example_side, *later.schema);
      if (!id || (first && first->id != *id)) continue;
      const std::string earlier = "components/schemas/" + std::string(components_[i].name);
      if (first) {
        if (reaching_.first_reaching(s)) more.push_back(earlier + " with " + std::string(later.name));
      } else {
        first = reported(*id, s, earlier + " collides with " + std::string(later.name), renaming_fix());
      }
    }
    if (first && !more.empty()) {
      first->evidence += "; so do " + base::join_listed(more);
      first->fix = naming_ == TypeNaming::Declared ? "name one type of each two apart with x-tolvane-type-name"
                                                   : "rename one component schema of each two";
    }
    return first;
  }

  // C2: a required property declared only beside references to nested definitions.
  Finding required_beside_nested_definitions() {
    for (const Component& component : components_) {
      const json::Value& s = *component.schema;
      const json::Array* all_of = array_member(s, "allOf");
      if (all_of == nullptr) continue;
      if (std::none_of(all_of->begin(), all_of->end(), is_nested_definition_ref)) continue;
      std::vector<const json::Value*> bases;
      for (const json::Value& item : *all_of) {
        if (is_nested_definition_ref(item)) continue;
        if (const json::Value* base = resolve_local_ref(document_, item)) bases.push_back(base);
      }
      const json::Object* own = object_member(s, "properties");
      for (const std::string_view name : required_names(s)) {
        if (own == nullptr || own->find(name) == own->end()) continue;
        const bool in_base = std::any_of(bases.begin(), bases.end(), [&](const json::Value* base) {
          const json::Object* properties = object_member(*base, "properties");
          return properties != nullptr && properties->find(name) != properties->end();
        });
        if (in_base) continue;
        std::optional<std::string> label = reaching_.first_reaching(s);
        if (!label) break;
        return ExampleFinding{DocumentRefusal::kExampleUnexpectedProperty, *label + " components/schemas/" +
                                                                               std::string(component.name) +
                                                                               " property " + std::string(name)};
      }
    }
    return std::nullopt;
  }

  // Whether a component after the k-th may carry the k-th's name followed by more: one of that name itself, or
  // one whose name is longer and begins with it. Most components have neither, and their properties' names
  // need not be formed.
  bool may_be_extended_later(std::size_t k) const {
    if (naming_ == TypeNaming::Declared) return true;  // a property's declared name need not begin with it
    const std::string& pascal = components_[k].pascal;
    if (named(pascal).back() > k) return true;
    const auto next = std::upper_bound(sorted_names_.begin(), sorted_names_.end(), std::string_view(pascal));
    return next != sorted_names_.end() && next->starts_with(pascal);
  }

  // C3: an inline property type named like a later component schema. Only Vorn refuses it: tolvane gives the
  // inline type a name of its own (<name>Inline) beside the component's, so both are written.
  Finding inline_property_collisions() {
    if (naming_ == TypeNaming::Declared) return std::nullopt;
    for (std::size_t k = 0; k < components_.size(); ++k) {
      const Component& component = components_[k];
      const json::Object* properties = object_member(*component.schema, "properties");
      if (properties == nullptr || !may_be_extended_later(k)) continue;
      for (const auto& [property, sp] : *properties) {
        if (text_member(sp, "$ref") != nullptr) continue;
        const std::optional<std::size_t> m = first_later(property_type_name(component, property, sp), k);
        if (!m) continue;
        const json::Value& sm = *components_[*m].schema;
        if (!is_untyped_or_object(sm) || has_union_or_all_of(sm) || has_member(sm, "enum")) continue;
        std::optional<DocumentRefusal> id;
        if ((has_type(sp, "string") && has_member(sp, "enum")) || is_plain_string_union(sp)) {
          if (!has_member(sm, "properties") && !has_member(sm, "additionalProperties")) continue;
          id = DocumentRefusal::kExampleTypeMismatch;
        } else {
          if (!is_untyped_or_object(sp) || has_union_or_all_of(sp) || !has_non_empty_properties(sp)) continue;
          id = compare_shapes(sp, sm);
          if (!id) continue;
        }
        if (Finding f = reported(*id, *component.schema,
                                 "components/schemas/" + std::string(component.name) + "/properties/" + property +
                                     " collides with " + std::string(components_[*m].name),
                                 renaming_fix())) {
          return f;
        }
      }
    }
    return std::nullopt;
  }

  // C4: a scalar component schema named like a later component's inline object property.
  Finding scalar_collisions() {
    std::vector<bool> scalar(components_.size());
    std::vector<std::string_view> scalar_names;
    for (std::size_t k = 0; k < components_.size(); ++k) {
      const json::Value& s = *components_[k].schema;
      scalar[k] = (has_type(s, "integer") || has_type(s, "number") || has_type(s, "string") ||
                   has_type(s, "boolean")) &&
                  !has_union_or_all_of(s);
      if (scalar[k]) scalar_names.push_back(components_[k].pascal);
    }
    if (scalar_names.empty()) return std::nullopt;
    std::sort(scalar_names.begin(), scalar_names.end());
    // An inline object's name begins with its component's: only a component whose name begins some scalar
    // component's name has properties worth naming.
    auto may_name_scalar = [&](std::string_view pascal) {
      if (naming_ == TypeNaming::Declared) return true;
      const auto it = std::lower_bound(scalar_names.begin(), scalar_names.end(), pascal);
      return it != scalar_names.end() && it->starts_with(pascal);
    };
    std::unordered_map<std::string, std::vector<std::pair<std::size_t, std::string_view>>> inline_objects;
    for (std::size_t m = 0; m < components_.size(); ++m) {
      const json::Value& sm = *components_[m].schema;
      if (!has_non_empty_properties(sm) || !may_name_scalar(components_[m].pascal)) continue;
      for (const auto& [property, sp] : *object_member(sm, "properties")) {
        if (text_member(sp, "$ref") != nullptr || !is_untyped_or_object(sp) || has_union_or_all_of(sp) ||
            !has_non_empty_properties(sp)) {
          continue;
        }
        inline_objects[property_type_name(components_[m], property, sp)].emplace_back(m, property);
      }
    }
    for (std::size_t k = 0; k < components_.size(); ++k) {
      if (!scalar[k]) continue;
      const json::Value& s = *components_[k].schema;
      auto it = inline_objects.find(components_[k].pascal);
      if (it == inline_objects.end()) continue;
      auto later =
          std::find_if(it->second.begin(), it->second.end(), [&](const auto& entry) { return entry.first > k; });
      if (later == it->second.end()) continue;
      std::optional<std::string> label = reaching_.first_reaching(s);
      if (!label) continue;
      return ExampleFinding{DocumentRefusal::kExampleTypeMismatch,
                            *label + " components/schemas/" + std::string(components_[k].name) +
                                " collides with components/schemas/" + std::string(components_[later->first].name) +
                                "/properties/" + std::string(later->second),
                            renaming_fix()};
    }
    return std::nullopt;
  }

  // C5: a text enum property of a union member named like a later text enum without its first value.
  Finding union_member_enum_collisions() {
    for (std::size_t k = 0; k < components_.size(); ++k) {
      const Component& component = components_[k];
      const json::Array* all_of = array_member(*component.schema, "allOf");
      if (all_of == nullptr) continue;
      std::vector<const json::Value*> items;
      for (const json::Value& item : *all_of) items.push_back(&item);
      for (const json::Value* candidate : oneof_reference_targets(document_, items)) {
        const json::Object* properties = object_member(*candidate, "properties");
        if (properties == nullptr) continue;
        for (const auto& [property, sp] : *properties) {
          const json::Array* values = array_member(sp, "enum");
          if (values == nullptr || values->empty() || !values->front().is_text() ||
              text_member(sp, "$ref") != nullptr || !has_type(sp, "string")) {
            continue;
          }
          const std::string& first = values->front().as_text();
          const std::vector<std::size_t>& indexes = named(property_type_name(component, property, sp));
          for (auto it = std::upper_bound(indexes.begin(), indexes.end(), k); it != indexes.end(); ++it) {
            const json::Value& sm = *components_[*it].schema;
            const json::Array* later_values = array_member(sm, "enum");
            if (!has_type(sm, "string") || later_values == nullptr) continue;
            const bool holds = std::any_of(later_values->begin(), later_values->end(), [&](const json::Value& v) {
              return v.is_text() && v.as_text() == first;
            });
            if (holds) continue;
            std::optional<std::string> label = reaching_.first_reaching(*component.schema);
            if (!label) break;
            return ExampleFinding{DocumentRefusal::kExampleNotEnumValue,
                                  *label + " components/schemas/" + std::string(component.name) +
                                      " member property " + property + " collides with " +
                                      std::string(components_[*it].name)};
          }
        }
      }
    }
    return std::nullopt;
  }

  // Whether the SDK writes the two components' types under names of their own: keys that give one type name
  // without a declared name, whose schemas differ, are named apart before they are written. The name is formed as
  // the naming apart forms it, from the key's reference.
  bool named_apart(const Component& earlier, const Component& later) const {
    return keys_named_apart_ && !declared_type_name_given(*earlier.schema) &&
           !declared_type_name_given(*later.schema) &&
           openapi::component_key_type_name(earlier.name) == openapi::component_key_type_name(later.name);
  }

  const json::Value& document_;
  TypeNaming naming_;
  bool keys_named_apart_;
  OperationsReaching reaching_;
  std::vector<Component> components_;
  std::unordered_map<std::string, std::vector<std::size_t>> by_pascal_;
  std::vector<std::string_view> sorted_names_;  // the keys of by_pascal_, in byte order
};

}  // namespace

std::optional<ExampleFinding> check_component_example_refusals(const json::Value& document, TypeNaming naming,
                                                               bool keys_named_apart) {
  return ComponentChecks(document, naming, keys_named_apart).run();
}

}  // namespace tolvane::document_refusals
