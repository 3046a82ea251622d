// The hooks of every departure rule, one group per file of this folder; the rule table points at them.
#pragma once

#include <string_view>

#include "departures/departure_rules.h"

namespace tolvane::departures {

// Dependency floors of pyproject.toml raised to versions the SDK runs on.
bool accept_dependency_floor_raised(const FileView& view, std::string_view reference_line,
                                    std::string_view tolvane_line);
// Sub-client properties with their return annotation.
bool accept_subclient_return_annotation(const FileView& view, std::string_view reference_line,
                                        std::string_view tolvane_line);
bool accept_wrapped_subclient_return_annotation(const FileView& view, std::string_view tolvane_line);
// Invisible controls of the document written by their escapes.
bool accept_invisible_controls_escaped(const FileView& view, std::string_view reference_line,
                                       std::string_view tolvane_line);

// Properties that are an allOf of annotations and one inline composition, written as the composition.
LocateResult locate_annotated_composition_property(const FileView& view);
// Arguments named apart from an earlier argument of the same Python name.
LocateResult locate_arguments_named_apart(const FileView& view);
// Client methods named like a module or builtin their class body reads after them, escaped with "_".
LocateResult locate_methods_hiding_class_reads(const FileView& view);
// Fields named apart from an earlier field of the same Python name.
LocateResult locate_fields_named_apart(const FileView& view);
// Enum values whose member names meet, named apart.
LocateResult locate_enum_member_named_apart(const FileView& view);

// Inline schemas named apart from the type whose name they would form.
LocateResult locate_inline_type_twin(const FileView& view);
bool accept_inline_type_twin_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane);
// Discriminators that map, without oneOf or anyOf, a value to the schema itself: its own object, not a wrapper.
LocateResult locate_discriminator_mapping_itself(const FileView& view);
// Usage examples that build a union's variant with the required fields it inherits from the union's base.
LocateResult locate_variant_example_base_fields(const FileView& view);
// Component discriminators that map, without oneOf or anyOf, to a schema that does not exist, read as objects.
LocateResult locate_discriminator_mapping_nowhere(const FileView& view);
bool accept_discriminator_mapping_nowhere_file(const DepartureFacts& facts, std::string_view path,
                                               bool only_in_tolvane);
// Percent-encoded pointers into response schemas as composition members, copied where the reference names a type
// by the last segment.
LocateResult locate_percent_encoded_pointer_copies(const FileView& view);
// Body arguments inherited through a base that lowered to an alias or a discriminated union.
LocateResult locate_inherited_body_arguments(const FileView& view);
// Read-only arguments of an OpenAPI 3.0 inline body, optional.
LocateResult locate_read_only_optional_arguments(const FileView& view);

// Parameters and URL-encoded form properties sent in their declared style and explode.
LocateResult locate_declared_styles_sent(const FileView& view);
bool accept_declared_styles_import(const FileView& view, std::string_view tolvane_line);
bool accept_parameter_styles_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane);

// Multipart arrays of scalars sent as repeated fields, and object parts sent with their JSON content type.
LocateResult locate_multipart_parts_by_encoding(const FileView& view);

// URL-encoded form properties in the deepObject style, spread into bracketed fields.
LocateResult locate_deep_object_form_fields(const FileView& view);
bool accept_deep_object_form_import(const FileView& view, std::string_view tolvane_line);
bool accept_form_encoder_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane);

// A required JSON body admitting null, sent as null; a form's unused json import beside an argument named json.
bool accept_null_json_body_line(const FileView& view, std::string_view tolvane_line);
// Operations marked idempotent, whose request the runtime may then send again.
bool accept_idempotent_operation_line(const FileView& view, std::string_view tolvane_line);
// The transport rules documented: retries, timeouts and redirects in README.md, the timeout in the client docstring.
bool accept_transport_rules_pair(const FileView& view, std::string_view reference_line, std::string_view tolvane_line);
bool accept_transport_rules_line(const FileView& view, std::string_view tolvane_line);
LocateResult locate_unused_json_import(const FileView& view);

// JSON bodies of an allOf of one reference beside texts, sent as that reference.
LocateResult locate_lone_reference_all_of_body(const FileView& view);
// JSON bodies that refer to an array beside an empty `properties`, sent as the array.
LocateResult locate_array_body_beside_empty_properties(const FileView& view);
bool accept_array_body_type_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane);
bool accept_lone_reference_all_of_body_file(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane);

// Request bodies that are arrays of objects admitting null.
LocateResult locate_nullable_request_items(const FileView& view);

// Arrays that also declare properties.
LocateResult locate_items_over_array_properties(const FileView& view);
// Success bodies read as the JSON media type listed beside a text one, which their return type comes from.
LocateResult locate_json_beside_text_response(const FileView& view);
// Success responses offered only as a JSON-lines media type, streamed without a streaming extension.
LocateResult locate_json_lines_media_stream(const FileView& view);
// Lines of a JSON-lines stream that do not parse, raised rather than skipped.
LocateResult locate_unreadable_json_line_raises(const FileView& view);
// Responses read by their status as declared: other 2xx bodies, error bodies of text or admitting null.
LocateResult locate_responses_read_by_status(const FileView& view);
// Variant properties typed by the reference through a name whose module it never writes.
LocateResult locate_unwritten_variant_property_type(const FileView& view);
// Unions whose discriminant a member's schema does not require, written without pydantic's discriminator.
LocateResult locate_optional_discriminant_union(const FileView& view);

// Objects whose properties stand beside string-enum additionalProperties.
LocateResult locate_enum_map_model(const FileView& view);
bool accept_enum_map_model_file(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane);

// Sub-client packages named apart from the SDK's own modules.
bool accept_subclient_named_apart_line(const FileView& view, std::string_view reference_line,
                                       std::string_view tolvane_line);
bool accept_subclient_named_apart_file(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane);

// Package structure.
LocateResult locate_empty_namespace_package(const FileView& view);
bool accept_empty_namespace_file(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane);

// Components kept as modules for inline error bodies.
bool accept_error_body_component_module(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane);

// Identity headers and generator metadata.
bool accept_identity_header_prefix(const FileView& view, std::string_view reference_line,
                                   std::string_view tolvane_line);
bool accept_name_version_header_pair(const FileView& view, std::string_view reference_line,
                                     std::string_view tolvane_line);
bool accept_name_version_header_line(const FileView& view, std::string_view tolvane_line);
LocateResult locate_metadata_generator_config(const FileView& view);
LocateResult locate_constant_header_docs_arguments(const FileView& view);

// Base-path and SDK-variable documentation.
bool accept_lifted_positional_example(const FileView& view, std::string_view reference_line,
                                      std::string_view tolvane_line);
LocateResult locate_sdk_variable_docs_examples(const FileView& view);
LocateResult locate_lifted_base_path_docs_examples(const FileView& view);

// Example values judged against the document.
bool accept_docstring_dollar_escape(const FileView& view, std::string_view reference_line,
                                    std::string_view tolvane_line);
bool accept_docstring_example_escapes(const FileView& view, std::string_view reference_line,
                                     std::string_view tolvane_line);
bool accept_rounded_int64_example(const FileView& view, std::string_view reference_line,
                                  std::string_view tolvane_line);
bool accept_pattern_narrowed_enum_example(const FileView& view, std::string_view reference_line,
                                          std::string_view tolvane_line);

// Request-body examples.
LocateResult locate_binary_json_body_example(const FileView& view);
LocateResult locate_multipart_required_file_example(const FileView& view);
LocateResult locate_request_alias_reference_parameters(const FileView& view);

// Example values.
LocateResult locate_closed_empty_object_example(const FileView& view);
bool accept_closed_empty_object_line(const FileView& view, std::string_view reference_line,
                                     std::string_view tolvane_line);
LocateResult locate_date_header_constructor_example(const FileView& view);
LocateResult locate_repeated_credential_keyword(const FileView& view);
LocateResult locate_union_value_wrapper_example(const FileView& view);

// Documentation and signatures.
bool accept_client_class_casing(const FileView& view, std::string_view reference_line,
                                std::string_view tolvane_line);
bool accept_stream_return_type(const FileView& view, std::string_view reference_line,
                               std::string_view tolvane_line);
LocateResult locate_flat_pagination_docs(const FileView& view);
LocateResult locate_nullable_items_docs(const FileView& view);

// Examples that run as written.
bool accept_docstring_example_print(const FileView& view, std::string_view reference_line,
                                    std::string_view tolvane_line);
bool accept_stream_call_iterated(const FileView& view, std::string_view reference_line,
                                 std::string_view tolvane_line);
bool accept_stream_loop_line(const FileView& view, std::string_view tolvane_line);
LocateResult locate_environments_credentials(const FileView& view);

// Literal values in reference.md annotations.
bool accept_reference_literal_rewrite(const FileView& view, std::string_view reference_line,
                                      std::string_view tolvane_line);

// Form bodies.
LocateResult locate_url_encoded_file_form_content_type(const FileView& view);

// Server URL variables.
LocateResult locate_explicit_location_over_server_variables(const FileView& view);

// Header values.
bool accept_enum_header_value_text(const FileView& view, std::string_view reference_line,
                                    std::string_view tolvane_line);
LocateResult locate_parameter_value_text(const FileView& view);
bool accept_client_header_value_text(const FileView& view, std::string_view reference_line,
                                     std::string_view tolvane_line);
bool accept_constant_header_default_sent(const FileView& view, std::string_view reference_line,
                                         std::string_view tolvane_line);

// Request bodies and lazy-import blocks.
LocateResult locate_body_query_parameter_value(const FileView& view);
LocateResult locate_type_checking_import_order(const FileView& view);

// HEAD answers and server variable defaults.
bool accept_server_default_delimiters(const FileView& view, std::string_view reference_line,
                                      std::string_view tolvane_line);
LocateResult locate_head_response_body(const FileView& view);

// Binary bodies under */* or application/*.
LocateResult locate_wildcard_binary_body(const FileView& view);

// Headers required by every operation that declares them, taken as required client arguments.
LocateResult locate_required_client_headers(const FileView& view);
bool accept_required_client_header_pair(const FileView& view, std::string_view reference_line,
                                        std::string_view tolvane_line);
bool accept_required_client_header_line(const FileView& view, std::string_view tolvane_line);

// Unions told apart by their members' examples.
LocateResult locate_example_inferred_discriminator(const FileView& view);
bool accept_example_discriminant_field(const FileView& view, std::string_view tolvane_line);

// Names made from the title that could not work, replaced; the package moved with its name.
bool accept_title_name_replaced(const FileView& view, std::string_view reference_line,
                                std::string_view tolvane_line);
bool accept_title_package_file(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane);

}  // namespace tolvane::departures
