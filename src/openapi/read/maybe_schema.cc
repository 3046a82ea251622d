// Schema constructors and the any-shape readings from YAML.
#include "openapi/read/maybe_schema.h"

#include "openapi/read/yaml_source.h"

namespace tolvane::openapi {

Schema malformed_schema() {
  Schema schema;
  schema.malformed = true;
  return schema;
}

Schema schema_of_type(std::string_view type_name) {
  Schema schema;
  schema.ty.emplace(std::in_place_index<0>, std::string(type_name));
  return schema;
}

ReadStatus read_maybe_schema_from_yaml(yaml::Node node, Schema& out) {
  YamlSource source;
  return MaybeSchemaKind::read(source, node, out);
}

ReadStatus read_optional_maybe_schema_from_yaml(yaml::Node node, std::optional<Schema>& out) {
  YamlSource source;
  return Opt<MaybeSchemaKind>::read(source, node, out);
}

ReadStatus read_type_extension_from_yaml(yaml::Node node, std::optional<TypeExtension>& out) {
  YamlSource source;
  return Opt<TypeExtensionKind>::read(source, node, out);
}

}  // namespace tolvane::openapi
