// Where a `$anchor` of the document is declared, as the JSON pointer that names the same schema.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// The local reference ("#/components/schemas/Loc", "#/components/schemas/Box/properties/at") of the first
// component schema, or schema below one, that declares `$anchor: anchor`; none when no schema declares it.
std::optional<std::string> anchor_pointer(const OpenApi& document, std::string_view anchor);

}  // namespace tolvane::openapi
