// TEMPORARY until the shared renaming lands: applies a map of old to new component-schema names.
#include "openapi/passes/rename_component_schemas.h"

#include "openapi/passes/reference_text.h"
#include "openapi/passes/schema_places.h"

namespace tolvane::openapi {

namespace {

void rewrite_ref(const RenameMap& renames, std::string& text) {
  const std::optional<PrefixedReference> split = split_after_prefix(text, kComponentSchemasPrefix);
  if (!split) return;
  // Only the name is exchanged and the rest is put back, so with Pet renamed to Animal, a
  // reference to a property inside Pet still points at that property inside Animal.
  if (const std::string* renamed = renames.get(std::string(split->name))) {
    text = component_schema_ref(*renamed) + std::string(split->rest);
  }
}

void rewrite_schema_refs(Schema& schema, const RenameMap& renames) {
  if (schema.reference) rewrite_ref(renames, *schema.reference);
  if (schema.discriminator) {
    // Mapping targets are reference texts too; one without the component prefix is left alone by
    // rewrite_ref.
    for (auto& [value, target] : schema.discriminator->mapping) rewrite_ref(renames, target);
  }
  for_each_subschema(schema, [&](Schema& child, const SchemaEdge&) { rewrite_schema_refs(child, renames); });
}

}  // namespace

void rename_component_schemas(OpenApi& document, const RenameMap& renames) {
  if (renames.empty()) return;
  json::OrderedMap<std::string, Schema> renamed;
  for (auto& [name, schema] : document.components.schemas) {
    const std::string* target = renames.get(name);
    const std::string key = target ? *target : name;
    // When two schemas arrive at the same key, the earlier one is kept and the later one is not
    // carried over.
    if (!renamed.contains(key)) renamed.insert_or_assign(key, std::move(schema));
  }
  document.components.schemas = std::move(renamed);
  // References are rewritten after the new map is in place, because the schemas in the old one
  // have been moved from.
  for_each_schema_place(document, [&](Schema& schema) { rewrite_schema_refs(schema, renames); });
  for (auto& [path, item] : document.webhooks) {
    for_each_path_item_schema(item, [&](Schema& schema) { rewrite_schema_refs(schema, renames); });
  }
}

}  // namespace tolvane::openapi
