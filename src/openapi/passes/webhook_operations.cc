// Operations of `paths` that the document marks as webhooks, removed.
#include "openapi/passes/webhook_operations.h"

#include "openapi/query/path_item_operations.h"

namespace tolvane::openapi {

void drop_webhook_operations(PathItems& paths) {
  for (auto& [path, item] : paths) {
    for (const ir::OperationSlot& slot : ir::kOperationSlots) {
      auto& operation = item.*slot.operation;
      if (!operation) continue;
      const auto& webhook = operation->webhook.pick();
      if (webhook && webhook->is_bool() && webhook->as_bool()) operation.reset();
    }
  }
}

}  // namespace tolvane::openapi
