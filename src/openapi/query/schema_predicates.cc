// Schema predicates and reference type names shared by the lowerings and the normalisation passes.
#include "openapi/query/schema_predicates.h"

#include <variant>

#include "naming/words.h"
#include "openapi/query/reference_text.h"
#include "platform/trim.h"

namespace tolvane::openapi {

namespace {

// Answers questions about one schema's type, nullness, enum texts and object shape, and derives
// type names from references. first_non_null_type is the shared reading of the type field: the
// free-form, string-enum and object-model tests build on it, so a list of "null" and "object"
// counts as an object there. The nullness tests run from schema_is_nullable through
// any_schema_declares_null to schema_declares_null, reading direct members and following no
// reference.
bool is_single_type(const Schema& schema, std::string_view word) {
  if (!schema.ty) return false;
  const std::string* single = std::get_if<kTypeFieldSingle>(&*schema.ty);
  return single != nullptr && *single == word;
}

bool type_list_holds_null(const Schema& schema) {
  if (!schema.ty) return false;
  const auto* list = std::get_if<kTypeFieldMultiple>(&*schema.ty);
  if (list == nullptr) return false;
  for (const std::string& entry : *list) {
    if (entry == "null") return true;
  }
  return false;
}

bool is_true(const std::optional<bool>& flag) { return flag.value_or(false); }

// additionalProperties true, or a schema.
bool has_open_additional_properties(const Schema& schema) {
  if (!schema.additional_properties) return false;
  if (const bool* flag = std::get_if<kAdditionalPropertiesBool>(&*schema.additional_properties)) {
    return *flag;
  }
  // The field holds a schema here, which counts as open without a look inside.
  return true;
}

bool additional_properties_false(const Schema& schema) {
  if (!schema.additional_properties) return false;
  const bool* flag = std::get_if<kAdditionalPropertiesBool>(&*schema.additional_properties);
  return flag != nullptr && !*flag;
}

bool is_free_form(const Schema& schema) {
  if (!schema.properties.values.empty()) return false;
  if (schema.ty) {
    // A list of only "null" yields no type, which compares unequal to "object" and so is not
    // free-form. A schema with no type field skips this test.
    const std::optional<std::string_view> type = first_non_null_type(schema);
    if (type != "object") return false;
  }
  return has_open_additional_properties(schema);
}

}  // namespace

// The returned view points into the schema's own type strings, so it is valid only while they stay
// unchanged. A single word is returned as it is, even "null"; only list entries are filtered.
std::optional<std::string_view> first_non_null_type(const Schema& schema) {
  if (!schema.ty) return std::nullopt;
  if (const std::string* single = std::get_if<kTypeFieldSingle>(&*schema.ty)) return *single;
  for (const std::string& entry : std::get<kTypeFieldMultiple>(*schema.ty)) {
    if (entry != "null") return entry;
  }
  return std::nullopt;
}

bool is_primitive_type_word(std::string_view word) {
  return word == "string" || word == "number" || word == "integer" || word == "boolean";
}

bool is_container_type_word(std::string_view word) { return word == "array" || word == "object"; }

// An empty list gives true, but the single word "null" gives false: only the list form is read as
// a type that says nothing beyond null.
bool type_absent_or_only_null(const Schema& schema) {
  if (!schema.ty) return true;
  const auto* list = std::get_if<kTypeFieldMultiple>(&*schema.ty);
  if (list == nullptr) return false;
  for (const std::string& entry : *list) {
    if (entry != "null") return false;
  }
  return true;
}

std::string schema_ref_type_name(std::string_view reference) {
  // Decoded, so that `#/components/schemas/a~1b` names the type that the component `a/b` declares.
  const std::optional<std::vector<std::string>> segments =
      decoded_segments_after_prefix(reference, kComponentSchemasPrefix);
  if (!segments) return naming::pascal_case(last_segment(reference));
  std::string name = naming::pascal_case(segments->front());
  for (std::size_t i = 1; i < segments->size();) {
    const std::string_view segment = (*segments)[i];
    if (segment == "items") {
      name += "Item";
      i += 1;
    } else if (segment == "allOf" || segment == "oneOf" || segment == "anyOf") {
      // Steps over the keyword and its index, so neither adds to the name. If the index is
      // missing, i passes the end and the loop stops.
      i += 2;
    } else if (segment == "properties" && i + 1 < segments->size()) {
      // For "pet/properties/tags/items" the name is built from "pet", then "tags", then "Item".
      name += naming::pascal_case((*segments)[i + 1]);
      i += 2;
    } else {
      i += 1;
    }
  }
  return name;
}

bool is_json_media_type(std::string_view media_type) {
  // Parameters are cut off first: "application/json; charset=utf-8" is compared as
  // "application/json". Without a ";" find gives npos and substr keeps the whole text. The
  // comparisons are case-sensitive.
  std::string_view essence = media_type.substr(0, media_type.find(';'));
  essence = platform::trim_white_space(essence);
  if (essence == "application/json") return true;
  if (essence.ends_with("+json")) return true;
  if (essence.ends_with("/ndjson")) return true;
  constexpr std::string_view kApplication = "application/";
  return essence.starts_with(kApplication) &&
         essence.substr(kApplication.size()).find("json") != std::string_view::npos;
}

std::optional<std::vector<std::string>> string_enum_values(const Schema& schema) {
  std::vector<json::Value> candidates;
  if (schema.enum_values) {
    candidates = *schema.enum_values;
  } else if (schema.const_value) {
    // A const is treated as an enum of one value, and is read only when no enum is given.
    candidates.push_back(*schema.const_value);
  } else {
    return std::nullopt;
  }
  if (candidates.empty()) return std::nullopt;
  std::vector<std::string> texts;
  if (schema.ty) {
    if (first_non_null_type(schema) != "string") return std::nullopt;
    for (const json::Value& value : candidates) {
      // With a declared string type, nulls are dropped: "a" and null give just "a". The untyped
      // branch below gives no result for the same values, since each must be text there.
      if (value.is_text()) {
        texts.push_back(value.as_text());
      } else if (!value.is_null()) {
        return std::nullopt;
      }
    }
    // Holds when the values were all null, so a returned list is never empty.
    if (texts.empty()) return std::nullopt;
    return texts;
  }
  for (const json::Value& value : candidates) {
    if (!value.is_text()) return std::nullopt;
    texts.push_back(value.as_text());
  }
  return texts;
}

bool is_null_typed(const Schema& schema) { return is_single_type(schema, "null"); }

bool schema_declares_null(const Schema& schema) {
  if (is_true(schema.nullable)) return true;
  if (type_list_holds_null(schema)) return true;
  if (is_free_form(schema)) return false;
  // anyOf is read only when oneOf is unset; a oneOf without a null member does not fall back to
  // it.
  const Box<std::vector<Schema>>& union_list = schema.one_of ? schema.one_of : schema.any_of;
  if (!union_list) return false;
  for (const Schema& member : *union_list) {
    if (is_null_typed(member)) return true;
  }
  return false;
}

bool any_schema_declares_null(std::span<const Schema> schemas) {
  for (const Schema& schema : schemas) {
    // Members with a reference, properties or a composition of their own are passed over, so a
    // nullable mark on one of them does not reach the parent.
    if (schema.reference || !schema.properties.values.empty() || schema.all_of || schema.one_of || schema.any_of) {
      continue;
    }
    if (schema_declares_null(schema)) return true;
  }
  return false;
}

bool schema_is_nullable(const Schema& schema) {
  if ((!schema.reference || schema.reference_nullable) && schema_declares_null(schema)) return true;
  if (is_single_type(schema, "null")) return true;
  if (!schema.all_of) return false;
  return any_schema_declares_null(*schema.all_of);
}

bool schema_is_object_model(const Schema& schema) {
  if (schema.reference) return false;
  const std::optional<std::string_view> type = first_non_null_type(schema);
  // Tested before the properties, so a schema typed "string" is no model even if it lists some.
  if (type && is_primitive_type_word(*type)) return false;
  if (!schema.properties.values.empty()) return true;
  if (schema.all_of) return true;
  if (schema.ty) {
    // Reached with no property values, so the declared flag decides. With type "object", absent
    // additionalProperties will do; without a type, the last line demands an explicit false.
    return type == "object" && schema.properties.declared &&
           (!schema.additional_properties || additional_properties_false(schema));
  }
  return schema.properties.declared && additional_properties_false(schema);
}

}  // namespace tolvane::openapi
