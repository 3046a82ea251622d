// The type name a schema reference stands for, and the places inside a component that have no name of their own.
#pragma once

#include <string>
#include <string_view>

namespace tolvane::openapi {

// The type name a reference stands for. Under "#/components/schemas/": pascal_case of the component name,
// then per following segment "Item" for "items", pascal_case of the property name for "properties" and the
// name after it, nothing for "allOf"/"oneOf"/"anyOf" and their index, nothing for any other segment. Any
// other reference: pascal_case of the text after its last "/". Nothing is decoded.
std::string schema_ref_type_name(std::string_view reference);

// The type name that a component schema's key gives: that of a reference to it, the key written as a pointer token
// (`a/b` as `a~1b`), so that keys with "/" or "~" give the name their references give.
std::string component_key_type_name(std::string_view key);

// A reference into a component schema at a place that has no type name of its own (a composition member,
// `additionalProperties`, a bare "properties").
bool is_anonymous_component_path(std::string_view reference);

// Holds "/oneOf/", "/anyOf/" or "/allOf/".
bool ref_has_composition_step(std::string_view reference);

}  // namespace tolvane::openapi
