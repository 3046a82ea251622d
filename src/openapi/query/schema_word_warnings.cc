// Schema words that read as nothing, said where they are with the word that works.
#include "openapi/query/schema_word_warnings.h"

#include <string>
#include <string_view>
#include <vector>

#include "openapi/query/unread_extension_warnings.h"

namespace tolvane::openapi {

namespace {

const std::vector<std::string_view> kTypes = {"string", "integer", "number", "boolean", "object", "array", "null"};

bool is_type_word(std::string_view word) {
  for (std::string_view type : kTypes) {
    if (word == type) return true;
  }
  return false;
}

void check_type_word(const json::Value& word, const std::string& place, base::Warnings& warnings) {
  if (!word.is_text() || is_type_word(word.as_text())) return;
  const std::string& text = word.as_text();
  // Swagger 2's `file` is a binary string in OpenAPI 3, which the SDK sends as a file.
  const std::string fix = text == "file" ? "`type: string, format: binary`"
                                         : "`type: " + std::string(*nearest_name(text, kTypes)) + "`";
  warnings.push_back({place,
                      "`type: " + text + "` is not a JSON Schema type, so the schema is read as typing.Any; write " + fix,
                      base::WarningKind::SchemaWordNotRead});
}

// The type a format belongs to: the number formats to their numbers, every other one to strings.
std::string_view type_of_format(std::string_view format) {
  if (format == "int32" || format == "int64") return "integer";
  if (format == "float" || format == "double") return "number";
  return "string";
}

// Whether anything beside `format` gives the schema its type.
bool typed_otherwise(const json::Object& schema) {
  for (std::string_view key : {"type", "$ref", "allOf", "oneOf", "anyOf", "enum", "const", "properties", "items"}) {
    if (schema.get(key) != nullptr) return true;
  }
  return false;
}

// A parameter's own schema (`.../parameters/0/schema`, `components/parameters/Id/schema`): the SDK takes a value of
// an untyped one as its text.
bool is_parameter_schema(std::string_view place) {
  if (!place.ends_with("/schema")) return false;
  place.remove_suffix(7);
  const std::size_t slash = place.rfind('/');
  return slash != std::string_view::npos && place.substr(0, slash).ends_with("parameters");
}

// The property name of a place under `properties`, empty elsewhere.
std::string property_name(const std::string& place) {
  const std::size_t slash = place.rfind('/');
  if (slash == std::string::npos) return {};
  const std::string_view parent = std::string_view(place).substr(0, slash);
  if (!parent.ends_with("/properties")) return {};
  return place.substr(slash + 1);
}

}  // namespace

void append_schema_word_warnings(const json::Object& schema, const std::string& place, base::Warnings& warnings) {
  if (const json::Value* type = schema.get("type")) {
    if (type->is_array()) {
      for (const json::Value& word : type->as_array()) check_type_word(word, place, warnings);
    } else {
      check_type_word(*type, place, warnings);
    }
  }
  const json::Value* format = schema.get("format");
  if (format != nullptr && format->is_text() && !typed_otherwise(schema)) {
    const std::string_view read_as = is_parameter_schema(place) ? "a text (str)" : "typing.Any";
    warnings.push_back({place,
                        "`format: " + format->as_text() + "` without a `type` is read as " + std::string(read_as) +
                            "; write `type: " +
                            std::string(type_of_format(format->as_text())) + "` beside it",
                        base::WarningKind::SchemaWordNotRead});
  }
  const json::Value* required = schema.get("required");
  const std::string property = property_name(place);
  if (required != nullptr && required->is_bool() && !property.empty()) {
    warnings.push_back({place,
                        std::string("`required: ") + (required->as_bool() ? "true" : "false") +
                            "` on a property is not read; a property is required by its object's list, as "
                            "`required: [" + property + "]`",
                        base::WarningKind::SchemaWordNotRead});
  }
}

}  // namespace tolvane::openapi
