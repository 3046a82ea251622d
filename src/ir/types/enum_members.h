// String enums as Enum definitions: the names the document gives to values, the member of each value, and
// the Enum of a whole value list.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/departure_options.h"
#include "ir/types/type_definition.h"
#include "ir/types/lowering_state.h"
#include "json/ordered_map.h"
#include "json/value.h"
#include "naming/enum_names.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// Enum value text to member name, unique by value, in insertion order.
using VarnameMap = json::OrderedMap<std::string, std::string>;

// `x-enum-varnames` paired by position with the string enum values, less the prefix all varnames share,
// then the names of `x-tolvane-enum` (else `x-vorn-enum`), which replace a varname of the same value.
VarnameMap enum_varname_map(const openapi::Schema& schema);

// The state of one enum's member derivation; a fresh one per enum.
struct EnumNamingState {
  explicit EnumNamingState(const openapi::Schema& enum_schema)
      : varnames(enum_varname_map(enum_schema)), schema(&enum_schema) {}

  std::set<std::string> seen_values;
  std::set<std::string> seen_keys;
  VarnameMap varnames;
  std::map<std::string, std::string> python_names;  // member name to the Python name given to it
  naming::RepeatCounts name_counts;
  const openapi::Schema* schema;
};

// The text under which a value is deduplicated.
std::string member_key(std::string_view value);

// The member of the next value, or none when the value is dropped as a repeat.
std::optional<EnumMember> derive_enum_member(EnumNamingState& state, const std::string& value);

// The string values among the given values, in order.
std::vector<std::string> enum_strings(const openapi::Box<std::vector<json::Value>>& values);

// The Enum of the values; the schema supplies the naming extensions. The caller appends it. `memo`, where given,
// keeps the members of a list that its values alone name.
Enum enum_members(const openapi::Schema& schema, std::string_view type_name, const std::vector<std::string>& values,
                  std::optional<std::string> docstring, const base::DepartureOptions& departures, MergeMemo* memo);

// The name of an inline type: the type-name override unless it names a known component schema, else the
// derived name.
std::string inline_type_name(const ComponentSchemas* component_schemas, std::string_view derived_name,
                             const openapi::Schema& schema);

// For an array whose items are an inline string enum: appends the items' Enum ("{}Item" of the name unless
// overridden) to the context and gives List of it; none for any other schema.
std::optional<TypeRef> lower_array_of_inline_enum(OperationLoweringContext& context, std::string_view name,
                                                  const openapi::Schema& schema);

}  // namespace tolvane::ir
