// A bound on how deep the lowering of nested schemas goes, for schemas that unfold forever.
#pragma once

#include "ir/types/schema_type.h"
#include "ir/types/type_ref.h"
#include "openapi/model/schema.h"

namespace tolvane::ir {

// `lower()` one level deeper on `depth`; far deeper than the nesting of any real document, which only schemas
// that unfold forever reach, the schema's plain type instead.
template <typename Lower>
TypeRef lower_within_depth(unsigned& depth, const openapi::Schema& schema, Lower&& lower) {
  constexpr unsigned kLoweringDepthLimit = 48;
  if (depth >= kLoweringDepthLimit) return lower_schema_type(schema);
  ++depth;
  TypeRef type = lower();
  --depth;
  return type;
}

}  // namespace tolvane::ir
