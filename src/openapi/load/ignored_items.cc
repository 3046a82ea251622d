// Removal of ignored items and the audience filter, applied to the loaded document.
#include "openapi/load/ignored_items.h"

namespace tolvane::openapi {

// Not built yet: the path items and schemas of the model do not carry their ignore flags and audiences yet.
void prune_ignored(OpenApi&) {}

void filter_by_audience(OpenApi&, const std::vector<std::string>&, bool) {}

}  // namespace tolvane::openapi
