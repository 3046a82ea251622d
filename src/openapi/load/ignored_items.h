// Removal of ignored items and the audience filter, applied to the loaded document.
#pragma once

#include <string>
#include <vector>

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// False until the two functions below are built. Until then they leave the document unchanged, which is
// exact only for a document without paths and schemas, so the generation stops before it relies on them.
inline constexpr bool kIgnoredItemsBuilt = false;

// Removes ignored parameters, then ignored operations, then path items left without operations, and ignored
// component schemas and schema properties. Cannot fail.
void prune_ignored(OpenApi& document);

// With a non-empty selection, keeps the operations whose audiences meet it (in strict mode operations
// without audiences go too), drops path items left empty and component schemas that no kept operation
// reaches. Cannot fail.
void filter_by_audience(OpenApi& document, const std::vector<std::string>& audiences, bool audience_strict);

}  // namespace tolvane::openapi
