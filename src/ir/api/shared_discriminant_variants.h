// Variants of one discriminated union that share a discriminant value become one variant.
#pragma once

#include <vector>

#include "ir/api/lowered_api.h"

namespace tolvane::ir {

// Two members of a union with one discriminant value would give one class name twice: the later class would hide
// the earlier one, whose payloads would then no longer parse. Each later variant of a value that an earlier one
// already has is folded into that earlier one, which then takes every payload of the value: a field of both keeps
// its place (its type the union of both when they differ, required only when both require it), a field of only
// one is optional, and the later variant's own fields follow in their order. Unions whose values are distinct
// stay as they are.
void merge_variants_of_one_value(std::vector<TypeDefinition>& root, std::vector<NamespacedType>& namespaced);

}  // namespace tolvane::ir
