// Why a JSON request body that is a polymorphic base is not sent, and how to write it so that it is.
#pragma once

#include <optional>
#include <string>

#include "openapi/model/open_api.h"

namespace tolvane::ir {

// When the JSON body's schema (or the component it refers to) is an object with a discriminator whose mapping
// names other schemas, the reason its endpoint is left out, with the body written as a oneOf of those schemas
// beside the same discriminator, which is sent; nothing otherwise.
std::optional<std::string> polymorphic_body_reason(const openapi::OpenApi& document,
                                                   const openapi::RequestBody& body);

}  // namespace tolvane::ir
