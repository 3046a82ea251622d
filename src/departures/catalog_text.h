// The YAML text of the departure catalog (departure_catalog.yaml beside this header), compiled in by the build.
#pragma once

#include <string_view>

namespace tolvane::departures {

std::string_view departure_catalog_text();

}  // namespace tolvane::departures
