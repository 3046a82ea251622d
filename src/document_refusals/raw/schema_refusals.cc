// The schema refusal driver and the walk over an operation's schemas.
#include "document_refusals/raw/schema_refusals.h"

#include <optional>
#include <set>
#include <string>
#include <unordered_set>

#include "base/departure.h"
#include "document_refusals/raw/declared_type_name.h"
#include "document_refusals/raw/global_header_names.h"
#include "document_refusals/raw/raw_tree.h"
#include "document_refusals/raw/raw_values.h"
#include "document_refusals/raw/raw_walker.h"
#include "document_refusals/raw/schema_check_context.h"
#include "document_refusals/raw/schema_reference_check.h"
#include "document_refusals/raw/schema_tree_check.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/json_pointer.h"
#include "naming/words.h"
#include "openapi/query/reference_text.h"

namespace tolvane::document_refusals {

namespace {

bool is_skipped_member(std::string_view key) {
  return key == "enum" || key == "links" || key == "example" || key == "default" || key == "headers" ||
         key == "examples" || key == "encoding" || is_extension_key(key);
}

bool is_text_enum(const json::Value& schema) {
  const json::Array* values = array_member(schema, "enum");
  if (values != nullptr && !values->empty()) {
    bool all_texts = true;
    for (const json::Value& value : *values) all_texts = all_texts && value.is_text();
    if (all_texts) return true;
  }
  return text_member(schema, "const") != nullptr;
}

Refused check_held_schema(const json::Value& holder, const json::Value& schema, SchemaCheckContext& context,
                          PlaceTrail::Place location, std::unordered_set<std::string_view>& visited) {
  const std::string* in = text_member(holder, "in");
  const SchemaCheckMode mode = in == nullptr    ? SchemaCheckMode::Nested
                               : *in == "query" ? SchemaCheckMode::QueryParameter
                                                : SchemaCheckMode::Parameter;
  const std::string* name = text_member(holder, "name");
  const PlaceTrail::Place schema_location = name != nullptr ? context.places.add(location, "/", *name, "/schema")
                                                             : context.places.add(location, "/schema");
  const json::Value* type = member(schema, "type");
  // Only Vorn needs the enum's type here: the client takes the header as a string, or each method takes it when
  // the operations allow different values.
  if (!departs(context.departures, base::Departure::kVornOnlyRefusalsLifted) && !reported(context.reported, DocumentRefusal::kGeneratorMissingType) && in != nullptr &&
      *in == "header" && name != nullptr &&
      is_global_header_name(context.global_header_names, *name) && !is_marked_ignored(schema) &&
      !has_member(schema, "$ref") && (type == nullptr || (type->is_text() && type->as_text() == "string")) &&
      is_text_enum(schema)) {
    return RefusalFinding(DocumentRefusal::kGeneratorMissingType, context.places.text(schema_location),
                          "move the schema into components/schemas and refer to it with $ref");
  }
  std::set<std::string> followed;
  TOLVANE_RETURN_REFUSAL(check_schema_references(schema, context, schema_location, false, followed));
  return check_schema_tree(schema, context, schema_location, mode, visited);
}

Refused check_operation_schemas(const json::Value& node, SchemaCheckContext& context,
                                PlaceTrail::Place location, std::unordered_set<std::string_view>& visited) {
  if (is_marked_ignored(node)) return std::nullopt;
  if (node.is_array()) {
    const json::Array& items = node.as_array();
    for (std::size_t i = 0; i < items.size(); ++i) {
      TOLVANE_RETURN_REFUSAL(
          check_operation_schemas(items[i], context, context.places.add(location, "/", {}, {}, i), visited));
    }
    return std::nullopt;
  }
  if (!node.is_object()) return std::nullopt;
  if (const std::string* reference = text_member(node, "$ref")) {
    if (reference->starts_with('#') && visited.insert(*reference).second) {
      if (const json::Value* target = json::follow_local_reference(context.document, *reference)) {
        TOLVANE_RETURN_REFUSAL(check_operation_schemas(
            *target, context, context.places.add(PlaceTrail::kNoParent, *reference), visited));
      }
    }
    return std::nullopt;
  }
  for (const auto& [key, value] : node.as_object()) {
    if (is_skipped_member(key)) continue;
    if (key == "schema") {
      TOLVANE_RETURN_REFUSAL(check_held_schema(node, value, context, location, visited));
    } else {
      TOLVANE_RETURN_REFUSAL(check_operation_schemas(value, context, context.places.add(location, "/", key), visited));
    }
  }
  return std::nullopt;
}

// The reference by which other schemas reach a component, for a key that a pointer writes as it stands. The
// walk of the component from its own place checks the same schemas, in the same modes and at the same places,
// as the walk of that reference's target: when either ends without a finding, the other would find nothing.
std::optional<std::string> plain_component_reference(std::string_view key) {
  if (key.empty() || key.find_first_of("~/") != std::string_view::npos) return std::nullopt;
  return openapi::component_schema_ref(key);
}

}  // namespace

Refused check_schema_refusals(const json::Value& document, const base::DepartureOptions& departures,
                              const ReportedRules* reported_rules) {
  // The walk cannot go on past a union that would grow without end: what lies after it stays unknown.
  if (reported(reported_rules, DocumentRefusal::kHeapExhausted)) return std::nullopt;
  SchemaShapes shapes(document);
  DanglingReferenceScreen dangling_references(document);
  SchemaCheckContext context{.document = document,
                             .departures = departures,
                             .shapes = shapes,
                             .dangling_references = dangling_references,
                             .reported = reported_rules};
  TypeNameMaps type_names = build_type_name_maps(shapes);
  context.object_types = std::move(type_names.object);
  context.model_types = std::move(type_names.model);
  if (!departs(departures, base::Departure::kVornOnlyRefusalsLifted)) context.global_header_names = global_header_names(document, context.model_types);

  if (const json::Object* schemas = component_schemas(document)) {
    std::size_t next_default = 0;
    std::size_t position = 0;
    for (const auto& [key, schema] : *schemas) {
      context.places.clear();
      const PlaceTrail::Place location = context.places.add(PlaceTrail::kNoParent, "components/schemas/", key);
      // Only a component with a named default whose name is a model's can be refused; the check's own walk
      // finds which property, and its place. Vorn refuses it; the SDK gives such an enum a name of its own, so
      // only a strict run does.
      bool model_default = false;
      for (; next_default < type_names.named_defaults.size() &&
             type_names.named_defaults[next_default].first == position;
           ++next_default) {
        auto it = context.model_types.find(type_names.named_defaults[next_default].second);
        model_default = model_default || (it != context.model_types.end() && it->second);
      }
      ++position;
      if (model_default && !departs(departures, base::Departure::kInlineTypeTwinNamedApart) &&
          !reported(reported_rules, DocumentRefusal::kNamedTypeDefault)) {
        TOLVANE_RETURN_REFUSAL(check_named_type_defaults(schema, naming::pascal_case(key), context, location,
                                                         context.model_types, TypeNaming::FromKeys));
      }
      const std::optional<std::string> reference = plain_component_reference(key);
      if (reference && context.clean_tree_references.contains(*reference)) continue;
      std::unordered_set<std::string_view> visited;
      TOLVANE_RETURN_REFUSAL(check_schema_tree(schema, context, location, SchemaCheckMode::Nested, visited));
      if (reference) context.clean_tree_references.insert(*reference);
    }
  }
  return walk_live_operations(document, [&](const json::Value& operation, const RawOperationSite& site) -> Refused {
    std::unordered_set<std::string_view> visited;
    context.places.clear();
    if (const json::Value* shared = member(*site.item, "parameters")) {
      TOLVANE_RETURN_REFUSAL(check_operation_schemas(
          *shared, context, context.places.add(PlaceTrail::kNoParent, "paths/", site.path_key, "/parameters"),
          visited));
    }
    const PlaceTrail::Place path_location = context.places.add(PlaceTrail::kNoParent, "paths/", site.path_key, "/");
    for (const std::string_view key : {"parameters", "requestBody", "responses"}) {
      if (const json::Value* part = member(operation, key)) {
        TOLVANE_RETURN_REFUSAL(check_operation_schemas(
            *part, context, context.places.add(path_location, site.method, "/", key), visited));
      }
    }
    return std::nullopt;
  });
}

}  // namespace tolvane::document_refusals
