// The names that a component type may not take beside the SDK's own, for naming component keys apart.
#include "document_refusals/lowered/names_taken_by_sdk.h"

#include "document_refusals/lowered/lowered_name_checks.h"
#include "document_refusals/lowered/type_module_refusals.h"

namespace tolvane::document_refusals {

ir::SdkTakenNames names_taken_by_sdk(const ir::LoweredApi& api) {
  ir::SdkTakenNames taken{.names = types_named_like_sdk_classes(api), .steady = false};
  taken.names.merge(types_named_like_module_names(api));
  // A new name ends in a digit, as no builtin's nor module's own name does; an SDK class a type is named like may be
  // let go of once the type is renamed, which a lowering shows.
  taken.steady = taken.names.empty() && !names_a_type_like_module_names(api);
  return taken;
}

}  // namespace tolvane::document_refusals
