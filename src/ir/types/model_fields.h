// The fields of a model: one per property, with wire and Python names, type, description, example and flags.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/types/enum_definition.h"
#include "ir/types/lowering_state.h"
#include "ir/types/model.h"
#include "json/value.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// Appends one field per kept property of the schema, in property order; a property whose name a field of
// the list already has, or that the state omits for the parent type, is skipped.
void build_model_fields(LoweringState& state, std::string_view parent_type_name, const openapi::Schema& schema,
                        const std::vector<std::string>& required_names, std::vector<ModelField>& fields);

// The schema's example as a Python literal (else its items' example, in a list).
std::optional<ExampleLiteral> example_literal(const openapi::Schema& schema);
// As example_literal, but none for a free-form map without an `example`.
std::optional<ExampleLiteral> example_literal_unless_map(const openapi::Schema& schema);
// A closed object without properties (or the sole such member of its composition) whose pattern properties
// admit no strings.
bool is_closed_empty_object(const openapi::Schema& schema);
bool admits_string_values(const json::Value& value);
// The description a property's field carries from the property itself.
std::optional<std::string> field_description_source(const openapi::Schema& property, bool optional);
// An allOf of a reference to a string enum and a member that narrows it by a pattern: the enum and the
// member.
std::optional<std::pair<const openapi::Schema*, const openapi::Schema*>> all_of_string_enum_ref(
    const openapi::Schema& schema, const ComponentSchemas& component_schemas);
// The Enum of an allOf that narrows a referenced string enum, under the name, with the member that examples
// use when the first value does not fit the narrowing; none for another shape.
std::optional<Enum> lower_narrowed_enum(std::string_view name, const openapi::Schema& schema,
                                        const ComponentSchemas& component_schemas,
                                        const base::DepartureOptions& departures, MergeMemo* memo);
// The description of the one referenced member's schema of an allOf whose other members say nothing.
std::optional<std::string> all_of_ref_target_description(const openapi::Schema& schema,
                                                         const ComponentSchemas& component_schemas);

}  // namespace tolvane::ir
