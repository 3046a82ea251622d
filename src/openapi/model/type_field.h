// A schema's `type` (one type name or a list of them) and the `x-tolvane-type` / `x-vorn-type` extension.
#pragma once

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "json/value.h"
#include "openapi/model/field_kinds.h"
#include "openapi/model/untagged_variant.h"

namespace tolvane::openapi {

// `Single` (index 0): one type name; `Multiple` (index 1): a list of names in document order, possibly
// empty, repeats kept. Both hold the texts exactly as written; a list of one name stays `Multiple`.
using TypeField = std::variant<std::string, std::vector<std::string>>;
inline constexpr std::size_t kTypeFieldSingle = 0;
inline constexpr std::size_t kTypeFieldMultiple = 1;

// Tried in that order on a buffered copy: a text, else a sequence whose every item is a text. Only a node
// buffered as text counts: the plain scalars 5, true and ~ are no type names.
using TypeFieldKind = UntaggedVariant<"TypeField", Text, List<Text>>;

// The value of `x-tolvane-type` / `x-vorn-type`: exactly "literal<true>", exactly "literal<false>", or any
// other text.
enum class TypeExtension { True, False, Unsupported };

const char* type_extension_name(TypeExtension value);  // "True", "False", "Unsupported"

struct TypeExtensionKind {
  using value_type = TypeExtension;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, TypeExtension& out);
  static json::Value dump(TypeExtension value) { return json::Value::text(type_extension_name(value)); }
};

}  // namespace tolvane::openapi
