// How tolvane's raw clients build their requests, read from its tree for the request-body example rules.
#pragma once

#include <vector>

#include "departures/departure_facts.h"
#include "departures/tree_reader.h"

namespace tolvane::departures {

// Computed from tolvane's Python files; cannot fail.
RequestExampleFacts compute_request_example_facts(const std::vector<TreeFile>& files);

// The comparison's cell, computed on first use.
const RequestExampleFacts& request_example_facts(const DepartureFacts& facts);

}  // namespace tolvane::departures
