// Value-tree entry points for schemas, their parts and the untagged forms.
#include "openapi/read/schema_value_readers.h"

#include "openapi/model/open_api.h"
#include "openapi/model/operation.h"
#include "openapi/read/buffered_source.h"
#include "openapi/read/maybe_schema.h"
#include "openapi/read/value_reading.h"

namespace tolvane::openapi {

// Instantiates the schema record reader for JSON value trees and offers entry points over it. The
// readers that can fail go through the helpers that fill a local result and move it out only on
// success. The others return their result directly and have no error to report.
template ReadStatus read_record<Schema, JsonValueSource>(JsonValueSource&, const json::Value*, Schema&);

ReadStatus read_schema_from_value(const json::Value& value, Schema& out) {
  return read_kind_from_value<RecordOf<Schema>>(value, out);
}

ReadStatus read_maybe_schema_from_value(const json::Value& value, Schema& out) {
  return read_kind_from_value<MaybeSchemaKind>(value, out);
}

RequiredList read_required_list_from_value(const json::Value& value) { return required_list_from_value(value); }

SchemaMap read_lenient_defs_from_value(const json::Value& value) {
  Box<SchemaMap> defs;
  (void)read_field_from_value<Schema, "$defs">(value, defs);  // a fault inside empties the map
  // A failed read leaves `defs` as the empty box it started as, so the status can be dropped.
  return defs ? std::move(*defs) : SchemaMap();
}

std::vector<json::Value> read_examples_from_value(const json::Value& value) { return examples_from_value(value); }

ReadStatus read_type_field_from_value(const json::Value& value, TypeField& out) {
  // Reads by the kind and not by the schema's field, so no null policy of the field is applied
  // first.
  return read_kind_from_value<TypeFieldKind>(value, out);
}

}  // namespace tolvane::openapi
