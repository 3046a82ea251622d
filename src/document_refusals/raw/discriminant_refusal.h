// The missing-discriminant-property refusal: an x-vorn-examples body without the discriminant property of a
// mapped oneOf union, or (for operations without such examples) a discriminator whose mapping leads nowhere.
#pragma once

#include <string>
#include <vector>

#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// A discriminator that lowering never reads: one without oneOf, on an inline allOf member whose properties are
// merged into the schema listing it, whose mapping leads nowhere. The SDK is what it would be without it.
struct UnreadDiscriminator {
  std::string place;      // "POST /pets request schema/allOf/0"
  std::string property;   // the discriminant
  std::string reference;  // the mapping's first value, which names nothing
};

// Without `unread` (in vorn-strict mode) such a discriminator is refused too; with it, it is collected there, and a
// discriminator without oneOf elsewhere whose mapping names a value no component schema has is not refused:
// lowering reads its schema as the object it declares, with a warning of its own.
[[nodiscard]] Refused check_missing_discriminant_property(const json::Value& document,
                                                          std::vector<UnreadDiscriminator>* unread = nullptr);

}  // namespace tolvane::document_refusals
