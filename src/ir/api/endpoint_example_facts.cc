// The facts usage examples read from an endpoint. Each fact is the effect of one decision the endpoint
// lowering already made; this is the one place that says which.
#include "ir/api/endpoint_example_facts.h"

#include "ir/api/endpoint.h"
#include "ir/api/request_body_helpers.h"

namespace tolvane::ir {

namespace {

// A single "*/*" body whose schema (or its component) is a binary string.
bool binary_upload(const openapi::OpenApi& document, const openapi::Operation& operation, const Endpoint& endpoint) {
  if (!endpoint.body || !std::holds_alternative<SingleBody>(*endpoint.body) || !operation.request_body) return false;
  const openapi::MediaTypeDecl* any = operation.request_body->content.get("*/*");
  if (any == nullptr || !any->schema || operation.request_body->content.contains("application/json")) return false;
  return is_binary_string_ref(document, *any->schema);
}

ExamplePropertyOrder property_order(BodyInheritance inheritance) {
  switch (inheritance) {
    case BodyInheritance::None:
      return ExamplePropertyOrder::Body;
    case BodyInheritance::ExtendsBase:
      return ExamplePropertyOrder::Inheritance;
    case BodyInheritance::ExtendsBaseAndIsExtended:
      return ExamplePropertyOrder::Declaration;
  }
  return ExamplePropertyOrder::Body;
}

}  // namespace

EndpointExampleFacts endpoint_example_facts(const openapi::OpenApi& document, const openapi::Operation& operation,
                                            const Endpoint& endpoint) {
  EndpointExampleFacts facts;
  // The order in which a body's properties are shown follows how the body extends referenced bases.
  facts.property_order = property_order(endpoint.body_schema.inheritance);
  // Examples built from placeholders show none of the document's own example texts.
  facts.examples_suppressed = endpoint.synthetic_examples;
  facts.text_response = endpoint.response_kind.text;
  facts.binary_upload = binary_upload(document, operation, endpoint);
  // Reference pages name a split operation by its streaming method.
  facts.reference_method_name = endpoint.stream_method_name;
  for (const QueryParameter& parameter : endpoint.query_parameters) {
    QueryParameterExampleFacts query;
    query.wire_name = parameter.name;
    query.allow_multiple = parameter.non_null_array && !parameter.comma_separated;
    query.single_item = parameter.array_or_scalar;
    query.example_usable = parameter.primitive;
    facts.query_parameters.push_back(std::move(query));
  }
  if (endpoint.body) {
    const std::vector<BodyProperty>* properties = nullptr;
    if (const auto* inline_body = std::get_if<InlineBody>(&*endpoint.body)) properties = &inline_body->properties;
    if (const auto* form = std::get_if<FormBody>(&*endpoint.body)) properties = &form->properties;
    if (properties != nullptr) {
      for (const BodyProperty& property : *properties) {
        PropertyExampleFacts fact;
        fact.wire_name = property.wire_name;
        fact.null_default = property.is_nullable_read_only;
        fact.sample_date = property.example_from_schema;
        fact.example_only = property.example_applied;
        facts.properties.push_back(std::move(fact));
      }
    }
    facts.form_examples = std::holds_alternative<FormBody>(*endpoint.body);
    if (const auto* form = std::get_if<FormBody>(&*endpoint.body)) {
      for (const BodyProperty& property : form->properties) facts.upload_guard = facts.upload_guard || property.is_file;
    }
  }
  // No lowering decision of ours asks for these three. Each would make the snippet call the method with
  // arguments it does not take: a digit-led property under its field name ("f_2fa") where the method takes
  // "_2fa", path parameters left out although the method requires them. Unconverted literals stay limited to
  // the types whose literal reads back as written.
  facts.digit_keyword = false;
  facts.literal_conversion = false;
  facts.path_arguments_suppressed = false;
  return facts;
}

}  // namespace tolvane::ir
