// Facts about one schema that the normalisation passes and the type lowering share: the type name a
// reference stands for, closed sets of string values, and whether a schema admits null.
#include "ir/schema_facts.h"

#include "naming/words.h"

namespace tolvane::ir {

namespace {

// Answers questions about a schema by reading it, without changing it. One part turns a reference
// into a type name by walking the segments after this prefix; another extracts closed string sets;
// the rest decide on null. The null checks build on each other: schema_is_nullable asks
// schema_declares_null about the schema itself and any_schema_declares_null about its allOf
// members. No state is kept between calls.
constexpr std::string_view kComponentSchemas = "#/components/schemas/";

// Empty pieces are kept, so "a//b" gives "a", "" and "b", and empty text gives one empty segment.
// The result therefore has at least one element, which schema_ref_type_name needs when it reads
// segments[0].
std::vector<std::string_view> split_segments(std::string_view text) {
  std::vector<std::string_view> segments;
  while (true) {
    const std::size_t slash = text.find('/');
    segments.push_back(text.substr(0, slash));
    if (slash == std::string_view::npos) return segments;
    text.remove_prefix(slash + 1);
  }
}

bool is_single_type(const openapi::Schema& schema, std::string_view word) {
  return schema.ty && schema.ty->index() == openapi::kTypeFieldSingle && std::get<0>(*schema.ty) == word;
}

bool is_free_form(const openapi::Schema& schema) {
  if (!schema.properties.values.empty()) return false;
  if (schema.ty) {
    const std::optional<std::string_view> first = first_non_null_type(schema);
    if (!first || *first != "object") return false;
  }
  // Free form has to be stated: a schema without additionalProperties does not count, even when
  // its type is "object".
  if (!schema.additional_properties) return false;
  const openapi::AdditionalProperties& additional = *schema.additional_properties;
  return additional.index() == openapi::kAdditionalPropertiesSchema || std::get<0>(additional);
}

}  // namespace

// The returned view points into the schema's own strings, so it must not outlive the schema.
std::optional<std::string_view> first_non_null_type(const openapi::Schema& schema) {
  if (!schema.ty) return std::nullopt;
  if (schema.ty->index() == openapi::kTypeFieldSingle) return std::string_view(std::get<0>(*schema.ty));
  for (const std::string& entry : std::get<1>(*schema.ty)) {
    if (entry != "null") return std::string_view(entry);
  }
  return std::nullopt;
}

bool is_null_typed(const openapi::Schema& schema) { return is_single_type(schema, "null"); }

std::string schema_ref_type_name(std::string_view reference) {
  if (!reference.starts_with(kComponentSchemas)) {
    const std::size_t slash = reference.rfind('/');
    return naming::pascal_case(slash == std::string_view::npos ? reference : reference.substr(slash + 1));
  }
  const std::vector<std::string_view> segments = split_segments(reference.substr(kComponentSchemas.size()));
  std::string name = naming::pascal_case(segments[0]);
  // The loop advances by a varying step, because some keywords consume the segment after them. For
  // "Order/properties/lines/items" the name grows from "Order" to "OrderLines" to
  // "OrderLinesItem".
  for (std::size_t i = 1; i < segments.size();) {
    const std::string_view segment = segments[i];
    if (segment == "items") {
      name += "Item";
      i += 1;
    } else if (segment == "allOf" || segment == "oneOf" || segment == "anyOf") {
      // Skips the keyword and the member index after it, so "Pet/allOf/1/properties/tag" gives
      // "PetTag".
      i += 2;
    } else if (segment == "properties" && i + 1 < segments.size()) {
      name += naming::pascal_case(segments[i + 1]);
      i += 2;
    } else {
      i += 1;
    }
  }
  return name;
}

std::optional<std::vector<std::string>> string_enum_values(const openapi::Schema& schema) {
  std::vector<json::Value> single;
  const std::vector<json::Value>* candidates = nullptr;
  if (schema.enum_values) {
    candidates = &*schema.enum_values;
  } else if (schema.const_value) {
    single.push_back(*schema.const_value);
    candidates = &single;
  } else {
    return std::nullopt;
  }
  // An enum that is present but empty has already won over const, so the result is none even when
  // const holds a string.
  if (candidates->empty()) return std::nullopt;
  std::vector<std::string> values;
  if (schema.ty) {
    const std::optional<std::string_view> first = first_non_null_type(schema);
    if (!first || *first != "string") return std::nullopt;
    // With a declared string type, null entries are dropped: "a" and null give just "a". Without a
    // type, the loop further down rejects the whole set on the first entry that is not text, null
    // included.
    for (const json::Value& candidate : *candidates) {
      if (candidate.is_text()) {
        values.push_back(candidate.as_text());
      } else if (!candidate.is_null()) {
        return std::nullopt;
      }
    }
    if (values.empty()) return std::nullopt;
    return values;
  }
  for (const json::Value& candidate : *candidates) {
    if (!candidate.is_text()) return std::nullopt;
    values.push_back(candidate.as_text());
  }
  return values;
}

bool schema_declares_null(const openapi::Schema& schema) {
  if (schema.nullable.value_or(false)) return true;
  if (schema.ty && schema.ty->index() == openapi::kTypeFieldMultiple) {
    for (const std::string& entry : std::get<1>(*schema.ty)) {
      if (entry == "null") return true;
    }
  }
  // This has to follow the checks of the schema's own nullable flag and type list, which count for
  // a map too; only the null of a composition member is disregarded for one.
  if (is_free_form(schema)) return false;
  // When oneOf is present it is the only list searched, so a null member in anyOf beside it has no
  // effect.
  const std::optional<std::vector<openapi::Schema>>& members = schema.one_of ? schema.one_of : schema.any_of;
  if (!members) return false;
  for (const openapi::Schema& member : *members) {
    if (is_null_typed(member)) return true;
  }
  return false;
}

bool any_schema_declares_null(std::span<const openapi::Schema> schemas) {
  for (const openapi::Schema& schema : schemas) {
    if (schema.reference || !schema.properties.values.empty() || schema.all_of || schema.one_of || schema.any_of)
      continue;
    if (schema_declares_null(schema)) return true;
  }
  return false;
}

bool schema_is_nullable(const openapi::Schema& schema) {
  // Beside a reference, the schema's own null declarations count only when reference_nullable is
  // set.
  if ((!schema.reference || schema.reference_nullable) && schema_declares_null(schema)) return true;
  // Needed separately, since schema_declares_null looks for "null" in type lists and not in a
  // single type word.
  if (is_null_typed(schema)) return true;
  return schema.all_of && any_schema_declares_null(*schema.all_of);
}

}  // namespace tolvane::ir
