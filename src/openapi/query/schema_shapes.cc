// The shape a schema has, from its own keys alone.
#include "openapi/query/schema_shapes.h"

#include "json/value.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::openapi {

bool is_map_schema(const Schema& schema) {
  return object_like(schema) && !has_properties(schema) && additional_given_not_false(schema);
}

bool is_open_map_schema(const Schema& schema) {
  return object_like(schema) && !has_properties(schema) && additional_open(schema);
}

bool free_form_object_kind(const Schema& schema) {
  if (is_map_schema(schema)) return true;
  return !has_properties(schema) && (schema.one_of || schema.any_of);
}

bool is_object_schema(const Schema& schema) {
  if (first_non_null_type(schema) == "object") return true;
  return !schema.ty && (has_properties(schema) || schema.additional_properties);
}

bool is_bare_object_schema(const Schema& schema) {
  return !schema.reference && !has_properties(schema) && !schema.all_of && !schema.additional_properties &&
         first_non_null_type(schema) == "object";
}

bool is_closed_object_schema(const Schema& schema) {
  if (schema.reference) return false;
  if (schema.ty) {
    if (!first_type_is(schema, "object")) return false;
  } else if (has_properties(schema) || !schema.additional_properties) {
    return false;
  }
  return !has_properties(schema) && !schema.properties.declared && !schema.all_of && additional_is(schema, false);
}

bool schema_is_object_model(const Schema& schema) {
  if (schema.reference) return false;
  const std::optional<std::string_view> type = first_non_null_type(schema);
  if (type && is_primitive_type_word(*type)) return false;
  if (!schema.properties.values.empty()) return true;
  if (schema.all_of) return true;
  if (schema.ty) {
    return type == "object" && schema.properties.declared &&
           (!schema.additional_properties || additional_is(schema, false));
  }
  return schema.properties.declared && additional_is(schema, false);
}

bool array_beside_empty_properties(const Schema& schema) {
  if (!schema.properties.declared || has_properties(schema)) return false;
  return first_non_null_type(schema) == "array" || (!schema.ty && schema.items);
}

bool constrains_nothing(const Schema& schema) {
  return !schema.reference && type_absent_or_only_null(schema) && !schema.one_of && !schema.any_of &&
         !schema.all_of && !schema.enum_values && !schema.const_value && !has_properties(schema) &&
         !schema.additional_properties && !schema.items;
}

bool constrains_nothing_without_properties_key(const Schema& schema) {
  return constrains_nothing(schema) && !schema.properties.declared;
}

bool is_blank_schema(const Schema& schema) {
  return constrains_nothing_without_properties_key(schema) && !schema.description && !schema.title &&
         schema.required.names().empty() && !schema.nullable;
}

bool is_integer_enum(const Schema& schema) {
  return first_non_null_type(schema) == "integer" && schema.enum_values;
}

bool is_binary_format_string(const Schema& schema) {
  return first_non_null_type(schema) == "string" && schema.format && *schema.format == "binary";
}

std::optional<std::vector<std::string>> string_enum_values(const Schema& schema) {
  std::vector<json::Value> candidates;
  if (schema.enum_values) {
    candidates = *schema.enum_values;
  } else if (schema.const_value) {
    candidates.push_back(*schema.const_value);
  } else {
    return std::nullopt;
  }
  if (candidates.empty()) return std::nullopt;
  std::vector<std::string> texts;
  if (schema.ty) {
    if (first_non_null_type(schema) != "string") return std::nullopt;
    for (const json::Value& value : candidates) {
      if (value.is_text()) {
        texts.push_back(value.as_text());
      } else if (!value.is_null()) {
        return std::nullopt;
      }
    }
    if (texts.empty()) return std::nullopt;
    return texts;
  }
  for (const json::Value& value : candidates) {
    if (!value.is_text()) return std::nullopt;
    texts.push_back(value.as_text());
  }
  return texts;
}

std::optional<std::span<const Schema>> all_plain_objects(std::span<const Schema> schemas) {
  if (schemas.empty()) return std::nullopt;
  for (const Schema& schema : schemas) {
    if (schema.reference || schema.all_of || schema.one_of || schema.any_of || !has_properties(schema)) {
      return std::nullopt;
    }
  }
  return schemas;
}

bool discriminator_lacks_values(const Schema& schema) {
  if (!schema.discriminator || !schema.discriminator->mapping.empty()) return false;
  if (!schema.one_of || schema.one_of->size() < 2) return false;
  const std::string& property = schema.discriminator->property_name;
  for (const Schema& member : *schema.one_of) {
    if (member.reference || !(has_properties(member) || member.all_of)) return false;
  }
  for (const Schema& member : *schema.one_of) {
    const Schema* discriminant = member.properties.values.get(property);
    if (discriminant != nullptr && (discriminant->enum_values || discriminant->const_value)) return false;
  }
  return true;
}

}  // namespace tolvane::openapi
