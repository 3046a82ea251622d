// Visitors of the example refusals.
#include "document_refusals/raw/example_schema_visitors.h"

#include <algorithm>

#include "document_refusals/raw/example_shape.h"
#include "document_refusals/raw/raw_schema_walkers.h"
#include "document_refusals/raw/raw_values.h"

namespace tolvane::document_refusals {

namespace {

// Checks one schema at a time for shapes that the example refusals look for, and answers with a
// short evidence text or reference, or with nothing when the shape is absent. The searches walk
// the raw JSON, follow references through the document passed in, and stop at the first hit. They
// keep no state, so they can be called in any order. A missing or wrongly typed key ends a check
// or skips that part rather than raising a finding.
bool has_non_empty_properties(const json::Value& schema) {
  const json::Object* properties = object_member(schema, "properties");
  return properties != nullptr && !properties->empty();
}

}  // namespace

// Only boolean, number and text examples are judged; a null, array or object example yields
// nothing, whatever the schema says.
std::optional<std::string> schema_example_mismatch(const json::Value& schema) {
  const json::Value* example = member(schema, "example");
  if (example == nullptr || !(example->is_bool() || example->is_number() || example->is_text())) return std::nullopt;
  if (!violates_type_format(schema, *example)) return std::nullopt;
  return "example " + compact_json(*example);
}

// Needs two levels of allOf above a union member. Say the property is "kind" and oneOf refers to
// Cat: Cat's allOf holds a reference to Pet and an inline part declaring kind, Pet's allOf refers
// to Base, and Base requires kind. The result names Cat's reference and kind.
std::optional<std::string> find_redeclared_discriminant(const json::Value& document, const json::Value& schema) {
  const json::Value* discriminator = member(schema, "discriminator");
  const std::string* property = discriminator == nullptr ? nullptr : text_member(*discriminator, "propertyName");
  if (discriminator == nullptr || !discriminator->is_object() || property == nullptr) return std::nullopt;
  const json::Value* union_members = member(schema, "oneOf");
  // anyOf is read only when oneOf is absent; an empty oneOf ends the search even if anyOf has
  // members.
  if (union_members == nullptr) union_members = member(schema, "anyOf");
  if (union_members == nullptr || !union_members->is_array() || union_members->as_array().empty()) return std::nullopt;
  for (const json::Value& item : union_members->as_array()) {
    const std::string* reference = text_member(item, "$ref");
    if (reference == nullptr) continue;
    const json::Value* target = resolve_local_ref(document, item);
    const json::Array* all_of = target == nullptr ? nullptr : array_member(*target, "allOf");
    if (all_of == nullptr || all_of->empty()) continue;
    // Properties written beside a $ref do not count as inline.
    const bool inline_declared = std::any_of(all_of->begin(), all_of->end(), [&](const json::Value& part) {
      const json::Object* properties = object_member(part, "properties");
      return part.is_object() && text_member(part, "$ref") == nullptr && properties != nullptr &&
             properties->find(*property) != properties->end();
    });
    bool next_member = false;
    for (const json::Value& part : *all_of) {
      if (next_member) break;
      if (text_member(part, "$ref") == nullptr) continue;
      const json::Value* base = resolve_local_ref(document, part);
      const json::Array* base_all_of = base == nullptr ? nullptr : array_member(*base, "allOf");
      if (base_all_of == nullptr || base_all_of->empty()) continue;
      for (const json::Value& grand_part : *base_all_of) {
        if (text_member(grand_part, "$ref") == nullptr) continue;
        const json::Value* grand_base = resolve_local_ref(document, grand_part);
        if (grand_base == nullptr) continue;
        const auto names = required_names(*grand_base);
        if (std::find(names.begin(), names.end(), *property) == names.end()) continue;
        if (inline_declared) return "response member " + *reference + " discriminant " + *property;
        // The inline answer is the same for the whole member, so the first base requiring the
        // property settles it. The flag is needed because break leaves only the inner loop.
        next_member = true;
        break;
      }
    }
  }
  return std::nullopt;
}

bool is_nullable_object_ref(const json::Value& document, const json::Value& value) {
  if (text_member(value, "$ref") == nullptr) return false;
  const json::Value* target = resolve_local_ref(document, value);
  if (target == nullptr || !target->is_object()) return false;
  const json::Value* type = member(*target, "type");
  // A missing type counts as object, but a type given as an array does not.
  return is_true_value(member(*target, "nullable")) &&
         (type == nullptr || (type->is_text() && type->as_text() == "object")) && !required_names(*target).empty();
}

std::optional<std::string> find_nullable_base(const json::Value& document, const json::Value& schema) {
  const json::Array* all_of = array_member(schema, "allOf");
  if (all_of == nullptr) return std::nullopt;
  bool adds_properties = has_non_empty_properties(schema);
  for (const json::Value& item : *all_of) {
    if (adds_properties) break;
    // Nullable bases must not count as adding properties, or an allOf holding just one such base
    // would report itself.
    if (is_nullable_object_ref(document, item)) continue;
    const json::Value* resolved = resolve_local_ref(document, item);
    adds_properties = resolved != nullptr && has_non_empty_properties(*resolved);
  }
  if (!adds_properties) return std::nullopt;
  for (const json::Value& item : *all_of) {
    const std::string* reference = text_member(item, "$ref");
    if (reference != nullptr && is_nullable_object_ref(document, item)) return *reference;
  }
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
