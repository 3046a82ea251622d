// A pagination contract: where the cursor, the next cursor, the results and the offset are found.
#pragma once

#include <cstddef>
#include <string_view>

#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

struct Pagination {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/pagination.def"
  friend bool operator==(const Pagination&, const Pagination&) = default;
};

template <>
struct RecordTraits<Pagination> {
  using Self = Pagination;
  static constexpr std::string_view name = "Pagination";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/pagination.def"
  >;
};

// The field number of a pagination contract key (0 to 3), or 4 for a key the contract does not name.
std::size_t pagination_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
