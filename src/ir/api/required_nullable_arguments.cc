// JSON body properties that are required and admit null, taken as arguments that default to None.
#include "ir/api/required_nullable_arguments.h"

#include <variant>

namespace tolvane::ir {

void mark_required_nullable_arguments(Endpoint& endpoint) {
  if (!endpoint.body) return;
  auto* inline_body = std::get_if<InlineBody>(&*endpoint.body);
  if (inline_body == nullptr) return;
  for (BodyProperty& property : inline_body->properties) {
    // `is_optional` of a required property means that it admits null.
    property.required_argument_admitting_null =
        property.is_required && property.is_optional && !property.read_only_not_required;
  }
}

}  // namespace tolvane::ir
