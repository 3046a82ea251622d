// Value-tree entry points for schemas, their parts and the untagged forms.
#include "openapi/read/schema_value_readers.h"

#include "openapi/model/open_api.h"
#include "openapi/model/operation.h"
#include "openapi/read/buffered_source.h"
#include "openapi/read/maybe_schema.h"
#include "openapi/read/value_reading.h"

namespace tolvane::openapi {

template ReadStatus read_record<Schema, JsonValueSource>(JsonValueSource&, const json::Value*, Schema&);

ReadStatus read_schema_from_value(const json::Value& value, Schema& out) {
  return read_kind_from_value<RecordOf<Schema>>(value, out);
}

ReadStatus read_maybe_schema_from_value(const json::Value& value, Schema& out) {
  return read_kind_from_value<MaybeSchemaKind>(value, out);
}

ReadStatus read_schema_properties_from_value(const json::Value& value, SchemaProperties& out) {
  return read_field_from_value<Schema, "properties">(value, out);
}

RequiredList read_required_list_from_value(const json::Value& value) { return required_list_from_value(value); }

SchemaMap read_lenient_defs_from_value(const json::Value& value) {
  Box<SchemaMap> defs;
  (void)read_field_from_value<Schema, "$defs">(value, defs);  // a fault inside empties the map
  return defs ? std::move(*defs) : SchemaMap();
}

std::vector<json::Value> read_examples_from_value(const json::Value& value) { return examples_from_value(value); }

ReadStatus read_string_list_from_value(const json::Value& value, std::vector<std::string>& out) {
  return read_field_from_value<Operation, "tags">(value, out);
}

ReadStatus read_type_field_from_value(const json::Value& value, TypeField& out) {
  return read_kind_from_value<TypeFieldKind>(value, out);
}

ReadStatus read_sdk_group_name_from_value(const json::Value& value, std::optional<SdkGroupName>& out) {
  return read_field_from_value<Operation, "x-tolvane-sdk-group-name">(value, out);
}

ReadStatus read_base_path_from_value(const json::Value& value, std::optional<BasePath>& out) {
  return read_field_from_value<OpenApi, "x-tolvane-base-path">(value, out);
}

ReadStatus read_base_path_from_content(const BufferedNode& node, BasePathObject& out) {
  BufferedSource source;
  BasePathObject object;
  TOLVANE_READ_TRY(BasePathObjectKind::read(source, &node, object));
  out = std::move(object);
  return {};
}

ReadStatus read_additional_properties_from_value(const json::Value& value,
                                                 std::optional<AdditionalProperties>& out) {
  return read_field_from_value<Schema, "additionalProperties">(value, out);
}

// Read by the field's kind, whatever the schema holds it in.
ReadStatus read_composition_from_value(const json::Value& value, std::optional<std::vector<Schema>>& out) {
  return read_kind_from_value<Opt<CompositionKind>>(value, out);
}

// These two are read by the field's kind, whatever the schema holds them in.
ReadStatus read_discriminator_from_value(const json::Value& value, std::optional<Discriminator>& out) {
  return read_kind_from_value<Opt<RecordOf<Discriminator>>>(value, out);
}

ReadStatus read_enum_value_names_from_value(const json::Value& value, std::optional<EnumValueNames>& out) {
  return read_kind_from_value<Opt<EnumValueNamesKind>>(value, out);
}

ReadStatus read_string_map_from_value(const json::Value& value, json::OrderedMap<std::string, std::string>& out) {
  return read_field_from_value<Discriminator, "mapping">(value, out);
}

}  // namespace tolvane::openapi
