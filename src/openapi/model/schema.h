// The schema record: one schema object of the document, owning every schema nested in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/ordered_map.h"
#include "json/value.h"
#include "openapi/model/additional_properties.h"
#include "openapi/model/box.h"
#include "openapi/model/composition.h"
#include "openapi/model/discriminator.h"
#include "openapi/model/enum_value_name.h"
#include "openapi/model/extension_pair.h"
#include "openapi/model/field_kinds.h"
#include "openapi/model/record_special_members.h"
#include "openapi/model/required_list.h"
#include "openapi/model/schema_field_kinds.h"
#include "openapi/model/schema_properties.h"
#include "openapi/model/type_field.h"

namespace tolvane::openapi {

// The schema node of any shape as a field kind; defined at the end of this header, once Schema is complete.
struct MaybeSchemaKind;

// A plain value tree: nested schemas live in their owner's lists and maps (`items` in its own allocation),
// nothing is shared, and one schema names another only through `reference`. Copies are deep.
//
// Equality: every member compared; the ordered maps (property values, `defs`, the enum-name maps) whatever
// the order of their entries, lists in order, JSON values as JSON (objects by members regardless of order,
// and 1 is not 1.0).
//
// Extension pairs hold their `x-tolvane-` and `x-vorn-` values apart (members `type`, `ignore`,
// `type_name`, `sdk_group_name`, `enum_names`, `property_name`, `discriminated`). The members that no key
// sets: `reference_nullable`, `multi_type_union`, `ref_origin`, `unresolved_reference` and
// `discarded_composition` (normalisation) and `malformed` (malformed_schema). `conditional`, `dynamic_ref`
// and `recursive_ref` record only that `if`, `$dynamicRef` or `$recursiveRef` was present.
//
// The default-constructed value is the empty Schema: every optional member unset, no properties and
// `declared` false, `required` Listed with no names, `defs` and `examples` empty, every flag false.
struct Schema {
  TOLVANE_DECLARE_SPECIAL_MEMBERS(Schema);
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/schema.def"
  // Every member, from the table (a defaulted comparison would be checked before the record is complete).
  friend bool operator==(const Schema& a, const Schema& b);
};

template <>
struct RecordTraits<Schema> {
  using Self = Schema;
  static constexpr std::string_view name = "Schema";
  // `definitions`, `contentEncoding`, `contentSchema` and `$anchor`, the last rows, take no element of the
  // positional form.
  static constexpr std::size_t positional_fields = 51;
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/schema.def"
  >;
  using extras = FieldListOf<void
#define TOLVANE_DEF_EXTRAS
#include "openapi/model/schema.def"
  >;
};

// The number of schema keys, and the field number of a key (0 to 54), or 55 for a key that is no schema key.
inline constexpr std::size_t kSchemaKeyCount = RecordTraits<Schema>::fields::size;
static_assert(RecordTraits<Schema>::positional_fields + 4 == kSchemaKeyCount,
              "only `definitions`, `contentEncoding`, `contentSchema` and `$anchor` are keyed alone");
std::size_t schema_field_from_key(std::string_view key);

// The empty schema with `malformed` set: what a schema written as a null, a boolean, a number or a sequence
// degrades to where any shape is accepted.
Schema malformed_schema();
// The empty schema whose `ty` is Single of the text given (any text, the empty text included).
Schema schema_of_type(std::string_view type_name);

// The schema dump is instantiated once, in schema.cc; the schema readers once, in
// openapi/read/schema_reading.cc (declared beside their sources: yaml_source.h, buffered_source.h).
extern template json::Value dump_record<Schema>(const Schema&);

// A schema node of any shape: a mapping is a schema object, a bare text names a type, and any other node
// degrades to the malformed schema (openapi/read/maybe_schema.h reads it). Null is not special here (it
// degrades); the optional form is Opt<MaybeSchemaKind>, whose null test runs first and gives none.
struct MaybeSchemaKind {
  using value_type = Schema;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, Schema& out);
  static json::Value dump(const Schema& schema) { return dump_record(schema); }
};

}  // namespace tolvane::openapi
