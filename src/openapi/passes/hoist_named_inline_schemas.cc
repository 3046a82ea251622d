// Inline schemas that carry a type name become component schemas of that name (or refer to an
// equal one that already exists) and are replaced by a reference.
#include "openapi/passes/hoist_named_inline_schemas.h"

#include <set>
#include <string>

#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_places.h"
#include "openapi/query/schema_walker.h"
#include "openapi/passes/type_name_overrides.h"

namespace tolvane::openapi {

namespace {

// The reference that takes the hoisted schema's place. The property-name extension names the property that
// holds the schema, not its type, so it stays with the property.
Schema reference_schema(const std::string& name, const Schema& hoisted) {
  Schema schema;
  schema.reference = component_schema_ref(name);
  schema.property_name = hoisted.property_name;
  return schema;
}

void hoist_in_content(json::OrderedMap<std::string, MediaTypeDecl>& content, NameRegistry& registry) {
  for (auto& [media_type, declaration] : content) {
    if (declaration.schema) hoist_named_inline_subschemas(*declaration.schema, registry);
  }
}

// The type names that the schemas below `schema` carry: a superset of the names that the pass looks up.
void collect_inline_type_names(const Schema& schema, std::set<std::string>& names) {
  walk_schema_tree(schema, [&](const Schema& node, const SchemaEdge&) {
    if (&node == &schema) return;
    if (std::optional<std::string> name = schema_type_name_override(node)) names.insert(std::move(*name));
  });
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
          schema = reference_schema(*name, schema);
          return;
        }
      } else {
        Schema taken = std::move(schema);
        schema = reference_schema(*name, taken);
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
  // A component is compared only with an inline schema of its name, so only those components are kept as
  // they were: a copy of every component would double the memory of a large document.
  std::set<std::string> inline_names;
  for (const auto& [name, schema] : document.components.schemas) collect_inline_type_names(schema, inline_names);
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      auto collect = [&](const json::OrderedMap<std::string, MediaTypeDecl>& content) {
        for (const auto& [media_type, declaration] : content) {
          if (declaration.schema) collect_inline_type_names(*declaration.schema, inline_names);
        }
      };
      if (operation->request_body) collect(operation->request_body->content);
      for (const auto& [status, response] : operation->responses) collect(response.content);
    }
  }
  // Without an inline schema that carries a type name there is nothing to hoist.
  if (inline_names.empty()) return;
  NameRegistry registry;
  for (const auto& [name, schema] : document.components.schemas) {
    if (!inline_names.contains(name)) continue;
    registry.insert_or_assign(name, std::make_pair(clone_without_type_names(schema), std::optional<Schema>()));
  }
  for (auto& [name, schema] : document.components.schemas) hoist_named_inline_subschemas(schema, registry);
  for (auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : path_item_operations(item)) {
      if (!operation_group_path(*operation, path, OwnNamingExtensions::Read).empty()) continue;
      if (operation->request_body) hoist_in_content(operation->request_body->content, registry);
      for (auto& [status, response] : operation->responses) hoist_in_content(response.content, registry);
    }
  }
  for (auto& [name, entry] : registry) {
    if (entry.second) document.components.schemas.insert_or_assign(name, std::move(*entry.second));
  }
}

}  // namespace tolvane::openapi
