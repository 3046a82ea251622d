// A type list of two or more non-null types becomes a union.
#include "openapi/passes/split_type_lists.h"

#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

void split(Schema& schema) {
  // A schema that already has a composition keeps its type list, since the members built here are
  // written to `any_of` and would overwrite one given there.
  if (schema.ty && schema.ty->index() == kTypeFieldMultiple && !schema.one_of && !schema.any_of && !schema.all_of) {
    const std::vector<std::string>& entries = std::get<kTypeFieldMultiple>(*schema.ty);
    bool has_null = false;
    std::vector<Schema> members;
    for (const std::string& entry : entries) {
      if (entry == "null") {
        has_null = true;
      } else {
        members.push_back(schema_of_type(entry));
      }
    }
    // ["string", "integer", "null"] becomes a nullable union of two members, while ["string",
    // "null"] yields one member and keeps its list as it is, null included.
    if (members.size() >= 2) {
      // `entries` refers into `schema.ty`, so the list may be dropped only now that the members
      // have been built from it.
      schema.ty.reset();
      schema.any_of = std::move(members);
      schema.multi_type_union = true;
      if (has_null) schema.nullable = true;
    }
  }
  for_each_subschema(schema, [](Schema& child, const SchemaEdge&) { split(child); });
}

}  // namespace

void split_type_lists(OpenApi& document) { for_each_schema_place(document, split); }

}  // namespace tolvane::openapi
