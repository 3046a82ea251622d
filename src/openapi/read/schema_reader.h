// Entry points of the schema readers: a schema from a YAML node, and a schema or one of its parts from
// buffered content (the copy through which untagged forms try their shapes).
#pragma once

#include <string>

#include "json/ordered_map.h"
#include "json/value.h"
#include "openapi/model/schema.h"
#include "openapi/read/buffered_node.h"
#include "openapi/read/read_error.h"
#include "yaml/node.h"

namespace tolvane::openapi {

// A schema where the document requires a schema object: a null node is the empty Schema (not malformed),
// a mapping is read by the schema keys, any other node fails with "expected mapping start".
ReadStatus read_schema(yaml::Node node, Schema& out);

// A schema record from buffered content: a mapping by keys (an unsigned integer key selects the field of
// that number), a sequence by position (at most 50 elements), any other node the type error expecting
// "struct Schema".
ReadStatus read_schema_from_content(const BufferedNode& node, Schema& out);
// A schema node of any shape: a mapping by keys, a text names a type, null, booleans, numbers and
// sequences degrade to the malformed schema.
ReadStatus read_maybe_schema_from_content(const BufferedNode& node, Schema& out);
// `$defs`: a text-keyed map of any-shape schema nodes, or an empty map on any failure. Never fails.
SchemaMap read_defs_from_content(const BufferedNode& node);
// `properties`: null is undeclared and empty; otherwise a text-keyed map of any-shape schema nodes ("a map" and
// "a string" type errors; the first failing entry ends the read), declared.
ReadStatus read_schema_properties_from_content(const BufferedNode& node, SchemaProperties& out);
// `type` (not null): Single or Multiple, else "data did not match any variant of untagged enum TypeField".
ReadStatus read_type_field_from_content(const BufferedNode& node, TypeField& out);
// `additionalProperties` (not null): Bool or Schema, else the AdditionalProperties message.
ReadStatus read_additional_properties_from_content(const BufferedNode& node, AdditionalProperties& out);
// `discriminator` (not null): a mapping by keys, a sequence by position, else "struct Discriminator".
ReadStatus read_discriminator_from_content(const BufferedNode& node, Discriminator& out);
// A discriminator's `mapping`: a mapping of texts to texts.
ReadStatus read_string_map_from_content(const BufferedNode& node, json::OrderedMap<std::string, std::string>& out);
// `x-tolvane-enum` / `x-vorn-enum` (not null): enum value text to EnumValueName.
ReadStatus read_enum_value_names_from_content(const BufferedNode& node, EnumValueNames& out);

}  // namespace tolvane::openapi
