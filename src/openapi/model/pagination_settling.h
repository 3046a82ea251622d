// Settles the declared pagination of every operation once the document is read: the `x-tolvane-` value
// wins over the `x-vorn-` one, a true flag takes a copy of the document's root contract, and a false flag
// (or a true one without a root contract) leaves the operation without pagination.
#pragma once

#include <optional>

#include "openapi/model/pagination.h"

namespace tolvane::openapi {

struct OpenApi;
struct Operation;

// The root contract: the root's `x-tolvane-pagination` contract, else its `x-vorn-pagination` one.
std::optional<Pagination> root_pagination_contract(const OpenApi& document);

// Afterwards the operation holds at most one pagination value, and it is a contract.
void settle_operation_pagination(Operation& operation, const std::optional<Pagination>& root);

// Settles every operation under `paths` and under `webhooks`.
void settle_pagination(OpenApi& document);

}  // namespace tolvane::openapi
