// The pagination of an operation as declared: a contract (a mapping), or a boolean that takes the document's
// root contract; settled by settle_pagination (pagination_settling.h) after loading.
#pragma once

#include <string_view>
#include <variant>

#include "json/value.h"
#include "openapi/model/pagination.h"
#include "openapi/read/field_kinds.h"
#include "openapi/read/scalar_rules.h"

namespace tolvane::openapi {

inline constexpr std::string_view kDeclaredPaginationExpecting =
    "a pagination contract, or a boolean taking the document's root contract";

// Contract (index 0) or Flag (index 1).
using DeclaredPagination = std::variant<Pagination, bool>;

// The optional form is Opt<DeclaredPaginationKind>: null gives none, never an empty contract.
struct DeclaredPaginationKind {
  using value_type = DeclaredPagination;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, DeclaredPagination& out) {
    switch (src.shape(value)) {
      case Shape::Mapping:
        return read_record(src, value, out.emplace<Pagination>());
      case Shape::Sequence:
        return src.type_error(value, kDeclaredPaginationExpecting);
      default:
        break;
    }
    TypedScalar scalar;
    TOLVANE_READ_TRY(src.read_any_scalar(value, kDeclaredPaginationExpecting, scalar));
    if (scalar.kind != TypedScalar::Kind::Bool) return src.type_error(value, kDeclaredPaginationExpecting);
    out.emplace<bool>(scalar.boolean);
    return {};
  }
  static json::Value dump(const DeclaredPagination& value) {
    if (const bool* flag = std::get_if<bool>(&value)) return json::Value::boolean(*flag);
    return dump_record(std::get<Pagination>(value));
  }
};

}  // namespace tolvane::openapi
