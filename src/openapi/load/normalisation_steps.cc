// The fixed sequence in which a loaded document is normalised: 26 passes, the loader's apiKey check after the
// second, and two validations between passes 22 and 23.
#include "openapi/load/normalisation_steps.h"

#include <array>

#include "openapi/passes/apply_discriminated_flags.h"
#include "openapi/passes/drop_dangling_schema_refs.h"
#include "openapi/passes/drop_dangling_subschema_refs.h"
#include "openapi/passes/drop_scalar_compositions.h"
#include "openapi/passes/hoist_named_inline_schemas.h"
#include "openapi/passes/hoist_response_schema_refs.h"
#include "openapi/passes/inline_schema_property_refs.h"
#include "openapi/passes/mark_nullable_references.h"
#include "openapi/passes/rename_body_collisions.h"
#include "openapi/passes/rename_union_schemas.h"
#include "openapi/passes/settle_unlisted_required.h"
#include "openapi/passes/split_type_lists.h"
#include "refs/ref_resolver.h"

namespace tolvane::openapi {

namespace {

// A pass that rewrites the document in place and cannot fail.
template <void (*Pass)(OpenApi&)>
cli::Status in_place(NormalisationState& state) {
  Pass(state.document);
  return {};
}

// Pass 3 hands the names of the component schemas it inlined on to pass 24.
cli::Status run_resolve_external_refs(NormalisationState& state) {
  cli::Result<std::set<std::string>> names = refs::resolve_external_refs(state.document, state.spec);
  if (!names) return std::move(names).error();
  state.inlined_schema_names = std::move(names).value();
  return {};
}

// Every entry has no function yet: normalisation passes are added with the document model. The apiKey
// check (see api_key_check.h) is added when the security scheme record reads `type` and `name`.
constexpr std::array<NormalisationStep, 29> kSteps = {{
    {"1", "resolve_security_scheme_refs", StepKind::Pass, nullptr},
    {"2", "promote_event_stream_item_schemas", StepKind::Pass, nullptr},
    {"apiKey", "check_api_key_names", StepKind::LoaderCheck, nullptr},
    {"3", "resolve_external_refs", StepKind::Pass, &run_resolve_external_refs},
    {"4", "rewrite_float_types", StepKind::Pass, nullptr},
    {"5", "inline_parameter_schema_refs", StepKind::Pass, nullptr},
    {"6", "drop_webhook_operations", StepKind::Pass, nullptr},
    {"7", "escape_comment_closers", StepKind::Pass, nullptr},
    {"8", "apply_root_pagination", StepKind::Pass, nullptr},
    {"9", "apply_type_name_overrides", StepKind::Pass, nullptr},
    {"10", "hoist_response_schema_refs", StepKind::Pass, &in_place<hoist_response_schema_refs>},
    {"11", "hoist_named_inline_schemas", StepKind::Pass, &in_place<hoist_named_inline_schemas>},
    {"12", "inline_schema_property_refs", StepKind::Pass, &in_place<inline_schema_property_refs>},
    {"13", "drop_scalar_compositions", StepKind::Pass, &in_place<drop_scalar_compositions>},
    {"14", "drop_dangling_schema_refs", StepKind::Pass, &in_place<drop_dangling_schema_refs>},
    {"15", "drop_dangling_subschema_refs", StepKind::Pass, &in_place<drop_dangling_subschema_refs>},
    {"16", "rename_body_collisions", StepKind::Pass, &in_place<rename_body_collisions>},
    {"17", "rename_union_schemas", StepKind::Pass, &in_place<rename_union_schemas>},
    {"18", "split_type_lists", StepKind::Pass, &in_place<split_type_lists>},
    {"19", "apply_discriminated_flags", StepKind::Pass, &in_place<apply_discriminated_flags>},
    {"20", "settle_unlisted_required", StepKind::Pass, &in_place<settle_unlisted_required>},
    {"21", "mark_nullable_references", StepKind::Pass, &in_place<mark_nullable_references>},
    {"22", "inline_parameter_refs", StepKind::Pass, nullptr},
    {"V1", "check_header_parameter_schemas", StepKind::Validation, nullptr},
    {"V2", "check_operation_ids", StepKind::Validation, nullptr},
    {"23", "inline_response_refs", StepKind::Pass, nullptr},
    {"24", "rewrite_inlined_schema_refs", StepKind::Pass, nullptr},
    {"25", "inline_path_pointer_refs", StepKind::Pass, nullptr},
    {"26", "inline_request_body_refs", StepKind::Pass, nullptr},
}};

}  // namespace

std::span<const NormalisationStep> normalisation_steps() { return kSteps; }

std::size_t missing_normalisation_steps() {
  std::size_t missing = 0;
  for (const NormalisationStep& step : kSteps) missing += step.run == nullptr ? 1 : 0;
  return missing;
}

cli::Status run_normalisation(OpenApi& document, const std::filesystem::path& spec) {
  NormalisationState state{document, spec, {}};
  for (const NormalisationStep& step : kSteps) {
    if (step.run == nullptr) continue;
    TOLVANE_TRY(step.run(state));
  }
  return {};
}

}  // namespace tolvane::openapi
