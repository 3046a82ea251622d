// The per-schema refusals of the raw document.
#include "document_refusals/raw/schema_tree_check.h"

#include <cmath>
#include <string>
#include <utility>

#include "base/departure.h"
#include "base/text_display.h"
#include "document_refusals/raw/declared_type_name.h"
#include "document_refusals/raw/enum_default_probe.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_values.h"
#include "document_refusals/raw/schema_members.h"
#include "document_refusals/raw/schema_type_name.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/json_pointer.h"
#include "json/json_writer.h"
#include "naming/words.h"
#include "openapi/query/reference_text.h"

namespace tolvane::document_refusals {

namespace {

std::string_view without_leading_root(std::string_view reference) {
  while (reference.starts_with("#/")) reference.remove_prefix(2);
  return reference;
}

bool is_whole_number(const json::Value& value) {
  if (value.is_integer()) return true;
  if (!value.is_float()) return false;
  const double number = value.as_float();
  return std::isfinite(number) && std::trunc(number) == number;
}

// A base that is only a chain of references within this file, ending in a reference into another file: what it
// declares is not in this file's text, so it is judged once the other file is read, as a direct reference into
// another file is.
bool aliases_another_file(SchemaCheckContext& context, const json::Value& target) {
  const json::Value* node = &target;
  for (int step = 0; step < 64; ++step) {
    const std::string* reference = text_member(*node, "$ref");
    if (reference == nullptr) return false;
    if (!reference->starts_with("#")) return true;
    node = context.shapes.target_of(*reference);
    if (node == nullptr) return false;
  }
  return false;
}

// The base passes when it declares an object (the object type map decides for a whole component schema).
bool base_is_object_like(SchemaCheckContext& context, std::string_view reference, const json::Value& target) {
  if (reference.starts_with(openapi::kComponentSchemasPrefix)) {
    const std::string_view rest = reference.substr(openapi::kComponentSchemasPrefix.size());
    if (rest.find('/') == std::string_view::npos) {
      const std::string name = naming::pascal_case(json::decode_pointer_token(rest));
      auto it = context.object_types.find(name);
      if (it != context.object_types.end()) return it->second;
    }
  }
  return context.shapes.object_like(target);
}

bool has_non_empty_properties(const json::Value& schema) {
  const json::Object* properties = object_member(schema, "properties");
  return properties != nullptr && !properties->empty();
}

// `{type: object}` and nothing that constrains it: an object of any members, which every object extends.
bool is_bare_object(const json::Value& schema) {
  const SchemaTypeName type = schema_type_name(schema);
  if (!type.readable || type.name != "object" || has_non_empty_properties(schema)) return false;
  for (const std::string_view keyword : {"$ref", "allOf", "oneOf", "anyOf", "enum", "const"}) {
    if (has_member(schema, keyword)) return false;
  }
  return true;
}

// The node, or an allOf part of it, declares properties: written in place, or as a reference to an object.
bool all_of_adds_properties(SchemaCheckContext& context, const json::Value& node, const json::Array& all_of) {
  if (has_non_empty_properties(node)) return true;
  for (const json::Value& item : all_of) {
    if (!item.is_object()) continue;
    const std::string* reference = text_member(item, "$ref");
    if (reference == nullptr && has_non_empty_properties(item)) return true;
    if (reference == nullptr) continue;
    const json::Value* target = context.shapes.target_of(*reference);
    if (target != nullptr && has_non_empty_properties(*target) && context.shapes.object_like(item)) return true;
  }
  return false;
}

// Every member an object: a reference to one, or one written in place.
bool members_are_objects(SchemaCheckContext& context, const json::Array& members) {
  if (members.size() < 2) return false;
  for (const json::Value& member : members) {
    const std::string* reference = text_member(member, "$ref");
    if (reference != nullptr && context.shapes.target_of(*reference) == nullptr) return false;
    if (!context.shapes.object_like(member)) return false;
  }
  return true;
}

// A oneOf or anyOf of objects, with no type but object and no properties of its own.
bool base_unions_objects_alone(SchemaCheckContext& context, const json::Value& target) {
  const SchemaTypeName type = schema_type_name(target);
  if ((type.present && !type.readable) || (type.name && *type.name != "object") || has_non_empty_properties(target)) {
    return false;
  }
  const json::Array* one_of = array_member(target, "oneOf");
  const json::Array* any_of = array_member(target, "anyOf");
  if ((one_of == nullptr) == (any_of == nullptr)) return false;
  return members_are_objects(context, one_of != nullptr ? *one_of : *any_of);
}

Refused check_all_of_bases(const json::Value& node, SchemaCheckContext& context, PlaceTrail::Place location) {
  const json::Array& all_of = *array_member(node, "allOf");
  std::vector<const std::string*> bases;
  for (const json::Value& item : all_of) {
    if (const std::string* reference = text_member(item, "$ref")) bases.push_back(reference);
  }
  if (bases.empty()) return std::nullopt;
  const SchemaTypeName type = schema_type_name(node);
  const bool named = type.readable && type.name.has_value();
  if (named && is_known_type_but_object(*type.name)) return std::nullopt;
  if (!(named && *type.name == "object")) {
    bool tested = object_member(node, "properties") != nullptr || bases.size() >= 2;
    for (const json::Value& item : all_of) {
      if (tested) break;
      tested = item.is_object() && !has_member(item, "$ref") && context.shapes.object_like(item);
    }
    if (!tested) return std::nullopt;
  }
  for (const std::string* reference : bases) {
    const json::Value* target = context.shapes.target_of(*reference);
    if (target == nullptr || is_marked_ignored(*target) || aliases_another_file(context, *target)) continue;
    if (base_is_object_like(context, *reference, *target)) continue;
    // Only Vorn refuses to extend an object of any members: the SDK reads the properties added beside it.
    if (departs(context.departures, base::Departure::kVornOnlyRefusalsLifted) && is_bare_object(*target)) continue;
    // A typed object base that only unions objects still passes for a node that adds properties.
    const SchemaTypeName base_type = schema_type_name(*target);
    const json::Array* one_of = array_member(*target, "oneOf");
    if (has_non_empty_properties(node) && base_type.readable && base_type.name == "object" &&
        !has_non_empty_properties(*target) && one_of != nullptr && context.shapes.all_refs_object_like(*one_of)) {
      continue;
    }
    // Only Vorn refuses properties added, in the node or an inline allOf part, to a union of objects that declares
    // no type: the SDK reads them beside the union's members, whose properties it keeps as the object's extra keys.
    // The same for a union of objects written in place, and for properties added by a reference to an object.
    if (departs(context.departures, base::Departure::kAllOfUnionBaseExtended) &&
        all_of_adds_properties(context, node, all_of) && base_unions_objects_alone(context, *target)) {
      continue;
    }
    if (reported(context.reported, DocumentRefusal::kObjectExtendsNonObject)) return std::nullopt;
    return RefusalFinding(DocumentRefusal::kObjectExtendsNonObject,
                          context.places.text(location) + "/allOf extends " + *reference,
                          "refer to the base with a $ref in place of the allOf, or extend an object schema that "
                          "declares properties");
  }
  return std::nullopt;
}

// A query array's text default is often the values joined as the query writes them ("a,b"): the fix is that array.
std::string array_default_fix(const std::string& text, const json::Array& values) {
  std::string array;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    const std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    bool known = false;
    for (const json::Value& item : values) known = known || (item.is_text() && item.as_text() == piece);
    if (!known) return "use one of the items' values as the default, in an array";
    array += (array.empty() ? "[" : ", ") + base::quoted_form(piece);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return "write the default as an array of the items' values, " + array + "]";
}

Refused check_default(const json::Value& node, SchemaCheckContext& context, PlaceTrail::Place location,
                      SchemaCheckMode mode) {
  const json::Value* value = member(node, "default");
  if (value == nullptr) return std::nullopt;
  // A default is named by one rule: once that rule is reported, the others would name the same default again
  // with another fix, so a default of a reported rule is left as it is.
  const auto finding = [&](DocumentRefusal rule, std::string evidence, std::string fix = {}) -> Refused {
    if (reported(context.reported, rule)) return std::nullopt;
    return RefusalFinding(rule, std::move(evidence), std::move(fix));
  };
  const std::string* type = text_member(node, "type");
  if (mode != SchemaCheckMode::Nested && !value->is_null()) {
    auto evidence = [&] { return context.places.text(location) + " default " + json::write_compact(*value); };
    if (mode == SchemaCheckMode::Property && type != nullptr && *type == "array" && !value->is_array()) {
      return finding(DocumentRefusal::kListDefaultNotArray, evidence());
    }
    // Only Vorn refuses a numeric default of another type: the SDK writes no numeric default (a text one is sent
    // as the header's constant, as the document declares it).
    if (!departs(context.departures, base::Departure::kVornOnlyRefusalsLifted) && type != nullptr && ((*type == "number" && !value->is_number()) ||
                            (*type == "integer" && !(value->is_number() && is_whole_number(*value))))) {
      return finding(DocumentRefusal::kDefaultNotValidForType, evidence());
    }
  }
  if (!value->is_text()) return std::nullopt;
  const std::string& text = value->as_text();
  const json::Value* holder = &node;
  bool membership_required = false;
  if (mode == SchemaCheckMode::QueryParameter && type != nullptr && *type == "array") {
    membership_required = true;
    if (const json::Value* items = member(node, "items")) {
      if (!items->is_object()) return std::nullopt;
      holder = items;
    }
  }
  const json::Array* values = array_member(*holder, "enum");
  if (values == nullptr || values->empty()) return std::nullopt;
  bool found = false;
  for (const json::Value& item : *values) {
    if (!item.is_text()) return std::nullopt;
    found = found || item.as_text() == text;
  }
  auto evidence = [&] { return context.places.text(location) + " default " + base::quoted_form(text); };
  if (!found) {
    if (membership_required) {
      return finding(DocumentRefusal::kDefaultNotEnumValue, evidence(), array_default_fix(text, *values));
    }
    return std::nullopt;
  }
  const ProbeExtensions extensions =
      departs(context.departures, base::Departure::kVornOnlyRefusalsLifted) ? ProbeExtensions::MemberNamesKept : ProbeExtensions::DroppedAsVornDoes;
  if (!probe_enum_default(*holder, text, extensions)) {
    return finding(DocumentRefusal::kDefaultNotEnumValue, evidence());
  }
  return std::nullopt;
}

bool has_no_live_value(const json::Array& values) {
  for (const json::Value& item : values) {
    if (!item.is_null()) return false;
  }
  return true;
}

// Whether the node's own checks can refuse anything: most schemas have none of the members they read.
bool has_own_checks(const SchemaMembers& members) {
  const json::Array* one_of = as_array(members.one_of);
  const json::Array* any_of = as_array(members.any_of);
  return (one_of != nullptr && one_of->size() > 1) || (any_of != nullptr && any_of->size() >= 2) ||
         as_array(members.all_of) != nullptr || members.default_value != nullptr ||
         (as_array(members.enum_values) != nullptr && as_text(members.type) != nullptr &&
          *as_text(members.type) == "string");
}

// The checks of the node itself, after its reference's target and before its children.
Refused check_own_members(const json::Value& node, SchemaCheckContext& context, PlaceTrail::Place location,
                          SchemaCheckMode mode) {
  const SchemaMembers members(node.as_object());
  const json::Array* one_of = as_array(members.one_of);
  const json::Array* any_of = as_array(members.any_of);
  if (((one_of != nullptr && one_of->size() > 1) || (any_of != nullptr && any_of->size() >= 2)) &&
      context.shapes.union_reaches_growing_cycle(node)) {
    return RefusalFinding(DocumentRefusal::kHeapExhausted, context.places.text(location));
  }
  if (as_array(members.all_of) != nullptr) TOLVANE_RETURN_REFUSAL(check_all_of_bases(node, context, location));
  if (members.default_value != nullptr) TOLVANE_RETURN_REFUSAL(check_default(node, context, location, mode));
  // Such a schema is read as a plain string (null too where it is nullable); only Vorn writes an empty enum.
  if (const json::Array* values = as_array(members.enum_values);
      !departs(context.departures, base::Departure::kVornOnlyRefusalsLifted) && !reported(context.reported, DocumentRefusal::kGeneratorLintFailure) && values != nullptr && as_text(members.type) != nullptr && *as_text(members.type) == "string" &&
      has_no_live_value(*values)) {
    return RefusalFinding(DocumentRefusal::kGeneratorLintFailure,
                          context.places.text(location) + " enum has no non-null value",
                          "give the enum a value other than null");
  }
  return std::nullopt;
}

}  // namespace

// The walk keeps its own stack: reference chains may be as long as the document. The order of the checks is
// that of a depth-first walk: a followed reference's target first, then the node's own checks, then its
// children in order.
Refused check_schema_tree(const json::Value& node, SchemaCheckContext& context, PlaceTrail::Place location,
                          SchemaCheckMode mode, std::unordered_set<std::string_view>& visited) {
  using Task = SchemaWalkTask;
  using Step = SchemaWalkTask::Step;
  PlaceTrail& places = context.places;
  // The walk runs no other walk of the tree from within, so it may have the context's stacks to itself.
  std::vector<Task>& tasks = context.walk_tasks;
  std::vector<Task>& children = context.walk_children;
  tasks.clear();
  tasks.push_back({Step::Visit, &node, location, mode});
  while (!tasks.empty()) {
    const Task task = tasks.back();
    tasks.pop_back();
    const json::Value& current = *task.node;
    if (task.step == Step::ReferenceDone) {
      context.clean_tree_references.insert(*task.reference);
      continue;
    }
    if (task.step == Step::OwnChecks) {
      TOLVANE_RETURN_REFUSAL(check_own_members(current, context, task.location, task.mode));
      continue;
    }
    if (is_marked_ignored(current) || !current.is_object()) continue;
    const SchemaMembers schema(current.as_object());
    children.clear();
    if (const json::Object* properties = as_object(schema.properties)) {
      for (const auto& [name, property] : *properties) {
        children.push_back(
            {Step::Visit, &property, places.add(task.location, "/properties/", name), SchemaCheckMode::Property});
      }
    }
    for (const auto& [keyword, child] : {std::pair<std::string_view, const json::Value*>{"items", schema.items},
                                         {"additionalProperties", schema.additional_properties}}) {
      if (child != nullptr) {
        children.push_back({Step::Visit, child, places.add(task.location, "/", keyword), SchemaCheckMode::Nested});
      }
    }
    using Union = std::pair<std::string_view, const json::Array*>;
    for (const auto& [keyword, list] :
         {Union{"allOf", as_array(schema.all_of)}, Union{"oneOf", as_array(schema.one_of)},
          Union{"anyOf", as_array(schema.any_of)}}) {
      if (list == nullptr) continue;
      for (std::size_t i = 0; i < list->size(); ++i) {
        children.push_back({Step::Visit, &(*list)[i], places.add(task.location, "/", keyword, "/", i),
                            SchemaCheckMode::Nested});
      }
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) tasks.push_back(*it);
    if (has_own_checks(schema)) tasks.push_back({Step::OwnChecks, &current, task.location, task.mode});
    const std::string* reference = as_text(schema.reference);
    if (reference != nullptr && reference->starts_with('#') && visited.insert(*reference).second &&
        !context.clean_tree_references.contains(*reference)) {
      tasks.push_back({Step::ReferenceDone, &current, task.location, SchemaCheckMode::Nested, reference});
      if (const json::Value* target = context.shapes.target_of(*reference)) {
        tasks.push_back({Step::Visit, target, places.add(PlaceTrail::kNoParent, without_leading_root(*reference)),
                         SchemaCheckMode::Nested});
      }
    }
  }
  return std::nullopt;
}

// The fix of an enum default named like a model: where a component schema gives the model, it is named, with how
// to rename it (the key alone names the types as Vorn does).
std::string renamed_model_fix(const json::Value& document, const std::string& model, TypeNaming naming) {
  if (const json::Object* schemas = component_schemas(document)) {
    for (const auto& [key, schema] : *schemas) {
      const std::string name =
          naming == TypeNaming::Declared ? component_type_name(key, schema) : naming::pascal_case(key);
      if (name != model) continue;
      return "rename the model, component schema " + base::quoted_form(key) +
             (naming == TypeNaming::Declared ? " (`x-tolvane-type-name` on it)" : "");
    }
  }
  return "rename the model";
}

Refused check_named_type_defaults(const json::Value& node, const std::string& parent_name,
                                  SchemaCheckContext& context, PlaceTrail::Place location,
                                  const TypeNameMap& model_types, TypeNaming naming) {
  if (is_marked_ignored(node) || !node.is_object()) return std::nullopt;
  const SchemaMembers members(node.as_object());
  if (const json::Object* properties = as_object(members.properties)) {
    for (const auto& [name, property] : *properties) {
      if (!property.is_object()) continue;  // only an object declares a default or names a type
      const SchemaMembers held(property.as_object());
      if (held.reference != nullptr || is_marked_ignored(property)) continue;
      const json::Array* values = as_array(held.enum_values);
      const json::Value* value = held.default_value;
      const bool named_default = ((values != nullptr && !values->empty()) || has_member(property, "const")) &&
                                 value != nullptr && !value->is_null();
      if (!named_default && !may_name_inline_types(held)) continue;
      const std::string synthesized = inline_type_name(parent_name, name, property, naming);
      const PlaceTrail::Place property_location = context.places.add(location, "/properties/", name);
      if (named_default) {
        auto it = model_types.find(synthesized);
        if (it != model_types.end() && it->second) {
          return RefusalFinding(DocumentRefusal::kNamedTypeDefault,
                                context.places.text(property_location) + "/default",
                                "the enum's type would be named " + synthesized +
                                    " like a model: move the enum into a component schema of its own, or " +
                                    renamed_model_fix(context.document, synthesized, naming));
        }
      }
      TOLVANE_RETURN_REFUSAL(
          check_named_type_defaults(property, synthesized, context, property_location, model_types, naming));
    }
  }
  using Union = std::pair<std::string_view, const json::Array*>;
  for (const auto& [keyword, list] :
       {Union{"oneOf", as_array(members.one_of)}, Union{"anyOf", as_array(members.any_of)},
        Union{"allOf", as_array(members.all_of)}}) {
    if (list == nullptr) continue;
    for (std::size_t i = 0; i < list->size(); ++i) {
      TOLVANE_RETURN_REFUSAL(check_named_type_defaults((*list)[i], parent_name, context,
                             context.places.add(location, "/", keyword, "/", i), model_types,
                             naming));
    }
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
