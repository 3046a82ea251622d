// The values a document's schemas declare: the walk over every schema the document reaches, and the collectors.
#include "departures/rules/declared_values.h"

#include <limits>
#include <variant>

#include "openapi/query/path_item_operations.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::departures {

namespace {

// Serves parameters, request bodies and responses alike, as each keeps its media types in a map of
// this shape. A media type without a schema is passed over.
template <class ContentMap>
void visit_content(const ContentMap& content, const SchemaVisitor& visitor) {
  for (const auto& [media_type, media] : content) {
    if (media.schema) visit_schema(*media.schema, visitor);
  }
}

// A schema may sit on the parameter itself or under its content, so both places are walked.
void visit_parameter(const openapi::Parameter& parameter, const SchemaVisitor& visitor) {
  if (parameter.schema) visit_schema(*parameter.schema, visitor);
  visit_content(parameter.content, visitor);
}

// Values that are neither signed nor unsigned integers are dropped silently. The bound is checked
// before the cast, which would otherwise wrap: 9223372036854775807 is kept, 9223372036854775808 is
// left out.
void add_int64(std::set<std::int64_t>& examples, const json::Value& value) {
  if (value.is_signed()) {
    examples.insert(value.as_signed());
  } else if (value.is_unsigned() &&
             value.as_unsigned() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    examples.insert(static_cast<std::int64_t>(value.as_unsigned()));
  }
}

}  // namespace

// Depth first, each schema handed over before what it holds. No record is kept of schemas already
// seen, so the recursion ends only if the nesting does.
void visit_schema(const openapi::Schema& schema, const SchemaVisitor& visitor) {
  visitor(schema);
  for (const auto& [name, property] : schema.properties.values) visit_schema(property, visitor);
  if (schema.items) visit_schema(*schema.items, visitor);
  // The index must be tested first, since std::get throws std::bad_variant_access when the variant
  // holds another alternative.
  if (schema.additional_properties &&
      schema.additional_properties->index() == openapi::kAdditionalPropertiesSchema) {
    visit_schema(*std::get<openapi::kAdditionalPropertiesSchema>(*schema.additional_properties), visitor);
  }
  // Each pointer leads to a list that may be absent, hence the test of `*members` before
  // `**members` is read.
  for (const auto* members : {&schema.one_of, &schema.any_of, &schema.all_of}) {
    if (!*members) continue;
    for (const openapi::Schema& member : **members) visit_schema(member, visitor);
  }
}

void visit_document_schemas(const openapi::OpenApi* document, const SchemaVisitor& visitor) {
  if (document == nullptr) return;
  const openapi::Components& components = document->components;
  for (const auto& [name, schema] : components.schemas) visit_schema(schema, visitor);
  for (const auto& [name, parameter] : components.parameters) visit_parameter(parameter, visitor);
  // The paths are gone through twice, so the second path's parameters reach the visitor before the
  // first path's request bodies. Joining the two loops would change that order.
  for (const auto& [path, item] : document->paths) {
    for (const openapi::Parameter& parameter : item.parameters) visit_parameter(parameter, visitor);
    for (const auto& [method, operation] : path_item_operations(item)) {
      for (const openapi::Parameter& parameter : operation->parameters) visit_parameter(parameter, visitor);
    }
  }
  for (const auto& [name, body] : components.request_bodies) visit_content(body.content, visitor);
  for (const auto& [name, response] : components.responses) visit_content(response.content, visitor);
  for (const auto& [path, item] : document->paths) {
    for (const auto& [method, operation] : path_item_operations(item)) {
      if (operation->request_body) visit_content(operation->request_body->content, visitor);
      for (const auto& [key, response] : operation->responses) visit_content(response.content, visitor);
    }
  }
}

// Format and type must both match, so a string schema with format int64 adds nothing.
void collect_int64_examples(std::set<std::int64_t>& examples, const openapi::Schema& schema) {
  if (schema.format != "int64" || first_non_null_type(schema) != "integer") return;
  if (schema.example) add_int64(examples, *schema.example);
  for (const json::Value& example : schema.examples) add_int64(examples, example);
}

// A const of another kind, such as the number 5, is skipped, and equal strings from several
// schemas are kept once.
void collect_const_strings(std::set<std::string>& consts, const openapi::Schema& schema) {
  if (schema.const_value && schema.const_value->is_text()) consts.insert(schema.const_value->as_text());
}

}  // namespace tolvane::departures
