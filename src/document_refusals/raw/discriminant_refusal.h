// The missing-discriminant-property refusal: an x-vorn-examples body without the discriminant property of a
// mapped oneOf union, or (for operations without such examples) a discriminator whose mapping leads nowhere.
#pragma once

#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

[[nodiscard]] Refused check_missing_discriminant_property(const json::Value& document);

}  // namespace tolvane::document_refusals
