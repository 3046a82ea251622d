// The rule of every departure, one per row of the departure table, each defined in the file of this folder that
// holds its hooks; the rule table points at them.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "departures/departure_rules.h"

namespace tolvane::departures {

#define TOLVANE_DEPARTURE_NAME(name) extern const DepartureRule name##Rule;
#include "base/departure_names.def"

// A hook that another rule reuses: the window of the request calls whose styled values, and with `merged_fields`
// their query fields merged by the runtime (at least one call so), read as the reference writes them once restored
// (`declared_styles.cc`).
LocateResult locate_styled_calls(const FileView& view, bool merged_fields);
// A hook that another rule reuses: a client header's value written as its text (`header_values.cc`).
bool accept_client_header_value_text(const FileView& view, std::string_view reference_line,
                                     std::string_view tolvane_line);
// A hook that another rule reuses: the window of a client module, README.md or reference.md that differs only in the
// named methods whole, which stream in tolvane's tree, and the README's streaming section
// (`json_lines_media_streams.cc`).
LocateResult locate_streamed_methods(const FileView& view, const std::set<std::string>& methods);
// A hook that another rule reuses: the types that pointer copies are named after (`percent_encoded_pointer_copies.cc`).
LocateResult locate_pointer_copies(const FileView& view, const std::set<std::string>& names);
// A hook that another rule reuses: compact signature text with each required nullable argument's `=None` written
// as the reference's `=OMIT` (`required_nullable_arguments.cc`), for a window that holds both departures.
std::string required_nullable_defaults_as_reference(const DepartureFacts& facts, std::string compact);
// A hook that other rules reuse: the reference's Python files, by their path under its root
// (`unwritten_variant_property_types.cc`).
const std::set<std::string>& reference_python_files(const DepartureFacts& facts);

}  // namespace tolvane::departures
