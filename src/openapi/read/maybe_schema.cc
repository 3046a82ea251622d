// The any-shape readings from YAML.
#include "openapi/read/maybe_schema.h"

#include "openapi/read/yaml_source.h"

namespace tolvane::openapi {

// Binds the schema and type-extension readings to YAML, so that callers need only a yaml::Node.
// Each function builds its own YamlSource, and the std::optional forms go through Opt, which turns
// null into none.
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
