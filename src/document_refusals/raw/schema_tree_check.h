// The per-schema refusals of the raw document: a union reaching a growing reference cycle, an allOf extending
// a base that is no object, defaults that do not fit their schema, a string enum without a value, and an inline
// enum or const property default whose type name belongs to a model.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "document_refusals/raw/schema_check_context.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// Walks the schema and everything below it (local references once per visited set, which holds views of the
// document's texts); the first refusal, or an error of the enum-default probe, ends the walk.
[[nodiscard]] Refused check_schema_tree(const json::Value& node, SchemaCheckContext& context,
                                        PlaceTrail::Place location, SchemaCheckMode mode,
                                        std::unordered_set<std::string_view>& visited);

// Refuses an inline enum or const property with a non-null default whose type name (the parent's name and the
// property's, formed as the naming says) the model type map flags as a model.
[[nodiscard]] Refused check_named_type_defaults(const json::Value& node, const std::string& parent_name,
                                                SchemaCheckContext& context, PlaceTrail::Place location,
                                                const TypeNameMap& model_types, TypeNaming naming);

}  // namespace tolvane::document_refusals
