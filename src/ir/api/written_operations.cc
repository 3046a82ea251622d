// The operations of a document whose methods the SDK writes, each with the endpoint lowered from it.
#include "ir/api/written_operations.h"

#include <string_view>
#include <unordered_map>

#include "openapi/query/operation_place.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

// Indexes the lowered endpoints by place, then walks the document's paths and looks up each
// operation's place. The results hold pointers into `api.endpoints`, so `api` must outlive them
// unchanged.
std::vector<WrittenOperation> written_operations(const openapi::OpenApi& document, const LoweredApi& api) {
  std::unordered_map<std::string_view, const Endpoint*> first_by_place;
  // `emplace` keeps the earlier entry on a repeated place, so the first endpoint alone decides
  // whether the operation counts as supported.
  for (const Endpoint& endpoint : api.endpoints) first_by_place.emplace(endpoint.place, &endpoint);
  std::vector<WrittenOperation> written;
  for (const auto& [path_key, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      std::string place = openapi::operation_place(path_key, method);
      const auto found = first_by_place.find(place);
      if (found == first_by_place.end() || !found->second->supported) continue;
      // The place is moved only after the lookup has used it.
      written.push_back({std::move(place), operation, found->second});
    }
  }
  return written;
}

}  // namespace tolvane::ir
