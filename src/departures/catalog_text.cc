// The compiled-in departure catalog, kept as a YAML file beside the templates.
#include "departures/catalog_text.h"

#include "emit/runtime_texts.h"

namespace tolvane::departures {

std::string_view departure_catalog_text() { return emit::template_text("departure_catalog.yaml"); }

}  // namespace tolvane::departures
