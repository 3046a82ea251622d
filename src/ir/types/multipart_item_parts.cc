// Which multipart properties are sent one part per item.
#include "ir/types/multipart_item_parts.h"

namespace tolvane::ir {

bool sends_item_parts(const BodyProperty& property, bool multipart) {
  if (!multipart || property.is_file || property.is_json_part || property.content_type) return false;
  const TypeRef* type = &property.type_ref;
  if (const auto* optional = type->get_if<OptionalType>()) type = &*optional->inner;
  return type->is_list_or_set();
}

}  // namespace tolvane::ir
