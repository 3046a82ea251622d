// The one instantiation of the schema readers and of the schema dump, and the dumps of the schema parts.
#include "openapi/model/schema.h"

#include "openapi/read/buffered_source.h"
#include "openapi/read/untagged.h"
#include "openapi/read/yaml_source.h"

namespace tolvane::openapi {

namespace {

template <class... Fs>
bool members_equal(const Schema& a, const Schema& b, FieldList<Fs...>) {
  return ((Fs::get(a) == Fs::get(b)) && ...);
}

}  // namespace

TOLVANE_DEFAULT_SPECIAL_MEMBERS(Schema);

SchemaMap::SchemaMap() = default;
SchemaMap::SchemaMap(const SchemaMap& other) = default;
SchemaMap::SchemaMap(SchemaMap&& other) noexcept = default;
SchemaMap& SchemaMap::operator=(const SchemaMap& other) = default;
SchemaMap& SchemaMap::operator=(SchemaMap&& other) noexcept = default;
SchemaMap::~SchemaMap() = default;

bool operator==(const SchemaProperties& a, const SchemaProperties& b) {
  return a.declared == b.declared && a.values == b.values;
}

bool operator==(const Schema& a, const Schema& b) {
  return members_equal(a, b, RecordTraits<Schema>::fields{}) && members_equal(a, b, RecordTraits<Schema>::extras{});
}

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
