// The table of event names and payload types of a server-sent-events endpoint whose events are a union of
// envelopes.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ir/api/stream_mode.h"
#include "json/ordered_map.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// Every member refers to a component with exactly the two properties "event" and "data".
bool all_event_envelopes(std::span<const openapi::Schema> members, const openapi::OpenApi& document);

// One row per mapping entry, in mapping order.
std::vector<EventVariant> event_variants_from_mapping(const json::OrderedMap<std::string, std::string>& mapping);

// One row per member whose component's "event" property has a string const (else first enum value).
std::vector<EventVariant> event_variants_from_members(std::span<const openapi::Schema> members,
                                                      const openapi::OpenApi& document);

}  // namespace tolvane::ir
