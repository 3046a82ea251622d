// The names that a component type may not take beside the SDK's own, for naming component keys apart.
#pragma once

#include "ir/api/component_keys_apart_rounds.h"
#include "ir/api/lowered_api.h"

namespace tolvane::document_refusals {

// The types named like a class the SDK writes or like a name a type module binds for itself, with what they would
// hide; steady where there are none and no type is named like a builtin at all, as renaming types apart then keeps.
ir::SdkTakenNames names_taken_by_sdk(const ir::LoweredApi& api);

}  // namespace tolvane::document_refusals
