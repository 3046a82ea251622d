// Pointers into component schemas: "#/components/schemas/{name}/..." split into decoded segments and walked
// step by step through the schema they name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/ordered_map.h"
#include "openapi/model/schema.h"

namespace tolvane::openapi {

using SchemaEntries = json::OrderedMap<std::string, Schema>;

// The segments after "#/components/schemas/" (an empty remainder gives one empty segment), each decoded "~1"
// to "/" then "~0" to "~"; none for a text that is not a component-schema pointer.
std::optional<std::vector<std::string>> component_pointer_segments(std::string_view reference);

// The schema that the steps from segment `from` on lead to inside `schema`, or null when a step fails. The
// steps: "items"; "properties" and a name; "additionalProperties"; "allOf", "oneOf" or "anyOf" and a decimal
// index; with `allow_definitions` also "$defs" or "definitions" and a name. Any other segment fails.
const Schema* walk_component_path(const Schema& schema, const std::vector<std::string>& segments, std::size_t from,
                                  bool allow_definitions);

// Whether the steps from segment 1 on, read as walk_component_path reads them, take a "definitions" step (a
// property named "definitions" is no such step).
bool takes_definitions_step(const std::vector<std::string>& segments);

// The schema a pointer designates inside a component schema (at least one step; items, property, additional
// properties and composition member steps only); null otherwise.
const Schema* resolve_component_subschema(const SchemaEntries& schemas, std::string_view reference);

// The schema a pointer designates inside a component schema, read as the type lowering reads it. Unlike
// resolve_component_subschema: the segments after the component name are not decoded, there is no
// additionalProperties step, an index may carry a leading "+", the component is found as find_component_schema
// finds it, and the component itself (no step) is an answer. Null when a step fails or the text is no
// component-schema pointer.
const Schema* resolve_undecoded_component_pointer(const SchemaEntries& schemas, std::string_view reference);

// The component schema that `name`, taken from a reference text, names: the entry with that key as written,
// or else the one whose key is the name decoded as a pointer token ("a~1b" names "a/b", "a~0b" names "a~b").
const Schema* find_component_schema(const SchemaEntries& schemas, std::string_view name);

// The component schema that a reference's last segment (the whole text when it has no "/") names, found as
// find_component_schema finds it; null without schemas.
const Schema* component_by_last_segment(const SchemaEntries* schemas, std::string_view reference);

// The component schema that the whole text after "#/components/schemas/" in the schema's reference names, found
// as find_component_schema finds it; null without a reference or for one outside the component schemas.
const Schema* referenced_component(const Schema& schema, const SchemaEntries& schemas);

// The keys of the entries, in map order.
std::vector<std::string> component_schema_names(const SchemaEntries& schemas);

}  // namespace tolvane::openapi
