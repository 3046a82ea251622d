// The document lowered as the reference lowers it, for the rules that read the lowered API.
#pragma once

#include "departures/departure_facts.h"
#include "ir/api/lowered_api.h"

namespace tolvane::departures {

// Lowered once per comparison and shared by every rule that asks; null when there is no document or its names
// give no lowering options.
const ir::LoweredApi* lowered_document(const DepartureFacts& facts);

}  // namespace tolvane::departures
