// The type-not-defined refusal: schemas that would need a named type which the generator cannot make, in
// operations whose first tag is "api", and request-body schemas used as members of discriminated unions.
#pragma once

#include <optional>
#include <string>

#include "base/departure_options.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// The evidence of the first such place, or none; the operations tagged "api" are searched in vorn-strict mode only.
std::optional<std::string> find_untyped_schema(const json::Value& document, const base::DepartureOptions& departures);

// Whether the schema is, or reaches through array items, map values, allOf members or a single non-null union
// member, a reference, an enum, a const, an object with properties, or a union of two or more non-null members.
bool needs_named_type(const json::Value& schema);

}  // namespace tolvane::document_refusals
