// The pagination of an operation as declared: a contract (a mapping), or a boolean that takes the document's
// root contract; settled by settle_pagination (pagination_settling.h) after loading.
#pragma once

#include <string_view>
#include <variant>

#include "json/value.h"
#include "openapi/model/field_kinds.h"
#include "openapi/model/pagination.h"

namespace tolvane::openapi {

// Contract (index 0) or Flag (index 1).
using DeclaredPagination = std::variant<Pagination, bool>;

// The optional form is Opt<DeclaredPaginationKind>: null gives none, never an empty contract.
struct DeclaredPaginationKind {
  using value_type = DeclaredPagination;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, DeclaredPagination& out);
  static json::Value dump(const DeclaredPagination& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return json::Value::boolean(*flag);
    return dump_record(std::get<Pagination>(value));
  }
};

}  // namespace tolvane::openapi
