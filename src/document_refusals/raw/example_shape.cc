// Example values judged against raw schemas.
#include "document_refusals/raw/example_shape.h"

#include <algorithm>
#include <cmath>

#include "document_refusals/raw/raw_schema_walkers.h"
#include "document_refusals/raw/raw_values.h"

namespace tolvane::document_refusals {

namespace {

// Judges an example value against a raw schema in two separate recursive walks.
// check_example_shape is led by the schema: it picks a rule from the schema's type and returns the
// first disagreement as a finding with its refusal id. find_example_type_mismatch is led by the
// value: it descends through arrays and objects and applies violates_type_format to the scalars it
// reaches. Both resolve a local reference at each level, pass the depth down by one more, and
// treat a null value or an unresolved reference as nothing to report.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_fractional(const json::Value& value) {
  if (!value.is_float()) return false;
  const double number = value.as_float();
  return number - std::trunc(number) != 0 || !std::isfinite(number);
}

}  // namespace

bool is_date_shaped(std::string_view text) {
  // The length test has to come first, because the loop indexes ten bytes. Digits are not checked
  // against a calendar: "2024-13-99" passes, while "2024-1-05" fails with nine bytes.
  if (text.size() != 10) return false;
  for (std::size_t i = 0; i < 10; ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? text[i] != '-' : !is_digit(text[i])) return false;
  }
  return true;
}

bool violates_type_format(const json::Value& schema, const json::Value& value) {
  if (!schema.is_object()) return false;
  // A text under an integer schema gives false here, since it is no float; such a wrong kind is
  // reported by check_example_shape alone.
  if (has_type(schema, "integer")) return is_fractional(value);
  if (has_type(schema, "string") && text_member_is(schema, "format", "date") && value.is_text()) {
    return !is_date_shaped(value.as_text());
  }
  return false;
}

std::optional<ExampleFinding> check_example_shape(const json::Value& document, const json::Value& schema,
                                                const json::Value& value, int depth) {
  // Depth 40 is still judged and 41 is not. A null is accepted before the schema is even resolved,
  // whatever its type.
  if (depth > 40 || value.is_null()) return std::nullopt;
  const json::Value* resolved = resolve_local_ref(document, schema);
  if (resolved == nullptr) return std::nullopt;
  const json::Value& s = *resolved;
  // The members of a combined schema may allow or forbid what this level does not show, so a
  // verdict from this level alone could be wrong. The test runs again at each depth: a property
  // with allOf is skipped while its siblings are still judged.
  if (has_member(s, "allOf") || has_member(s, "oneOf") || has_member(s, "anyOf") || has_member(s, "not")) {
    return std::nullopt;
  }
  const ExampleFinding mismatch{DocumentRefusal::kExampleTypeMismatch, compact_json(value)};
  if (has_type(s, "string")) {
    if (const json::Array* values = array_member(s, "enum")) {
      // A value that is no text passes when the schema has an enum, though the same value is a
      // mismatch for a string schema without one.
      if (!value.is_text()) return std::nullopt;
      const bool listed = std::any_of(values->begin(), values->end(), [&](const json::Value& item) {
        return item.is_text() && item.as_text() == value.as_text();
      });
      if (listed) return std::nullopt;
      return ExampleFinding{DocumentRefusal::kExampleNotEnumValue, compact_json(value)};
    }
    if (!value.is_text()) return mismatch;
    if (text_member_is(s, "format", "date") && !is_date_shaped(value.as_text())) return mismatch;
    return std::nullopt;
  }
  if (has_type(s, "integer")) {
    if (!value.is_number() || is_fractional(value)) return mismatch;
    return std::nullopt;
  }
  if (has_type(s, "array")) {
    const json::Value* items = member(s, "items");
    // A value that is no array is let pass here, unlike the string, integer and object cases,
    // which report a wrong kind.
    if (items == nullptr || !items->is_object() || !value.is_array()) return std::nullopt;
    for (const json::Value& element : value.as_array()) {
      if (auto found = check_example_shape(document, *items, element, depth + 1)) return found;
    }
    return std::nullopt;
  }
  const json::Object* properties = object_member(s, "properties");
  const json::Value* type = member(s, "type");
  const bool object_typed = type != nullptr && type->is_text() && type->as_text() == "object";
  // With properties, the type may be absent or "object"; without them it must be "object". A type
  // written as a list, such as ["object", "null"], is left unjudged.
  if (properties != nullptr ? !(type == nullptr || object_typed) : !object_typed) return std::nullopt;
  if (!value.is_object()) return mismatch;
  // Required names are checked before any member, so a missing property is reported ahead of a
  // member with a wrong value.
  for (const std::string_view name : required_names(s)) {
    if (!has_member(value, name)) {
      return ExampleFinding{DocumentRefusal::kExampleMissingRequiredProperty, std::string(name)};
    }
  }
  const json::Value* additional = member(s, "additionalProperties");
  // An absent additionalProperties counts as closed, just like false; true or a schema leaves the
  // object open. With the one property `a`, the value {"a": 1, "b": 2} is then reported for `b`.
  const bool closed = additional == nullptr || (additional->is_bool() && !additional->as_bool());
  for (const auto& [key, element] : value.as_object()) {
    if (properties != nullptr) {
      auto it = properties->find(key);
      if (it != properties->end()) {
        if (auto found = check_example_shape(document, it->second, element, depth + 1)) return found;
        continue;
      }
    }
    if (closed) return ExampleFinding{DocumentRefusal::kExampleUnexpectedProperty, key};
  }
  return std::nullopt;
}

std::optional<std::string> find_example_type_mismatch(const json::Value& document, const json::Value& schema,
                                                      const json::Value& value, int depth) {
  if (depth > 40) return std::nullopt;
  const json::Value* resolved = resolve_local_ref(document, schema);
  if (resolved == nullptr || value.is_null()) return std::nullopt;
  const json::Value& s = *resolved;
  if (value.is_array()) {
    const json::Value* items = member(s, "items");
    if (items == nullptr || !items->is_object()) return std::nullopt;
    for (const json::Value& element : value.as_array()) {
      if (auto found = find_example_type_mismatch(document, *items, element, depth + 1)) return found;
    }
    return std::nullopt;
  }
  if (value.is_object()) {
    if (!s.is_object()) return std::nullopt;
    for (const auto& [key, element] : value.as_object()) {
      const json::Value* property_schema = nullptr;
      if (const json::Object* properties = object_member(s, "properties")) {
        auto it = properties->find(key);
        if (it != properties->end()) property_schema = &it->second;
      }
      // The schema's own property wins. Otherwise the first allOf member that lists the key
      // supplies the schema; a base's own allOf is not searched.
      if (property_schema == nullptr) {
        if (const json::Array* all_of = array_member(s, "allOf")) {
          for (const json::Value& item : *all_of) {
            const json::Value* base = resolve_local_ref(document, item);
            const json::Object* properties = base == nullptr ? nullptr : object_member(*base, "properties");
            if (properties == nullptr) continue;
            auto it = properties->find(key);
            if (it != properties->end()) {
              property_schema = &it->second;
              break;
            }
          }
        }
      }
      // An unknown key is passed over, since this walk reports scalars and leaves unexpected
      // properties to check_example_shape.
      if (property_schema == nullptr) continue;
      if (auto found = find_example_type_mismatch(document, *property_schema, element, depth + 1)) return found;
    }
    return std::nullopt;
  }
  if (violates_type_format(s, value)) return "example " + compact_json(value);
  return std::nullopt;
}

}  // namespace tolvane::document_refusals
