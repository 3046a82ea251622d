// Entry points of the schema readers.
#include "openapi/read/schema_reader.h"

#include "openapi/read/buffered_source.h"
#include "openapi/read/maybe_schema.h"
#include "openapi/read/yaml_source.h"

namespace tolvane::openapi {

// Turns a YAML node or already buffered content into a schema or one of its parts. Each function
// sets up the source or calls a helper that does, then hands the node to the matching kind or to
// the record engine. Several clear `out` first, so nothing from an earlier use mixes with the new
// fields or entries; a failed read may still leave part of the new value behind.
ReadStatus read_schema(yaml::Node node, Schema& out) {
  out = Schema();
  return read_record_from_yaml(node, out);
}

ReadStatus read_schema_from_content(const BufferedNode& node, Schema& out) {
  out = Schema();
  return read_record_from_buffered(node, out);
}

ReadStatus read_maybe_schema_from_content(const BufferedNode& node, Schema& out) {
  BufferedSource source;
  out = Schema();
  return MaybeSchemaKind::read(source, &node, out);
}

SchemaMap read_defs_from_content(const BufferedNode& node) {
  BufferedSource source;
  Box<SchemaMap> defs;
  (void)LenientDefsKind<MaybeSchemaKind>::read(source, &node, defs);  // never fails: a fault empties the map
  // The box is empty both after a fault and for an empty map, so both cases return an empty map.
  return defs ? std::move(*defs) : SchemaMap();
}

ReadStatus read_schema_properties_from_content(const BufferedNode& node, SchemaProperties& out) {
  BufferedSource source;
  out = SchemaProperties();
  // Null has to be caught before the kind is called, since the kind marks whatever it reads
  // successfully as declared. Returning here keeps the fresh, undeclared object.
  if (source.is_null(&node, NullRole::Other)) return {};
  return SchemaPropertiesKind<MaybeSchemaKind>::read(source, &node, out);
}

ReadStatus read_type_field_from_content(const BufferedNode& node, TypeField& out) {
  BufferedSource source;
  // `out` is not reset here, so what it holds after a failure depends on the kind.
  return TypeFieldKind::read(source, &node, out);
}

ReadStatus read_additional_properties_from_content(const BufferedNode& node, AdditionalProperties& out) {
  BufferedSource source;
  return AdditionalPropertiesKind::read(source, &node, out);
}

ReadStatus read_discriminator_from_content(const BufferedNode& node, Discriminator& out) {
  out = Discriminator();
  return read_record_from_buffered(node, out);
}

ReadStatus read_string_map_from_content(const BufferedNode& node, json::OrderedMap<std::string, std::string>& out) {
  BufferedSource source;
  // Cleared so that keys from an earlier map do not survive beside the new ones.
  out.clear();
  return Map<Text>::read(source, &node, out);
}

ReadStatus read_enum_value_names_from_content(const BufferedNode& node, EnumValueNames& out) {
  BufferedSource source;
  out.clear();
  return EnumValueNamesKind::read(source, &node, out);
}

}  // namespace tolvane::openapi
