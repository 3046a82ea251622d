// The compiled-in YAML text of the departure catalog.
#pragma once

#include <string_view>

namespace tolvane::departures {

std::string_view departure_catalog_text();

}  // namespace tolvane::departures
