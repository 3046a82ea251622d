// One path item of `paths` or `webhooks`: a path-level reference, at most one operation for each of the six
// methods the SDK knows, and the path-level parameters. `options`, `trace`, `summary`, `description` and
// `servers` have no field: they are skipped like any unknown key.
#pragma once

#include <cstddef>
#include <string_view>

#include "openapi/model/field_kinds.h"
#include "openapi/model/operation.h"
#include "openapi/model/parameter.h"
#include "openapi/model/record_special_members.h"

namespace tolvane::openapi {

struct PathItem {
  TOLVANE_DECLARE_SPECIAL_MEMBERS(PathItem);
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/path_item.def"
  friend bool operator==(const PathItem&, const PathItem&) = default;
};

template <>
struct RecordTraits<PathItem> {
  using Self = PathItem;
  static constexpr std::string_view name = "PathItem";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/path_item.def"
  >;
};

// The field number of a path item key (0 to 7), or 8 for a key the path item does not name.
std::size_t path_item_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
