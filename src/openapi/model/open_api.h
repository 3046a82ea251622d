// The whole document model: the record of an OpenAPI document's top-level keys.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "json/ordered_map.h"
#include "openapi/model/api_tag.h"
#include "openapi/model/base_path.h"
#include "openapi/model/components.h"
#include "openapi/model/field_kinds.h"
#include "openapi/model/global_header_extension.h"
#include "openapi/model/info.h"
#include "openapi/model/pagination.h"
#include "openapi/model/path_item.h"
#include "openapi/model/record_special_members.h"
#include "openapi/model/security_requirement.h"
#include "openapi/model/server.h"

namespace tolvane::openapi {

// The paths object: keys that begin with "x-" are its own extensions, skipped with their values.
struct PathsMapOptions {
  static constexpr std::string_view expecting = "an OpenAPI paths object";
  static constexpr bool skip_extension_keys = true;
  static constexpr bool read_apart = true;
};

// A sorted set of texts; never read from a document.
struct TextSet {
  using value_type = std::set<std::string>;
  static json::Value dump(const value_type& texts) {
    json::Array array;
    for (const std::string& text : texts) array.push_back(json::Value::text(text));
    return json::Value::array(std::move(array));
  }
};

struct OpenApi {
  TOLVANE_DECLARE_SPECIAL_MEMBERS(OpenApi);
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/open_api.def"
  // The `$ref`s into operations, webhooks or component parameters that the loader copied only once their pointer
  // was percent-decoded; the comparison with the reference SDK reads them. Not part of the document's dump.
  std::optional<std::set<std::string>> decoded_pointer_refs;
  // The names that the loader's reading of a split tree brought where the reference reads nothing or the root's
  // node: the last segments of the pointers written in referenced files that it read in their own file, and of the
  // `$ref`s of the responses, request bodies and examples it read out of other files and of the pointers inside
  // them; the comparison with the reference SDK reads them. Not part of the document's dump.
  std::optional<std::set<std::string>> split_tree_names;
  friend bool operator==(const OpenApi&, const OpenApi&) = default;
};

template <>
struct RecordTraits<OpenApi> {
  using Self = OpenApi;
  static constexpr std::string_view name = "OpenApi";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/open_api.def"
  >;
  using extras = FieldListOf<void
#define TOLVANE_DEF_EXTRAS
#include "openapi/model/open_api.def"
  >;
};

// The field number of a root key (0 to 17), or 18 for a key the document record does not name.
std::size_t document_field_from_key(std::string_view key);

}  // namespace tolvane::openapi
