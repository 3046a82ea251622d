// The passes of API lowering after the component types, in the order they run.
#include "ir/api/lowering_passes.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "ir/api/annotated_union_fields.h"
#include "ir/api/api_key_names.h"
#include "ir/api/body_flattening.h"
#include "ir/api/class_read_method_escapes.h"
#include "ir/api/client_auth_rules.h"
#include "ir/api/client_headers.h"
#include "ir/api/client_variables.h"
#include "ir/api/date_time_member_order.h"
#include "ir/api/endpoint_lowering.h"
#include "ir/api/environments_rules.h"
#include "ir/api/error_body_reconciliation.h"
#include "ir/api/error_body_types.h"
#include "ir/api/error_union.h"
#include "ir/api/event_union_discriminants.h"
#include "ir/api/field_names_apart.h"
#include "ir/api/grouped_types.h"
#include "ir/api/hidden_name_escapes.h"
#include "ir/api/lone_variant_discriminants.h"
#include "ir/api/method_names_apart.h"
#include "ir/api/model_bases.h"
#include "ir/api/operation_security.h"
#include "ir/api/required_nullable_arguments.h"
#include "ir/api/scope_enum.h"
#include "ir/api/shared_discriminant_variants.h"
#include "ir/api/subclient_names_apart.h"
#include "ir/api/subclients.h"
#include "ir/api/union_member_order.h"
#include "ir/api/variant_field_types.h"
#include "ir/types/example_literal.h"

namespace tolvane::ir {

ApiLowering::ApiLowering(const openapi::OpenApi& read, const LoweringOptions& given, LoweringState component_types,
                         SharedEndpoints* alike)
    : document(read), options(given), shared(alike), work(std::move(component_types)) {
  api.options = given;
}

namespace {

// The rows' functions, apart from the helpers of the other files a unity build compiles with this one.
namespace rows {

// The root definitions: the component types (made before the table), then the webhook payloads and the scope
// enum; of repeated names the last stays.
void webhook_payloads(ApiLowering& state) { state.payloads = lower_webhook_payloads(state.document, state.work.types); }

void oauth_scope_enum(ApiLowering& state) {
  if (std::optional<Enum> scopes = scope_enum(state.document)) {
    state.work.types.definitions.emplace_back(std::move(*scopes));
  }
}

void dedupe_root_definitions(ApiLowering& state) {
  state.api.replaced_type_names = dedupe_definitions_last_wins(state.work.types.definitions);
}

void component_schema_keys(ApiLowering& state) {
  state.api.component_schema_keys.reserve(state.document.components.schemas.size());
  for (const auto& [key, schema] : state.document.components.schemas) state.api.component_schema_keys.push_back(key);
}

void client_headers(ApiLowering& state) {
  state.api.client_headers = collect_client_headers(state.document, state.options.departures).headers;
}

// Endpoint lowering reads the root definitions by name, and shares the component types' merge memo.
void operation_endpoints(ApiLowering& state) {
  EndpointLoweringInputs inputs = endpoint_lowering_inputs(
      state.document, state.work.types.definitions, state.options.departures,
      [](const json::Value& value, bool int64) { return ExampleLiteral::of_python(value, int64); });
  inputs.merge_memo = state.work.types.merge_memo;
  inputs.own_naming_extensions = state.options.own_naming_extensions;
  inputs.least_operations_apart = state.options.spread.least_operations;
  LoweredEndpoints lowered =
      lower_endpoints(inputs, state.work.namespaced, state.shared,
                      departs(state.options.departures, base::Departure::kVornOnlyRefusalsLifted));
  state.work.endpoints = std::move(lowered.endpoints);
  state.api.replaced_endpoints = std::move(lowered.replaced);
}

void dedupe_operation_types(ApiLowering& state) {
  state.api.replaced_operation_type_names = dedupe_namespaced_types(state.work.namespaced);
}

void error_bodies_reconciled(ApiLowering& state) { reconcile_error_bodies(state.document, state.work.endpoints); }

void error_classes(ApiLowering& state) { state.api.errors = error_union(state.work.endpoints); }

void request_bodies_flattened(ApiLowering& state) {
  flatten_request_bodies(state.document, state.work, state.options.own_naming_extensions);
}

void error_body_types(ApiLowering& state) { lower_error_bodies(state.document, state.api.errors, state.work.types); }

void client_environments(ApiLowering& state) {
  state.api.environments =
      build_environments(state.document, state.options.client_class_name, state.options.departures);
}

void grouped_types(ApiLowering& state) {
  move_grouped_types(state.document, state.payloads, state.work.types.definitions, state.work.namespaced);
}

void variant_field_types(ApiLowering& state) {
  retarget_unwritten_variant_field_types(state.work.types.definitions, state.work.namespaced);
}

void variants_of_one_value(ApiLowering& state) {
  merge_variants_of_one_value(state.work.types.definitions, state.work.namespaced);
}

// The flat layout writes no pager; a literal enum type makes no header an enum.
void endpoint_settings(ApiLowering& state) {
  for (Endpoint& endpoint : state.work.endpoints) {
    if (state.options.layout == settings::Layout::Flat) {
      endpoint.pagination_dropped = endpoint.pagination.has_value();
      endpoint.pagination.reset();
    }
    if (state.options.enum_type == settings::EnumType::Literals) {
      for (HeaderParameter& parameter : endpoint.header_parameters) parameter.is_enum = false;
    }
  }
}

void required_nullable_arguments(ApiLowering& state) {
  if (!departs(state.options.departures, base::Departure::kRequiredNullableArgument)) return;
  for (Endpoint& endpoint : state.work.endpoints) mark_required_nullable_arguments(endpoint);
}

void subclients(ApiLowering& state) {
  state.api.subclient_paths = subclient_paths(state.document, state.options.own_naming_extensions);
  state.api.subclient_titles = subclient_titles(state.document, state.options.own_naming_extensions);
}

void client_auth(ApiLowering& state) {
  state.api.auth = lower_client_auth(state.document);
  state.api.api_key_names = api_key_names(state.document);
}

void client_variables(ApiLowering& state) { state.api.client_variables = collect_client_variables(state.document); }

// The working lists become the API's; every pass after this one works on the API alone.
void assemble(ApiLowering& state) {
  if (state.assembled) return;
  if (state.document.date_scalars) state.api.date_scalars = *state.document.date_scalars;
  state.api.type_definitions = std::move(state.work.types.definitions);
  state.api.namespaced_types = std::move(state.work.namespaced);
  state.api.unexported_type_names = std::move(state.work.unexported_type_names);
  state.api.endpoints = std::move(state.work.endpoints);
  state.assembled = true;
}

void operation_security(ApiLowering& state) {
  if (departs(state.options.departures, base::Departure::kOperationSecurityCredentials)) {
    lower_operation_security(state.document, state.api);
  }
}

// The lists grew by doubling; a large API's lists would keep up to as much room again through emission.
void shrink_lists(ApiLowering& state) {
  state.api.type_definitions.shrink_to_fit();
  state.api.namespaced_types.shrink_to_fit();
  state.api.endpoints.shrink_to_fit();
}

void subclients_apart(ApiLowering& state) {
  if (departs(state.options.departures, base::Departure::kSubclientNamedApart)) name_subclients_apart(state.api);
}

void methods_apart(ApiLowering& state) {
  if (departs(state.options.departures, base::Departure::kVornOnlyRefusalsLifted)) {
    state.api.renamed_methods = name_methods_apart(state.api.endpoints, state.api.subclient_paths);
  }
}

void methods_apart_from_class_reads(ApiLowering& state) {
  if (departs(state.options.departures, base::Departure::kMethodsNamedApartFromClassReads)) {
    escape_methods_hiding_class_reads(state.api);
  }
}

void model_bases(ApiLowering& state) { settle_model_bases(state.api); }

void lone_variant_discriminants(ApiLowering& state) { require_lone_variant_discriminants(state.api); }

void event_union_discriminators(ApiLowering& state) { keep_event_union_discriminators(state.api); }

void hiding_names(ApiLowering& state) { escape_hiding_names(state.api); }

void fields_apart(ApiLowering& state) {
  if (departs(state.options.departures, base::Departure::kFieldsNamedApart)) name_fields_apart(state.api);
}

void date_time_member_order(ApiLowering& state) {
  if (departs(state.options.departures, base::Departure::kDateUnionDateTimeFirst)) {
    order_date_times_before_dates(state.api);
  }
}

void union_member_order(ApiLowering& state) { order_enums_before_lenient_members(state.api); }

void annotated_union_fields(ApiLowering& state) {
  if (departs(state.options.departures, base::Departure::kAnnotatedUnionFieldWithoutValue)) {
    mark_annotated_union_fields(state.api);
  }
}

constexpr std::array<LoweringPass, 34> kPasses = {{
    {"lower_webhook_payloads", "", webhook_payloads},
    {"scope_enum", "lower_webhook_payloads", oauth_scope_enum},
    {"dedupe_root_definitions", "lower_webhook_payloads scope_enum", dedupe_root_definitions},
    {"component_schema_keys", "", component_schema_keys},
    {"collect_client_headers", "", client_headers},
    {"lower_endpoints", "dedupe_root_definitions", operation_endpoints},
    {"dedupe_namespaced_types", "lower_endpoints", dedupe_operation_types},
    {"reconcile_error_bodies", "lower_endpoints", error_bodies_reconciled},
    {"error_union", "reconcile_error_bodies", error_classes},
    {"flatten_request_bodies", "dedupe_namespaced_types", request_bodies_flattened},
    // The error bodies are appended once the flattened models have left the root definitions.
    {"lower_error_bodies", "error_union flatten_request_bodies", error_body_types},
    {"build_environments", "", client_environments},
    {"move_grouped_types", "lower_webhook_payloads flatten_request_bodies lower_error_bodies", grouped_types},
    // Looks the fields up by type name wherever the definitions are, once every definition is made.
    {"retarget_unwritten_variant_field_types", "lower_error_bodies", variant_field_types},
    {"merge_variants_of_one_value", "retarget_unwritten_variant_field_types", variants_of_one_value},
    {"apply_endpoint_settings", "lower_endpoints", endpoint_settings},
    {"mark_required_nullable_arguments", "lower_endpoints", required_nullable_arguments},
    {"subclient_paths", "", subclients},
    {"lower_client_auth", "", client_auth},
    {"collect_client_variables", "", client_variables},
    {"assemble_api",
     "move_grouped_types merge_variants_of_one_value apply_endpoint_settings mark_required_nullable_arguments",
     assemble},
    {"lower_operation_security", "assemble_api lower_client_auth collect_client_headers collect_client_variables",
     operation_security},
    {"shrink_lists", "assemble_api", shrink_lists},
    // The sub-clients take their final names before the methods, which are named apart from them.
    {"name_subclients_apart", "assemble_api subclient_paths error_union build_environments", subclients_apart},
    {"name_methods_apart", "name_subclients_apart", methods_apart},
    // Appends to the renames name_methods_apart gives.
    {"escape_methods_hiding_class_reads", "name_methods_apart", methods_apart_from_class_reads},
    {"settle_model_bases", "assemble_api", model_bases},
    {"require_lone_variant_discriminants", "settle_model_bases", lone_variant_discriminants},
    {"keep_event_union_discriminators", "assemble_api", event_union_discriminators},
    // A discriminant without a default binds no name that a field could read.
    {"escape_hiding_names", "require_lone_variant_discriminants", hiding_names},
    // Names apart the fields the escapes renamed too, over the bases as settled.
    {"name_fields_apart", "escape_hiding_names settle_model_bases", fields_apart},
    {"order_date_times_before_dates", "assemble_api", date_time_member_order},
    // Sees the date-time members where they now stand.
    {"order_enums_before_lenient_members", "assemble_api order_date_times_before_dates", union_member_order},
    // Reads whether each union keeps pydantic's discriminator, once the discriminants are settled.
    {"mark_annotated_union_fields", "require_lone_variant_discriminants keep_event_union_discriminators",
     annotated_union_fields},
}};

}  // namespace rows

}  // namespace

std::span<const LoweringPass> lowering_passes() { return rows::kPasses; }

LoweredApi run_lowering_passes(ApiLowering& lowering, std::string_view last) {
  for (const LoweringPass& pass : rows::kPasses) {
    pass.run(lowering);
    if (pass.name == last) break;
  }
  // Stopped before the lists became the API's: they are shown where they will be.
  rows::assemble(lowering);
  return std::move(lowering.api);
}

}  // namespace tolvane::ir
