// The document lowered as the reference lowers it, for the rules that read the lowered API.
#pragma once

#include <optional>

#include "departures/departure_facts.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::departures {

// Lowered once per comparison and shared by every rule that asks; null when there is no document or its names
// give no lowering options.
const ir::LoweredApi* lowered_document(const DepartureFacts& facts);

// A changed copy of the document lowered as lowered_document lowers the document; none when that gives none.
std::optional<ir::LoweredApi> lower_like_the_document(const DepartureFacts& facts, const openapi::OpenApi& copy);

}  // namespace tolvane::departures
