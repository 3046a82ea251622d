// Small decisions shared by the type, parameter and request-body lowerings.
#include "ir/types/type_helpers.h"

#include <variant>

#include "base/text_pieces.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_predicates.h"
#include "ir/types/schema_access.h"
#include "ir/types/schema_type.h"
#include "ir/types/docstrings.h"
#include "ir/types/schema_shapes.h"
#include "naming/ascii.h"

namespace tolvane::ir {

using openapi::Schema;

namespace {

// An index of a pointer step: decimal digits with an optional leading "+".
std::optional<std::size_t> pointer_index(std::string_view text) {
  // Only one sign is dropped: "+2" gives 2, while "+" is left empty and "++2" fails the digit
  // test.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || !naming::all_digits(text)) return std::nullopt;
  std::size_t value = 0;
  for (const char c : text) {
    const std::size_t digit = static_cast<std::size_t>(c - '0');
    // Tests for overflow before multiplying. If the largest value were 255, then 25 followed by 6
    // would be refused, as 25 > (255 - 6) / 10 = 24, while 25 followed by 5 would pass and give
    // 255.
    if (value > (static_cast<std::size_t>(-1) - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

bool is_model_like(const Schema& member) {
  // A reference counts without being looked up. The test for declared properties stands outside
  // the check for a missing type, so it holds beside any type word.
  return member.reference || first_non_null_type(member) == "object" ||
         (!member.ty && (has_properties(member) || member.additional_properties)) || member.properties.declared;
}

}  // namespace

// The pointers refer to the caller's schemas, which must outlive the result and must not be moved.
std::vector<const Schema*> non_null_members(std::span<const Schema> schemas) {
  std::vector<const Schema*> members;
  for (const Schema& schema : schemas) {
    if (!openapi::is_null_typed(schema)) members.push_back(&schema);
  }
  return members;
}

bool any_null_schema(bool flag, std::span<const Schema> schemas) { return flag || has_null_variant(schemas); }

TypeRef ref_or_lower(const std::optional<std::string>& reference, const Schema& schema) {
  if (reference) return TypeRef::named(openapi::schema_ref_type_name(*reference));
  return lower_schema_type(schema);
}

const Schema* sole_primitive_variant(const Schema& schema) {
  const Schema* variant = sole_non_null_variant(schema);
  if (variant == nullptr) return nullptr;
  const std::optional<std::string_view> type = first_non_null_type(*variant);
  if (!type || !openapi::is_primitive_type_word(*type)) return nullptr;
  if (string_enum_values(*variant)) return nullptr;
  return variant;
}

bool discriminator_lacks_values(const Schema& schema) {
  // A non-empty mapping already supplies the values, so only a discriminator without one can lack
  // them.
  if (!schema.discriminator || !schema.discriminator->mapping.empty()) return false;
  if (!schema.one_of || schema.one_of->size() < 2) return false;
  const std::string& property = schema.discriminator->property_name;
  for (const Schema& member : *schema.one_of) {
    // One reference, or one member with neither properties nor an allOf, settles the answer as
    // false before any discriminant is examined.
    if (member.reference || !(has_properties(member) || member.all_of)) return false;
  }
  for (const Schema& member : *schema.one_of) {
    const Schema* discriminant = member.properties.values.get(property);
    // A single member with an enum or const for the property is enough to return false. A member
    // that does not list the property does not count against the result.
    if (discriminant != nullptr && (discriminant->enum_values || discriminant->const_value)) return false;
  }
  return true;
}

TypeRef lower_nullable_schema(const Schema& schema) {
  TypeRef type = lower_schema_type(schema);
  return schema_is_nullable(schema) ? make_optional(std::move(type)) : type;
}

TypeRef lower_with_nullable(const Schema& schema, const ComponentSchemas& component_schemas) {
  TypeRef type = lower_schema_type(schema);
  // The schema's own null is tested first; the reference chain matters when only the component it
  // leads to declares null.
  if (schema_is_nullable(schema) || ref_chain_is_nullable(schema, component_schemas)) {
    return make_optional(std::move(type));
  }
  return type;
}

TypeRef lower_optional_via_refs(const ComponentSchemas* component_schemas, const Schema& schema) {
  if (component_schemas == nullptr) return lower_schema_type(schema);
  return lower_with_nullable(schema, *component_schemas);
}

TypeRef lower_nullable_ref(const ComponentSchemas* component_schemas, const Schema& schema) {
  return lower_optional_via_refs(component_schemas, schema);
}

TypeRef lower_map_value(const Schema& schema) {
  TypeRef type = lower_schema_type(schema);
  const Schema* value = additional_schema(schema);
  // This pointer refers into type, so type must stay unchanged until the key and value have been
  // copied out below.
  DictType* dict = type.get_if<DictType>();
  if (dict == nullptr || value == nullptr) return type;
  // Only an inline open map without properties is entered again. A referenced value keeps its
  // lowered type, so the recursion does not follow references.
  const bool nested_map = !value->reference && !has_properties(*value) && object_like(*value) && additional_open(*value);
  // For a map of maps of strings, Dict[Str, Dict[Str, Str]] becomes Dict[Str, Optional[Dict[Str,
  // Optional[Str]]]]: the inner call makes the strings optional, the outer one the inner map.
  TypeRef value_type = nested_map ? make_optional(lower_map_value(*value)) : make_optional(*dict->value);
  return TypeRef::dict(*dict->key, std::move(value_type));
}

TypeRef lower_open_map_without_null(const Schema& schema) {
  const Schema* value = additional_schema(schema);
  // Null is removed only when the value schema lowers to Any; every other schema takes the
  // ordinary lowering unchanged.
  if (value == nullptr || !lower_schema_type(*value).is_primitive(PrimitiveKind::Any)) return lower_schema_type(schema);
  // The schema is const and belongs to the caller, so null is removed from a copy. Both spellings
  // have to go: the nullable flag and a "null" entry in a type list, so that ["object", "null"]
  // becomes ["object"].
  Schema copy = schema;
  copy.nullable = std::nullopt;
  if (copy.ty) {
    if (auto* list = std::get_if<openapi::kTypeFieldMultiple>(&*copy.ty)) {
      std::erase(*list, std::string("null"));
    }
  }
  return lower_schema_type(copy);
}

const Schema* resolve_component_pointer(const ComponentSchemas& component_schemas, std::string_view reference) {
  const std::optional<std::string_view> rest = openapi::rest_after_prefix(reference, openapi::kComponentSchemasPrefix);
  if (!rest) return nullptr;
  const std::vector<std::string_view> segments = base::split_slashes(*rest);
  // The first segment names the component and the rest are steps inside it.
  // "Pet/properties/tags/items" starts at Pet, takes its property tags, then the items of that
  // property. A step that finds nothing sets current to null, which ends the loop.
  const Schema* current = openapi::find_component_schema(component_schemas, segments.front());
  for (std::size_t i = 1; current != nullptr && i < segments.size(); ++i) {
    const std::string_view segment = segments[i];
    if (segment == "items") {
      current = current->items ? current->items.get() : nullptr;
    } else if (i + 1 >= segments.size()) {
      // Every step except "items" uses up a second segment, a name or an index. Returning here
      // keeps the ++i of the branches below within segments.
      return nullptr;
    } else if (segment == "properties") {
      current = current->properties.values.get(segments[++i]);
    } else if (segment == "allOf" || segment == "oneOf" || segment == "anyOf") {
      const openapi::Box<std::vector<Schema>>& list =
          segment == "allOf" ? current->all_of : segment == "oneOf" ? current->one_of : current->any_of;
      const std::optional<std::size_t> index = pointer_index(segments[++i]);
      // A missing list, an unreadable index and an index past the end all give null, so the list
      // is never read out of range.
      current = list && index && *index < list->size() ? &(*list)[*index] : nullptr;
    } else {
      return nullptr;
    }
  }
  return current;
}

bool ref_has_composition_step(std::string_view reference) {
  // The slash on both sides means that a step has to follow: "/oneOf/0" matches, while a reference
  // that ends in "/oneOf" does not.
  return reference.find("/oneOf/") != std::string_view::npos || reference.find("/anyOf/") != std::string_view::npos ||
         reference.find("/allOf/") != std::string_view::npos;
}

std::optional<std::string> all_of_description(const std::optional<std::string>& given, const Schema& schema,
                                              const ComponentSchemas& component_schemas) {
  if (given) return given;
  // A schema with properties or additionalProperties of its own is not a bare allOf and takes
  // nothing from its members.
  if (has_properties(schema) || schema.additional_properties || !schema.all_of) return std::nullopt;
  std::vector<const Schema*> members;
  for (const Schema& member : *schema.all_of) {
    if (!is_blank_schema(member)) members.push_back(&member);
  }
  const Schema* model_like = nullptr;
  for (const Schema* member : members) {
    if (!is_model_like(*member)) continue;
    // With two model-like members neither one speaks for the whole, so no description is given.
    if (model_like != nullptr) return std::nullopt;
    model_like = member;
  }
  if (model_like == nullptr) return std::nullopt;
  std::optional<std::string> fallback;
  if (!model_like->reference) {
    fallback = model_like->description;
  } else {
    const Schema* component = openapi::component_by_last_segment(&component_schemas, *model_like->reference);
    // An unresolved reference ends the search, even if another member carries a description.
    if (component == nullptr) return std::nullopt;
    fallback = component->description;
  }
  // Walked from the end so that the last annotation wins: of two such members described "A" and
  // "B", "B" is used. The model-like member's own description serves only when no annotation has
  // one.
  for (auto it = members.rbegin(); it != members.rend(); ++it) {
    const Schema& member = **it;
    if (!member.reference && !is_model_like(member) && member.description) return docstring_text(member.description);
  }
  return docstring_text(fallback);
}

}  // namespace tolvane::ir
