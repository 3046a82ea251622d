// The composition keys `oneOf`, `anyOf` and `allOf`: a list of schemas, written as a sequence or as a
// mapping whose keys number the positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

struct Schema;

// The position a numbered-mapping key stands for: one optional "+", then one or more ASCII digits and
// nothing else, at most 18446744073709551615; leading zeros are allowed. None for any other key.
std::optional<std::uint64_t> composition_key_number(std::string_view key);
// "composition map key {key} is not a non-negative integer", the key as written.
std::string composition_key_error(std::string_view key);

// The field kind of the three keys. Null is handled by Opt<> before this is reached.
struct CompositionKind {
  using value_type = std::vector<Schema>;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, std::vector<Schema>& out);
  static json::Value dump(const std::vector<Schema>& schemas);
};

}  // namespace tolvane::openapi
