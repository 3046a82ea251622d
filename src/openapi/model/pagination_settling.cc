// Settling the declared pagination of operations against the root contract.
#include "openapi/model/pagination_settling.h"

#include <variant>

#include "openapi/model/open_api.h"
#include "openapi/model/operation.h"

namespace tolvane::openapi {
namespace {

// Walks the path items of paths, then those of webhooks, and rewrites the pagination boxes of
// their operations in place. The root contract is picked once and passed down by reference. An
// empty box or one that already holds a contract is left alone, so settling a document twice gives
// the same result.
void settle_one(Box<DeclaredPagination>& declared, const std::optional<Pagination>& root) {
  if (!declared) return;
  const bool* flag = std::get_if<bool>(&*declared);
  if (flag == nullptr) return;  // a contract stays as written
  if (*flag && root) {
    // Destroys the bool that flag points to, so flag must not be read after this.
    declared->emplace<Pagination>(*root);
  } else {
    declared.reset();
  }
}

void settle_path_item(PathItem& item, const std::optional<Pagination>& root) {
  for (auto* operation :
       {&item.get, &item.post, &item.put, &item.delete_, &item.patch, &item.head}) {
    if (*operation) settle_operation_pagination(**operation, root);
  }
}

}  // namespace

std::optional<Pagination> root_pagination_contract(const OpenApi& document) {
  return document.pagination.pick();
}

void settle_operation_pagination(Operation& operation, const std::optional<Pagination>& root) {
  // Has to come before the tolvane side is settled: a false there empties that box, and a vorn
  // contract still present would then take effect.
  if (operation.pagination.tolvane) operation.pagination.vorn.reset();
  settle_one(operation.pagination.tolvane, root);
  settle_one(operation.pagination.vorn, root);
}

void settle_pagination(OpenApi& document) {
  const std::optional<Pagination> root = root_pagination_contract(document);
  for (auto& [path, item] : document.paths) settle_path_item(item, root);
  for (auto& [name, item] : document.webhooks) settle_path_item(item, root);
}

}  // namespace tolvane::openapi
