// Questions the example functions ask about a type, and how well a JSON value matches, fits or can be reshaped
// to a type.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emit/examples/example_value.h"
#include "json/value.h"

namespace tolvane::emit::examples {

// Through aliases and Optional: a primitive other than DateTime, Date and Any.
bool is_plain_scalar_type(const ExampleContext& ctx, const ir::TypeRef& type);
// Through aliases and Optional: a name whose definition is a model.
bool is_model_type(const ExampleContext& ctx, const ir::TypeRef& type);
// Through aliases and Optional: a dict whose value type is Any or Optional of Any.
bool is_free_form_dict_type(const ExampleContext& ctx, const ir::TypeRef& type);
bool is_any_type(const ExampleContext& ctx, const ir::TypeRef& type);
bool is_str_type(const ExampleContext& ctx, const ir::TypeRef& type);
bool is_date_type(const ExampleContext& ctx, const ir::TypeRef& type);
// Through aliases only: a list, set or dict.
bool is_collection_type(const ExampleContext& ctx, const ir::TypeRef& type);

// "YYYY-MM-DD", optionally followed by a separator and "HH:MM".
bool looks_like_date(std::string_view text);

using VisitedNames = std::vector<std::string>;

// How well the value matches the type: higher is better.
int match_score(const ExampleContext& ctx, const ir::TypeRef& type, const json::Value& value, VisitedNames& visited);

bool value_fits_type(const ExampleContext& ctx, const ir::TypeRef& type, const json::Value& value,
                     VisitedNames& visited);

// The value reshaped to the type (unknown members dropped, required strings filled, a lone object put in a list of
// models); none when it cannot be.
std::optional<json::Value> coerce_to_type(const ExampleContext& ctx, const ir::TypeRef& type, const json::Value& value,
                                          VisitedNames& visited);

}  // namespace tolvane::emit::examples
