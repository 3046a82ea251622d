// The Python name of a model field, from its wire name or the name the document gives it.
#pragma once

#include <string_view>

#include "base/departure_options.h"
#include "ir/types/model.h"
#include "naming/identifiers.h"

namespace tolvane::ir {

// The pydantic member names a field is kept apart from under `departures`: the reference's seven, or every one.
naming::MemberNames field_member_names(const base::DepartureOptions& departures);

// Sets `python_name` (and `named_from_marks`) of a field whose `wire_name` is `key` and whose `name_override` is set:
// the override's or the key's field identifier, or, for a key of marks alone, the marks spelled out.
void name_field(ModelField& field, std::string_view key, const base::DepartureOptions& departures);

}  // namespace tolvane::ir
