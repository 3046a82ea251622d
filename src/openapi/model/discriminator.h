// The value of a schema's `discriminator`.
#pragma once

#include <cstddef>
#include <string_view>

#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

// `property_name` is the empty text when `propertyName` is absent; `mapping` keeps document order and holds
// the texts as written, neither validated nor resolved.
struct Discriminator {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/discriminator.def"
  friend bool operator==(const Discriminator&, const Discriminator&) = default;
};

template <>
struct RecordTraits<Discriminator> {
  using Self = Discriminator;
  static constexpr std::string_view name = "Discriminator";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/discriminator.def"
  >;
};

// The field number of a discriminator key (0 to 3), or 4 for a key the record does not name.
std::size_t discriminator_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
