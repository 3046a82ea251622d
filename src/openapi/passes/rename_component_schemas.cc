// TEMPORARY until the shared renaming lands: applies a map of old to new component-schema names.
#include "openapi/passes/rename_component_schemas.h"

#include "refs/schema_places.h"

namespace tolvane::openapi {

namespace {

constexpr std::string_view kPrefix = "#/components/schemas/";

void rewrite_ref(const RenameMap& renames, std::string& text) {
  if (!text.starts_with(kPrefix)) return;
  const std::string_view after = std::string_view(text).substr(kPrefix.size());
  const std::size_t slash = after.find('/');
  const std::string name(after.substr(0, slash));
  if (const std::string* renamed = renames.get(name)) {
    const std::string rest(slash == std::string_view::npos ? std::string_view() : after.substr(slash));
    text = std::string(kPrefix) + *renamed + rest;
  }
}

void rewrite_schema_refs(Schema& schema, const RenameMap& renames) {
  if (schema.reference) rewrite_ref(renames, *schema.reference);
  if (schema.discriminator) {
    for (auto& [value, target] : schema.discriminator->mapping) rewrite_ref(renames, target);
  }
  refs::for_each_child(schema, [&](Schema& child) { rewrite_schema_refs(child, renames); });
}

}  // namespace

void rename_component_schemas(OpenApi& document, const RenameMap& renames) {
  if (renames.empty()) return;
  json::OrderedMap<std::string, Schema> renamed;
  for (auto& [name, schema] : document.components.schemas) {
    const std::string* target = renames.get(name);
    const std::string key = target ? *target : name;
    if (!renamed.contains(key)) renamed.insert_or_assign(key, std::move(schema));
  }
  document.components.schemas = std::move(renamed);
  refs::for_each_schema_place(document, [&](Schema& schema) { rewrite_schema_refs(schema, renames); });
  for (auto& [path, item] : document.webhooks) {
    refs::for_each_path_item_schema(item, [&](Schema& schema) { rewrite_schema_refs(schema, renames); });
  }
}

}  // namespace tolvane::openapi
