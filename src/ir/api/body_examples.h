// Example values of request bodies: the examples a media type gives, and how they reach the body, as one
// literal of a single value or as per-property texts of an inline or form body. Also the body builders that
// end by applying examples.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/api/request_body_shapes.h"
#include "ir/api/parameter_examples.h"
#include "ir/types/type_definition.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// The media type's example, else the first named example that resolves.
const json::Value* media_type_example(const openapi::OpenApi& document, const openapi::MediaTypeDecl& entry);

// Each property whose wire name is a key of the object gets that member's compact JSON text; nothing for a
// value that is not an object. `from_media` tells the media type's example from a schema's.
void apply_example_to_properties(std::vector<BodyProperty>& properties, const json::Value* value, bool from_media);

// The example, else the text "string".
ExampleLiteral default_string_literal(const std::optional<ExampleLiteral>& example);

// One scalar value of the schema's primitive kind.
SingleBody scalar_body(std::optional<std::string> content_type, std::string_view media, const openapi::Schema& schema,
                       bool required, std::pair<PrimitiveKind, bool> kind, const openapi::OpenApi& document,
                       const openapi::MediaTypeDecl& entry, const PythonLiteralWriter& literal);

// An inline object body with the properties of its referenced allOf bases, bases first.
InlineBody inline_body_with_bases(const openapi::Schema& schema, const std::vector<TypeDefinition>& finished,
                                  const openapi::OpenApi& document, const openapi::MediaTypeDecl& entry,
                                  std::vector<BodyProperty> properties);

// The flattened properties of a referenced component.
InlineBody inline_body_from_component(const openapi::Schema& component, const openapi::OpenApi& document,
                                      const openapi::MediaTypeDecl& entry, std::vector<BodyProperty> properties);

// The properties of a merged allOf; keys that several members declare are prefixed with the request name.
InlineBody merge_all_of_body(const std::set<std::string>& collisions, std::string_view request_name,
                             const openapi::OpenApi& document, const openapi::MediaTypeDecl& entry,
                             std::vector<BodyProperty> properties);

}  // namespace tolvane::ir
