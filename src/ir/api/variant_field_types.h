// Variant fields that name a type no definition makes take the type of their model's own field.
#pragma once

#include <vector>

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// The fields of a discriminated-union variant name the type of a nested property by the name that the lowering of
// the variant's model would give it ("{model}{Property}", "{model}{Property}Item"). Where that lowering made no type
// of the name (a composition of one reference is the referenced type itself, an allOf of one reference likewise),
// the name would be imported from a module that is never written. Such a field takes the type of the field of the
// same wire name in the variant's model or its bases; every other field stays as it is.
void retarget_unwritten_variant_field_types(std::vector<TypeDefinition>& root,
                                            std::vector<NamespacedType>& namespaced);

}  // namespace tolvane::ir
