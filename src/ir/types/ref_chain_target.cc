// The object schema a chain of references ends at.
#include "ir/types/ref_chain_target.h"

#include <set>
#include <string>
#include <variant>

#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_shapes.h"

namespace tolvane::ir {

using openapi::Schema;

// Any failure returns the schema passed in, still a reference, and not a link partway along the
// chain.
const Schema& resolve_ref_chain(const Schema& schema, const ComponentSchemas* component_schemas,
                                const std::vector<TypeDefinition>& definitions) {
  if (!schema.reference || component_schemas == nullptr) return schema;
  std::set<std::string> followed;
  std::string last_name;
  const Schema* current = &schema;
  while (current->reference) {
    const std::string& reference = *current->reference;
    // A reference seen before means a cycle, such as A to B to A, which would otherwise loop
    // forever.
    if (!followed.insert(reference).second) return schema;
    const Schema* target = openapi::component_by_last_segment(component_schemas, reference);
    if (target == nullptr) return schema;
    // Ends as the name given by the last reference, the one the search below compares.
    last_name = openapi::schema_ref_type_name(reference);
    current = target;
  }
  if (is_object_schema(*current)) return *current;
  // An end that is not an object schema itself still counts if the definitions hold a model under
  // its name.
  for (const TypeDefinition& definition : definitions) {
    if (const Model* model = std::get_if<Model>(&definition); model != nullptr && model->type_name == last_name) {
      return *current;
    }
  }
  return schema;
}

}  // namespace tolvane::ir
