// The schema record and its parts: TypeField, TypeExtension.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "openapi/read/field_kinds.h"
#include "openapi/read/untagged.h"

namespace tolvane::openapi {

// A schema's `type`: one type name (Single, index 0) or a list of them (Multiple, index 1).
using TypeField = std::variant<std::string, std::vector<std::string>>;
using TypeFieldKind = UntaggedVariant<"TypeField", Text, List<Text>>;

// The value of `x-tolvane-type` / `x-vorn-type`: exactly "literal<true>", exactly "literal<false>", or any
// other text.
enum class TypeExtension { True, False, Unsupported };

struct TypeExtensionKind {
  using value_type = TypeExtension;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, TypeExtension& out) {
    std::string text;
    TOLVANE_READ_TRY(src.read_text(value, text));
    out = text == "literal<true>"    ? TypeExtension::True
          : text == "literal<false>" ? TypeExtension::False
                                     : TypeExtension::Unsupported;
    return {};
  }
  static json::Value dump(TypeExtension e) {
    return json::Value::text(e == TypeExtension::True    ? "True"
                             : e == TypeExtension::False ? "False"
                                                         : "Unsupported");
  }
};

struct Schema {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/schema.def"
  friend bool operator==(const Schema&, const Schema&) = default;
};

template <>
struct RecordTraits<Schema> {
  using Self = Schema;
  static constexpr std::string_view name = "Schema";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/schema.def"
  >;
  using extras = FieldListOf<void
#define TOLVANE_DEF_EXTRAS
#include "openapi/model/schema.def"
  >;
};

// The empty schema with `malformed` set: what a schema written in another shape degrades to.
Schema malformed_schema();
// The empty schema whose type is the one name given (any text, the empty text included).
Schema schema_of_type(std::string_view type_name);

}  // namespace tolvane::openapi
