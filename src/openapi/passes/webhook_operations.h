// Operations of `paths` that the document marks as webhooks, removed.
#pragma once

#include "json/ordered_map.h"
#include "openapi/model/path_item.h"

namespace tolvane::openapi {

using PathItems = json::OrderedMap<std::string, PathItem>;

// An operation whose webhook extension (x-tolvane- when present, whatever it holds, else x-vorn-) is the
// JSON boolean true becomes absent. A path item left without operations stays.
void drop_webhook_operations(PathItems& paths);

}  // namespace tolvane::openapi
