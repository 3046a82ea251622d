// The fields of operation-level inline object models, and the allOf helpers that find their bases.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/types/lowering_state.h"
#include "ir/types/model.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// Appends one field per property of the schema, in property order, and to the context the definitions the
// fields need. With `starts`, the count of the context's definitions before each field is lowered is appended.
void lower_inline_object_fields(OperationLoweringContext& context, std::string_view type_name,
                                const openapi::Schema& schema, const std::vector<std::string>& required_names,
                                std::vector<ModelField>& fields, std::vector<std::size_t>* starts = nullptr);
// The type names of the referenced allOf members, in order.
std::vector<std::string> all_of_ref_type_names(const openapi::Schema& schema);
// The referenced allOf members whose components are no union schemas: (type name, component).
std::vector<std::pair<std::string, const openapi::Schema*>> all_of_plain_ref_components(
    std::span<const openapi::Schema> members, const ComponentSchemas& component_schemas);

}  // namespace tolvane::ir
