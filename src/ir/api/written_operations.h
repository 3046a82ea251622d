// The operations of a document whose methods the SDK writes, each with the endpoint lowered from it.
#pragma once

#include <string>
#include <vector>

#include "ir/api/endpoint.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

struct WrittenOperation {
  std::string place;  // as warnings name it
  const openapi::Operation* operation;
  const Endpoint* endpoint;  // the first lowered from the operation
};

// The operations of `paths` in document order whose first endpoint is supported.
std::vector<WrittenOperation> written_operations(const openapi::OpenApi& document, const LoweredApi& api);

}  // namespace tolvane::ir
