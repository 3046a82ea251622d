// One entry's value of the enum-name extension maps; the entry's key is the enum value's text.
#pragma once

#include <cstddef>
#include <string_view>

#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

struct EnumValueName {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/enum_value_name.def"
  friend bool operator==(const EnumValueName&, const EnumValueName&) = default;
};

template <>
struct RecordTraits<EnumValueName> {
  using Self = EnumValueName;
  static constexpr std::string_view name = "EnumValueName";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/enum_value_name.def"
  >;
};

// The map of one extension key: enum value text to its name and description, in document order.
using EnumValueNamesKind = Map<RecordOf<EnumValueName>>;
using EnumValueNames = EnumValueNamesKind::value_type;

// The field number of an enum-value-name key (0 or 1), or 2 for a key the record does not name.
std::size_t enum_value_name_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
