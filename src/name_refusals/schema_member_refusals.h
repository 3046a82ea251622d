// The schema member refusals: a property redeclared below a nullable parent, a discriminant property that is
// no plain identifier, and a string enum value that no usable member name can be formed for.
#pragma once

#include <initializer_list>
#include <string_view>

#include "base/departure_options.h"
#include "document_refusals/shared/refusal_messages.h"
#include "ir/types/lowering_state.h"
#include "openapi/model/schema.h"

namespace tolvane::name_refusals {

// object-property-name-collision, discriminant-value-unsuitable, enum-value-unnameable or
// enum-name-unsuitable for every finding in the schema and, depth first, its subschemas, added to `found`;
// `location`, its pieces joined, names the schema in messages (joined only for a refusal: nearly every schema
// passes). With `check_enums` cleared the schema's own enum values are not examined (those of its subschemas are).
// Only --vorn-strict refuses a discriminant that is no plain identifier. Without `enum_members_named` (the SDK
// writes each enum as an open Literal of its values) an enum value that gives no member name is refused only by
// Vorn.
void check_schema_member_refusals(const openapi::Schema& schema, std::initializer_list<std::string_view> location,
                                  const ir::ComponentSchemas& components, bool check_enums,
                                  const base::DepartureOptions& departures, bool enum_members_named,
                                  document_refusals::EveryPlace& found);

}  // namespace tolvane::name_refusals
