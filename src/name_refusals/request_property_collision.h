// The request-property-name-collision refusal of the fallback after a failed typed load: two properties of
// one request body that declare the same name.
#pragma once

#include <string>
#include <string_view>

#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::name_refusals {

// The fix of two body properties that give one argument name through the body's allOf parts.
inline constexpr std::string_view kComposedBodyCollisionFix =
    ", of the same name in the body's allOf parts; give one of the two an `x-tolvane-property-name` on its schema "
    "(it renames the method's argument and the model's field; the name sent stays)";

// The fix of a body property declared both by the body schema and, under the same key, by one of its allOf parts:
// renaming either renames both, since the name is looked up by the key sent. `place` is where the body schema's
// own declaration is, "components/schemas/Pet" or "the request body's schema".
std::string same_key_body_collision_fix(std::string_view place);

// Examines the raw operation under `paths` → `path_key` → the method in lower case: each schema of its
// request body's `content`, in order. With an `allOf` that references another schema, a declared name given
// twice among the body's properties collides; then a direct property's declared name that equals one of the
// names gathered from the referenced `allOf` parts collides. The first collision is refused. `method` is the
// upper-case method word.
[[nodiscard]] document_refusals::Refused check_request_property_collision(const json::Value& tree,
                                                                          std::string_view path_key,
                                                                          std::string_view method);

}  // namespace tolvane::name_refusals
