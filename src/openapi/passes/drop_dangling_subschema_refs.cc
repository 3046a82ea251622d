// References into an existing component schema whose path leads nowhere are removed and the schema
// is marked.
#include "openapi/passes/drop_dangling_subschema_refs.h"

#include <set>
#include <string>
#include <vector>

#include "openapi/model/composition.h"
#include "openapi/passes/drop_dangling_schema_refs.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_place_names.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

// The references that point inside a component, the only ones that can dangle here.
void collect(const Schema& schema, std::set<std::string>& references) {
  if (schema.reference && ref_points_into_component(*schema.reference)) references.insert(*schema.reference);
  for_each_subschema(schema, [&](const Schema& child, const SchemaEdge&) { collect(child, references); });
}

bool is_composition_word(std::string_view word) { return word == "allOf" || word == "oneOf" || word == "anyOf"; }

// A pointer into an existing component made only of items, property and composition-member steps, ending
// in an items or property step, whose walk through the component fails.
bool is_dangling(const SchemaEntries& schemas, const std::string& reference) {
  const std::optional<std::vector<std::string>> segments = component_pointer_segments(reference);
  if (!segments || segments->size() < 2) return false;
  const Schema* at = schemas.get((*segments)[0]);
  if (at == nullptr) return false;
  // References into a component's `definitions` are followed only for required properties: the others are
  // read as Any, as the reference generator reads them.
  if (takes_definitions_step(*segments)) return true;
  bool ends_in_member = false;
  for (std::size_t i = 1; i < segments->size();) {
    const std::string& word = (*segments)[i];
    const std::size_t width = word == "items" ? 1 : 2;
    if (word != "items" && word != "properties" && !is_composition_word(word)) return false;
    if (i + width > segments->size()) return false;
    ends_in_member = is_composition_word(word);
    i += width;
  }
  if (ends_in_member) return false;
  return walk_component_path(*at, *segments, 1, false) == nullptr;
}

base::Warning dropped_reference_warning(const SchemaEntries& schemas, const std::string& place,
                                        const std::string& reference) {
  const std::optional<std::vector<std::string>> segments = component_pointer_segments(reference);
  const Schema* component = segments ? schemas.get((*segments)[0]) : nullptr;
  if (component == nullptr || !takes_definitions_step(*segments) ||
      walk_component_path(*component, *segments, 1, true) == nullptr) {
    return dangling_reference_warning(place, reference);
  }
  return {place,
          "its $ref `" + reference + "` points into a component's `definitions`, which tolvane follows only as the "
          "whole schema of a required property, so the schema is read without a type (typing.Any); keep the schema under the "
          "component's `$defs` or in components/schemas",
          base::WarningKind::SchemaWithoutType};
}

struct Rewriter {
  const SchemaEntries& schemas;
  const std::set<std::string>& dangling;
  base::Warnings* warnings;

  // `place` names the schema while warnings are collected; it is left as it was found.
  void rewrite(Schema& schema, bool is_items, std::string& place) const {
    if (!schema.reference && !schema.ty && schema.properties.values.empty() && !schema.one_of && !schema.any_of &&
        schema.all_of && schema.all_of->size() == 1 && (*schema.all_of)[0].reference &&
        dangling.contains(*(*schema.all_of)[0].reference)) {
      if (warnings != nullptr) {
        warnings->push_back(dropped_reference_warning(schemas, place + "/allOf/0", *(*schema.all_of)[0].reference));
      }
      schema.all_of.reset();
      schema.unresolved_reference = true;
    }
    if (schema.reference && !is_items && dangling.contains(*schema.reference)) {
      if (warnings != nullptr) warnings->push_back(dropped_reference_warning(schemas, place, *schema.reference));
      schema.reference.reset();
      schema.unresolved_reference = true;
    }
    const Schema* items = schema.items.get();
    for_each_subschema(schema, [&](Schema& child, const SchemaEdge& edge) {
      const std::size_t size = place.size();
      if (warnings != nullptr) append_edge_name(place, edge);
      rewrite(child, &child == items, place);
      place.resize(size);
    });
  }
};

}  // namespace

void drop_dangling_subschema_refs(OpenApi& document, base::Warnings* warnings) {
  std::set<std::string> references;
  for_each_schema_place(document, [&](Schema& schema) { collect(schema, references); });
  std::set<std::string> dangling;
  for (const std::string& reference : references) {
    if (is_dangling(document.components.schemas, reference)) dangling.insert(reference);
  }
  if (dangling.empty()) return;
  const Rewriter rewriter{document.components.schemas, dangling, warnings};
  for_each_named_schema_place(document,
                              [&](Schema& schema, std::string& place) { rewriter.rewrite(schema, false, place); });
}

}  // namespace tolvane::openapi
