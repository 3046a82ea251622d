// Renaming of component schemas: new keys in place, and every reference to a renamed component rewritten.
#include "openapi/passes/component_renames.h"

#include "json/json_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

// One map of renames drives everything: the component schemas are rekeyed first, then every schema
// tree goes through the reference rewriter, which changes a text only when it names a renamed
// component. A text must pass through once: with A to B and B to C, a second pass would turn a
// reference to A into C.
void rewrite_schema_ref(const SchemaRenames& renames, std::string& text) {
  const std::optional<PrefixedReference> split = split_after_prefix(text, kComponentSchemasPrefix);
  if (!split) return;
  const std::string* renamed = renames.get(split->name);
  // A key with "/" or "~" is written as a pointer token ("a~1b" for "a/b").
  if (renamed == nullptr && split->name.find('~') != std::string_view::npos) {
    renamed = renames.get(json::decode_pointer_token(split->name));
  }
  if (renamed == nullptr) return;
  std::string rewritten = component_schema_ref(*renamed);
  // The path below the component is kept: with Pet renamed to Animal,
  // "#/components/schemas/Pet/properties/id" ends in "Animal/properties/id".
  rewritten.append(split->rest);
  text = std::move(rewritten);
}

void rewrite_schema_refs(Schema& schema, const SchemaRenames& renames) {
  walk_schema_tree(schema, [&](Schema& s, const SchemaEdge&) {
    if (s.reference) rewrite_schema_ref(renames, *s.reference);
    if (s.discriminator) {
      for (auto& [value, reference] : s.discriminator->mapping) rewrite_schema_ref(renames, reference);
    }
  });
}

void rewrite_path_item_refs(PathItem& item, const SchemaRenames& renames) {
  for_each_path_item_schema(item, [&](Schema& schema) { rewrite_schema_refs(schema, renames); });
}

void rename_component_schemas(OpenApi& document, const SchemaRenames& renames) {
  if (renames.empty()) return;
  auto& schemas = document.components.schemas;
  // Filling a separate map lets two names be swapped, A to B and B to A, without one entry
  // displacing the other.
  std::remove_reference_t<decltype(schemas)> renamed;
  renamed.reserve(schemas.size());
  for (auto& [name, schema] : schemas) {
    const std::string* new_name = renames.get(name);
    const std::string& key = new_name != nullptr ? *new_name : name;
    // With only A renamed to B and a B listed later, A's schema takes the key, and references to
    // either name then reach it.
    if (!renamed.contains(key)) renamed.insert_or_assign(key, std::move(schema));
  }
  schemas = std::move(renamed);
  for_each_schema_place(document, [&](Schema& schema) { rewrite_schema_refs(schema, renames); });
  for (auto& [name, item] : document.webhooks) rewrite_path_item_refs(item, renames);
}

}  // namespace tolvane::openapi
