// The rule table: each id with the hooks of its rule.
#include "departures/departure_rules.h"

#include <algorithm>
#include <utility>

#include "departures/rules/rule_hooks.h"

namespace tolvane::departures {

namespace {

struct RuleEntry {
  std::string_view id;
  DepartureRule rule;
};

constexpr std::array<RuleEntry, kDepartureRuleCount> kRules = {{
    {"annotated-composition-property", {.locate = locate_annotated_composition_property}},
    {"arguments-named-apart", {.locate = locate_arguments_named_apart}},
    {"array-body-beside-empty-properties",
     {.locate = locate_array_body_beside_empty_properties, .accept_unpaired_file = accept_array_body_type_module}},
    {"binary-json-body-example", {.locate = locate_binary_json_body_example}},
    {"body-query-parameter-value", {.locate = locate_body_query_parameter_value}},
    {"closed-empty-object-example",
     {.locate = locate_closed_empty_object_example, .accept_hunk = accept_closed_empty_object_line}},
    {"constant-header-default-sent", {.accept_hunk = accept_constant_header_default_sent}},
    {"constant-header-docs-arguments", {.locate = locate_constant_header_docs_arguments}},
    {"date-header-constructor-example", {.locate = locate_date_header_constructor_example}},
    {"declared-styles-sent",
     {.locate = locate_declared_styles_sent,
      .accept_line = accept_declared_styles_import,
      .accept_unpaired_file = accept_parameter_styles_module}},
    {"deep-object-form-fields",
     {.locate = locate_deep_object_form_fields,
      .accept_line = accept_deep_object_form_import,
      .accept_unpaired_file = accept_form_encoder_module}},
    {"dependency-floors-raised", {.accept_hunk = accept_dependency_floor_raised}},
    {"discriminator-mapping-itself", {.locate = locate_discriminator_mapping_itself}},
    {"discriminator-mapping-nowhere",
     {.locate = locate_discriminator_mapping_nowhere,
      .accept_unpaired_file = accept_discriminator_mapping_nowhere_file}},
    {"docstring-example-escapes", {.accept_hunk = accept_docstring_example_escapes}},
    {"docstring-example-yield", {.accept_hunk = accept_docstring_example_print}},
    {"docstring-literal-dollar-escape", {.accept_hunk = accept_docstring_dollar_escape}},
    {"empty-namespace-package",
     {.locate = locate_empty_namespace_package, .accept_unpaired_file = accept_empty_namespace_file}},
    {"enum-header-value-text", {.accept_hunk = accept_enum_header_value_text}},
    {"enum-member-named-apart", {.locate = locate_enum_member_named_apart}},
    {"environments-snippet-credentials", {.locate = locate_environments_credentials}},
    {"error-body-flattened-component-module", {.accept_unpaired_file = accept_error_body_component_module}},
    {"example-inferred-discriminator",
     {.locate = locate_example_inferred_discriminator, .accept_line = accept_example_discriminant_field}},
    {"explicit-location-over-server-variables",
     {.locate = locate_explicit_location_over_server_variables}},
    {"fields-named-apart", {.locate = locate_fields_named_apart}},
    {"flat-pagination-pager-docs", {.locate = locate_flat_pagination_docs}},
    {"head-response-body", {.locate = locate_head_response_body}},
    {"idempotent-operation-sent-again", {.accept_line = accept_idempotent_operation_line}},
    {"inherited-body-arguments", {.locate = locate_inherited_body_arguments}},
    {"init-type-checking-import-order", {.locate = locate_type_checking_import_order}},
    {"inline-type-twin-named-apart",
     {.locate = locate_inline_type_twin, .accept_unpaired_file = accept_inline_type_twin_module}},
    {"int64-example-rounded-out-of-range", {.accept_hunk = accept_rounded_int64_example}},
    {"invisible-controls-escaped", {.accept_hunk = accept_invisible_controls_escaped}},
    {"items-over-array-properties", {.locate = locate_items_over_array_properties}},
    {"json-beside-text-response", {.locate = locate_json_beside_text_response}},
    {"json-lines-media-type-stream", {.locate = locate_json_lines_media_stream}},
    {"lifted-base-path-docs-examples", {.locate = locate_lifted_base_path_docs_examples}},
    {"lifted-base-path-positional-example", {.accept_hunk = accept_lifted_positional_example}},
    {"lone-reference-all-of-body",
     {.locate = locate_lone_reference_all_of_body, .accept_unpaired_file = accept_lone_reference_all_of_body_file}},
    {"methods-named-apart-from-class-reads", {.locate = locate_methods_hiding_class_reads}},
    {"multipart-object-required-file-example", {.locate = locate_multipart_required_file_example}},
    {"multipart-parts-by-encoding", {.locate = locate_multipart_parts_by_encoding}},
    {"nullable-items-docs", {.locate = locate_nullable_items_docs}},
    {"nullable-request-items-annotation", {.locate = locate_nullable_request_items}},
    {"optional-discriminant-union", {.locate = locate_optional_discriminant_union}},
    {"parameter-value-text",
     {.locate = locate_parameter_value_text, .accept_hunk = accept_client_header_value_text}},
    {"pattern-narrowed-enum-example", {.accept_hunk = accept_pattern_narrowed_enum_example}},
    {"percent-encoded-pointer-copies", {.locate = locate_percent_encoded_pointer_copies}},
    {"properties-beside-enum-map", {.locate = locate_enum_map_model, .accept_unpaired_file = accept_enum_map_model_file}},
    {"read-only-required-optional", {.locate = locate_read_only_optional_arguments}},
    {"readme-client-class-casing", {.accept_hunk = accept_client_class_casing}},
    {"reference-literal-annotation-rewrite", {.accept_hunk = accept_reference_literal_rewrite}},
    {"repeated-credential-example-keyword", {.locate = locate_repeated_credential_keyword}},
    {"request-alias-reference-parameters", {.locate = locate_request_alias_reference_parameters}},
    {"required-client-header-argument",
     {.locate = locate_required_client_headers,
      .accept_hunk = accept_required_client_header_pair,
      .accept_line = accept_required_client_header_line}},
    {"required-null-json-body", {.accept_line = accept_null_json_body_line}},
    {"responses-read-by-status", {.locate = locate_responses_read_by_status}},
    {"sdk-identity-header-prefix", {.accept_hunk = accept_identity_header_prefix}},
    {"sdk-name-version-headers",
     {.accept_hunk = accept_name_version_header_pair, .accept_line = accept_name_version_header_line}},
    {"sdk-variable-docs-examples", {.locate = locate_sdk_variable_docs_examples}},
    {"server-variable-default-delimiters", {.accept_hunk = accept_server_default_delimiters}},
    {"stream-docs-iteration", {.accept_hunk = accept_stream_call_iterated, .accept_line = accept_stream_loop_line}},
    {"stream-reference-return-type", {.accept_hunk = accept_stream_return_type}},
    {"subclient-named-apart",
     {.accept_hunk = accept_subclient_named_apart_line, .accept_unpaired_file = accept_subclient_named_apart_file}},
    {"subclient-return-annotation",
     {.accept_hunk = accept_subclient_return_annotation, .accept_line = accept_wrapped_subclient_return_annotation}},
    {"title-names-replaced",
     {.accept_hunk = accept_title_name_replaced, .accept_unpaired_file = accept_title_package_file}},
    {"transport-rules-documented",
     {.accept_hunk = accept_transport_rules_pair, .accept_line = accept_transport_rules_line}},
    {"union-value-wrapper-docs-example", {.locate = locate_union_value_wrapper_example}},
    {"union-variant-example-base-fields", {.locate = locate_variant_example_base_fields}},
    {"unreadable-json-line-raises", {.locate = locate_unreadable_json_line_raises}},
    {"unused-form-json-import", {.locate = locate_unused_json_import}},
    {"unwritten-variant-property-type", {.locate = locate_unwritten_variant_property_type}},
    {"url-encoded-file-form-content-type", {.locate = locate_url_encoded_file_form_content_type}},
    {"vorn-metadata-generator-config", {.locate = locate_metadata_generator_config}},
    {"wildcard-binary-body", {.locate = locate_wildcard_binary_body}},
}};

template <std::size_t... I>
constexpr std::array<std::string_view, kDepartureRuleCount> ids_of(std::index_sequence<I...>) {
  return {kRules[I].id...};
}

}  // namespace

const std::array<std::string_view, kDepartureRuleCount> departure_rule_ids =
    ids_of(std::make_index_sequence<kDepartureRuleCount>());

std::optional<DepartureRule> lookup_departure_rule(std::string_view id) {
  auto found = std::find_if(kRules.begin(), kRules.end(), [&](const RuleEntry& entry) { return entry.id == id; });
  if (found == kRules.end()) return std::nullopt;
  return found->rule;
}

}  // namespace tolvane::departures
