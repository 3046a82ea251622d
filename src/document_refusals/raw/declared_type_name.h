// The type name a raw schema declares for itself, as the loader applies it.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace tolvane::document_refusals {

// The first of x-tolvane-type-name and x-vorn-type-name (given as the members, either null) that is a text
// not blank.
std::optional<std::string> declared_type_name(const json::Value* tolvane_member, const json::Value* vorn_member);
std::optional<std::string> declared_type_name(const json::Value& schema);

// The component key that a declared name gives its schema: every "/" and "~" becomes a space.
std::string declared_component_key(std::string_view declared);

// The type name that the schema's declared name gives it, if it declares one.
std::optional<std::string> declared_type_name_given(const json::Value& schema);

// The type name of a component schema as the SDK names it: from its declared name when it has one, else from
// its key.
std::string component_type_name(std::string_view key, const json::Value& schema);

// A component schema that its declared name renames: its key as written, the extension that names it
// ("x-tolvane-type-name" or "x-vorn-type-name") and the name as written.
struct RenamedComponent {
  std::string key;
  std::string extension;
  std::string declared;
};

// By the component key that the declared name gives (declared_component_key), the first component schema of
// the raw document renamed to it: a message about the renamed schema names it as the user wrote it.
using RenamedComponents = std::map<std::string, RenamedComponent, std::less<>>;
RenamedComponents renamed_components(const json::Value& document);

}  // namespace tolvane::document_refusals
