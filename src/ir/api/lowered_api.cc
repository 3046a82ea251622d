// The lowered API's special members, out of line where Endpoint is complete.
#include "ir/api/lowered_api.h"

#include "ir/api/endpoint.h"

namespace tolvane::ir {

LoweredApi::LoweredApi() = default;
LoweredApi::LoweredApi(const LoweredApi&) = default;
LoweredApi::LoweredApi(LoweredApi&&) noexcept = default;
LoweredApi& LoweredApi::operator=(const LoweredApi&) = default;
LoweredApi& LoweredApi::operator=(LoweredApi&&) noexcept = default;
LoweredApi::~LoweredApi() = default;

bool operator==(const LoweredApi&, const LoweredApi&) = default;

}  // namespace tolvane::ir
