// The fields of an object member of a union, made without creating definitions: a property that needs a
// definition of its own is referred to by the name it gets elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/departure_options.h"
#include "ir/types/model.h"
#include "openapi/model/schema_properties.h"

namespace tolvane::ir {

void push_property_fields(const openapi::SchemaMap& properties, std::string_view skip_name,
                          const std::vector<std::string>& required_names,
                          const std::optional<std::string_view>& parent_name, const base::DepartureOptions& departures,
                          std::vector<ModelField>& fields);

}  // namespace tolvane::ir
