// References to the schema of a component response's media type become references to a component
// schema named after the response, which holds a copy of that schema.
#include "openapi/passes/hoist_response_schema_refs.h"

#include <vector>

#include "base/text_pieces.h"
#include "json/json_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_places.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::openapi {

namespace {

// Properties of its own, whatever its type, or "object" as its type.
bool has_properties_or_object_type(const Schema& schema) {
  // Properties alone are enough, so the type word matters only for a schema that lists none.
  if (!schema.properties.values.empty()) return true;
  const std::optional<std::string_view> type = first_non_null_type(schema);
  return type && *type == "object";
}

}  // namespace

// References are gathered as text and never followed, so schemas that refer to each other cannot
// make the recursion loop.
void collect_response_pointer_refs(const Schema& schema, std::set<std::string>& references) {
  if (schema.reference && schema.reference->starts_with(kComponentResponsesPrefix)) {
    references.insert(*schema.reference);
  }
  for_each_subschema(schema,
                     [&](const Schema& child, const SchemaEdge&) { collect_response_pointer_refs(child, references); });
}

// The whole text must match a key: a pointer that goes on below a rewritten one stays as it is.
void apply_ref_rewrites(Schema& schema, const std::map<std::string, std::string>& rewrites) {
  if (schema.reference) {
    if (auto found = rewrites.find(*schema.reference); found != rewrites.end()) schema.reference = found->second;
  }
  for_each_subschema(schema, [&](Schema& child, const SchemaEdge&) { apply_ref_rewrites(child, rewrites); });
}

// Gathers the pointers first, then adds the component schemas, and changes references only once
// the map is complete.
void hoist_response_schema_refs(OpenApi& document) {
  std::set<std::string> references;
  for_each_schema_place(document, [&](Schema& schema) { collect_response_pointer_refs(schema, references); });
  std::map<std::string, std::string> rewrites;
  for (const std::string& reference : references) {
    const std::vector<std::string_view> segments = base::split_slashes(reference);
    // "#/components/responses/NotFound/content/application~1json/schema" splits into "#",
    // "components", "responses", "NotFound", "content", "application~1json" and "schema": seven
    // pieces, with the name at 3 and the media type at 5. A pointer that goes deeper, such as one
    // ending in "schema/properties/id", has more pieces and is left alone.
    if (segments.size() != 7 || segments[4] != "content" || segments[6] != "schema") continue;
    // Decoding comes after the split, since a decoded "~1" is a slash and would add a piece.
    const std::string response_name = json::decode_pointer_token(segments[3]);
    const std::string media_type = json::decode_pointer_token(segments[5]);
    const Response* response = document.components.responses.get(response_name);
    if (response == nullptr) continue;
    const MediaTypeDecl* declaration = response->content.get(media_type);
    // A schema that is itself a reference, or is not object-like, gets no component, and pointers
    // to it stay.
    if (declaration == nullptr || !declaration->schema || declaration->schema->reference ||
        !has_properties_or_object_type(*declaration->schema))
      continue;
    if (!document.components.schemas.contains(response_name)) {
      document.components.schemas.insert_or_assign(response_name, *declaration->schema);
    }
    // The key keeps the escaped spelling found in the document, because the rewrite compares raw
    // text; the name is escaped again for the new pointer.
    rewrites.emplace(reference, component_schema_ref(json::pointer_token(response_name)));
  }
  if (rewrites.empty()) return;
  for_each_schema_place(document, [&](Schema& schema) { apply_ref_rewrites(schema, rewrites); });
}

}  // namespace tolvane::openapi
