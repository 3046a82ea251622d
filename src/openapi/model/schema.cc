// The one instantiation of the schema readers and of the schema dump, and the dumps of the schema parts.
#include "openapi/model/schema.h"

#include "openapi/read/untagged.h"

namespace tolvane::openapi {

template ReadStatus read_record<Schema, YamlSource>(YamlSource&, yaml::Node, Schema&);
template ReadStatus read_record<Schema, BufferedSource>(BufferedSource&, const BufferedNode*, Schema&);
template json::Value dump_record<Schema>(const Schema&);

json::Value CompositionKind::dump(const std::vector<Schema>& schemas) {
  json::Array array;
  array.reserve(schemas.size());
  for (const Schema& schema : schemas) array.push_back(dump_record(schema));
  return json::Value::array(std::move(array));
}

}  // namespace tolvane::openapi
