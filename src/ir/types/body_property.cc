// What a body property's declared part media type says.
#include "ir/types/body_property.h"

#include "openapi/query/media_types.h"


namespace tolvane::ir {

bool declares_json_content_type(const BodyProperty& property) {
  return property.content_type && openapi::is_json_media_type(*property.content_type);
}

}  // namespace tolvane::ir
