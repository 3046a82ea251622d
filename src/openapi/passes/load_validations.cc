// Two checks on the normalised operations that end the load when the document would give broken Python.
#include "openapi/passes/load_validations.h"

#include <string>

#include "naming/ascii.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::openapi {

namespace {

// Puts the operation in front of the message, so that method "get" on path "/items" gives "get
// /items: " and then the message.
base::Error invalid(const std::filesystem::path& spec, std::string_view method, std::string_view path,
                    std::string message) {
  std::string text(method);
  text.append(" ").append(path).append(": ").append(message);
  return base::errors::InvalidSpec{spec, std::move(text)};
}

// Looks only at the parameter's own schema and does not follow a reference. A schema without a
// type yields an empty optional, which never equals "object", so it passes even with properties.
bool is_object_header_with_properties(const Parameter& parameter) {
  if (parameter.location != ParameterLocation::Header || !parameter.schema) return false;
  return first_non_null_type(*parameter.schema) == "object" && parameter.schema->properties.declared;
}

// One ASCII letter or digit anywhere settles it: "取得" gives true, "取得2" false. An empty id or "--"
// also gives false, since neither holds a non-ASCII byte.
bool lacks_ascii_identifier_characters(std::string_view id) {
  bool non_ascii = false;
  for (const char c : id) {
    if (naming::is_letter_or_digit(c)) return false;
    // Where char is signed, bytes from 0x80 up are negative and would fail this comparison without
    // the cast.
    if (static_cast<unsigned char>(c) >= 0x80) non_ascii = true;
  }
  return non_ascii;
}

}  // namespace

// Stops at the first match. Path-level parameters are looked at once per operation, so a bad one
// is reported under the path's first operation, and a path without operations reports nothing.
base::Status check_header_parameter_schemas(const PathItems& paths, const std::filesystem::path& spec) {
  for (const auto& [path, item] : paths) {
    for (const auto& [method, operation] : path_item_operations(item)) {
      for (const std::vector<Parameter>* list : {&item.parameters, &operation->parameters}) {
        for (const Parameter& parameter : *list) {
          if (!is_object_header_with_properties(parameter)) continue;
          return invalid(spec, method, path,
                         "header parameter `" + parameter.name +
                             "` has an unsupported object schema in Vorn's Python generator");
        }
      }
    }
  }
  return {};
}

base::Status check_operation_ids(const PathItems& paths, const std::filesystem::path& spec) {
  for (const auto& [path, item] : paths) {
    for (const auto& [method, operation] : path_item_operations(item)) {
      // An operation without an id is skipped before the id is dereferenced.
      if (!operation->operation_id || !lacks_ascii_identifier_characters(*operation->operation_id)) continue;
      return invalid(spec, method, path,
                     "operationId `" + *operation->operation_id +
                         "` has no ASCII identifier characters; Vorn's Python generator emits invalid source");
    }
  }
  return {};
}

}  // namespace tolvane::openapi
