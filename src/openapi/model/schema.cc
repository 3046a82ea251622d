// The schema's special members and equality, the schema constructors, the one instantiation of the schema dump,
// and the dumps of the schema parts.
#include "openapi/model/schema.h"

#include <string>
#include <utility>

namespace tolvane::openapi {

namespace {

// Holds the parts of the schema model that are compiled once. Equality folds over the rows of the
// field table, then over the extras, and stops at the first difference, so a new table row is
// compared without a change here.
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
  // The extras count too: a malformed schema differs from an empty one though no key is set in
  // either.
  return members_equal(a, b, RecordTraits<Schema>::fields{}) && members_equal(a, b, RecordTraits<Schema>::extras{});
}

// Other files see only the extern declaration, so without this line their calls would not link.
template json::Value dump_record<Schema>(const Schema&);

Schema malformed_schema() {
  Schema schema;
  schema.malformed = true;
  return schema;
}

Schema schema_of_type(std::string_view type_name) {
  Schema schema;
  // The alternative is picked by position, so Single must stay first in the variant.
  schema.ty.emplace(std::in_place_index<0>, std::string(type_name));
  return schema;
}

json::Value CompositionKind::dump(const std::vector<Schema>& schemas) {
  json::Array array;
  array.reserve(schemas.size());
  for (const Schema& schema : schemas) array.push_back(dump_record(schema));
  return json::Value::array(std::move(array));
}

}  // namespace tolvane::openapi
