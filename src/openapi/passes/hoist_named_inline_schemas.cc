// Pass 11: inline schemas that carry a type name become component schemas of that name (or refer to an
// equal one that already exists) and are replaced by a reference.
#include "openapi/passes/hoist_named_inline_schemas.h"

#include "openapi/passes/type_name_overrides.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

Schema reference_schema(const std::string& name) {
  Schema schema;
  schema.reference = component_schema_ref(name);
  return schema;
}

void hoist_in_content(json::OrderedMap<std::string, MediaTypeDecl>& content, NameRegistry& registry) {
  for (auto& [media_type, declaration] : content) {
    if (declaration.schema) hoist_named_inline_subschemas(*declaration.schema, registry);
  }
}

}  // namespace

Schema clone_without_type_names(const Schema& schema) {
  Schema copy = schema;
  copy.type_name.tolvane.reset();
  copy.type_name.vorn.reset();
  return copy;
}

void hoist_named_inline_schema(Schema& schema, NameRegistry& registry) {
  if (!schema.reference) {
    if (std::optional<std::string> name = schema_type_name_override(schema)) {
      Schema comparison = clone_without_type_names(schema);
      if (const auto* claimed = registry.get(*name)) {
        if (claimed->first == comparison) {
          schema = reference_schema(*name);
          return;
        }
      } else {
        Schema taken = std::move(schema);
        schema = reference_schema(*name);
        // The name's place in the order is fixed before anything found inside the schema.
        registry.insert_or_assign(*name, std::make_pair(comparison, std::optional<Schema>()));
        hoist_named_inline_subschemas(taken, registry);
        registry.insert_or_assign(*name,
                                  std::make_pair(std::move(comparison), std::optional<Schema>(std::move(taken))));
        return;
      }
    }
  }
  hoist_named_inline_subschemas(schema, registry);
}

void hoist_named_inline_subschemas(Schema& schema, NameRegistry& registry) {
  for_each_subschema(schema, [&](Schema& child, const SchemaEdge&) { hoist_named_inline_schema(child, registry); });
}

void hoist_named_inline_schemas(OpenApi& document) {
  NameRegistry registry;
  for (const auto& [name, schema] : document.components.schemas) {
    registry.insert_or_assign(name, std::make_pair(clone_without_type_names(schema), std::optional<Schema>()));
  }
  for (auto& [name, schema] : document.components.schemas) hoist_named_inline_subschemas(schema, registry);
  for (auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : ir::path_item_operations(item)) {
      if (!ir::operation_group_path(*operation, path).empty()) continue;
      if (operation->request_body) hoist_in_content(operation->request_body->content, registry);
      for (auto& [status, response] : operation->responses) hoist_in_content(response.content, registry);
    }
  }
  for (auto& [name, entry] : registry) {
    if (entry.second) document.components.schemas.insert_or_assign(name, std::move(*entry.second));
  }
}

}  // namespace tolvane::openapi
