// The fixed sequence in which a loaded document is normalised: 31 passes, the loader's apiKey check after
// promote_event_stream_item_schemas, and two validations between inline_parameter_refs and inline_response_refs.
#include "openapi/load/normalisation_steps.h"

#include <array>
#include <set>
#include <string>
#include <utility>

#include "base/departure.h"
#include "openapi/load/api_key_check.h"
#include "openapi/passes/apply_discriminated_flags.h"
#include "openapi/passes/comment_closers.h"
#include "openapi/passes/drop_dangling_schema_refs.h"
#include "openapi/passes/drop_dangling_subschema_refs.h"
#include "openapi/passes/distribute_union_bases.h"
#include "openapi/passes/drop_scalar_compositions.h"
#include "openapi/passes/event_stream_item_schemas.h"
#include "openapi/passes/array_properties.h"
#include "openapi/passes/float_types.h"
#include "openapi/passes/hoist_named_inline_schemas.h"
#include "openapi/passes/hoist_response_schema_refs.h"
#include "openapi/passes/inline_schema_property_refs.h"
#include "openapi/passes/inlined_schema_refs.h"
#include "openapi/passes/load_validations.h"
#include "openapi/passes/mark_nullable_references.h"
#include "openapi/passes/name_recursive_property_refs.h"
#include "openapi/passes/parameter_refs.h"
#include "openapi/passes/parameter_schema_refs.h"
#include "openapi/passes/path_place_refs.h"
#include "openapi/passes/path_pointer_refs.h"
#include "openapi/passes/rename_body_collisions.h"
#include "openapi/passes/rename_union_schemas.h"
#include "openapi/passes/request_body_refs.h"
#include "openapi/passes/response_refs.h"
#include "openapi/passes/root_pagination.h"
#include "openapi/passes/schema_pointers.h"
#include "openapi/passes/security_scheme_refs.h"
#include "openapi/passes/settle_unlisted_required.h"
#include "openapi/passes/split_type_lists.h"
#include "openapi/passes/type_name_overrides.h"
#include "openapi/passes/webhook_operations.h"
#include "openapi/refs/ref_resolver.h"

namespace tolvane::openapi {

namespace {

// A pass that takes the whole document, cannot fail and hands nothing on.
template <void (*Pass)(OpenApi&)>
base::Status document_pass(NormalisationState& state) {
  // The pass is a template argument, so each instantiation is a plain function whose address fits
  // StepFunction. `state.document` is a reference, so the edits land in the caller's document.
  Pass(state.document);
  return {};
}

base::Status api_key_names(NormalisationState& state) {
  return check_api_key_names(state.document.components, state.spec);
}

// Only `paths` is handed over, so this step leaves the `webhooks` member alone; path_pointer_refs
// still reads it near the end of the sequence.
base::Status webhook_operations(NormalisationState& state) {
  drop_webhook_operations(state.document.paths);
  return {};
}

// By its place in kSteps this check sees the parameters as inline_parameter_refs left them, and an
// error here keeps the later inlining steps from running.
base::Status header_parameter_schemas(NormalisationState& state) {
  return check_header_parameter_schemas(state.document.paths, state.spec);
}

// Operations that drop_webhook_operations took out of `paths` are gone by now, so their ids are
// not checked.
base::Status operation_ids(NormalisationState& state) { return check_operation_ids(state.document.paths, state.spec); }

// Hands the names of the component schemas it inlined on to rewrite_inlined_schema_refs.
base::Status external_refs(NormalisationState& state) {
  base::Result<std::set<std::string>> names =
      refs::resolve_external_refs(state.document, state.spec, {}, &state.warnings, state.departures);
  if (!names) return std::move(names).error();
  // A step returns nothing but a status, so the names wait in the state until
  // rewrite_inlined_schema_refs, the 32nd step, reads them; this is the 6th.
  state.inlined_schema_names = std::move(names).value();
  return {};
}

// Has to run after external_refs: placed before it, this step would read the empty set the state
// starts with.
base::Status inlined_schema_refs(NormalisationState& state) {
  rewrite_inlined_schema_refs(state.document, state.inlined_schema_names);
  return {};
}

// One set serves both calls and is handed on once, after both have succeeded. An error in either
// returns at once, and then nothing is noted on the document.
base::Status path_pointer_refs(NormalisationState& state) {
  std::set<std::string> decoded;
  TOLVANE_TRY(inline_path_pointer_refs(state.document.paths, state.spec, &decoded));
  TOLVANE_TRY(inline_webhook_pointer_refs(state.document.webhooks, state.spec, &decoded));
  note_decoded_pointer_refs(state.document, std::move(decoded));
  return {};
}

base::Status inline_request_bodies_step(NormalisationState& state) {
  inline_request_body_refs(state.document, state.departures);
  return {};
}

// Before the copying below: a cycle through references into components' properties would copy without end.
// The reference refuses such a document, which --vorn-strict keeps.
base::Status recursive_property_refs(NormalisationState& state) {
  // Without the departure this step does nothing and still succeeds, so
  // inline_schema_property_refs, which comes next, gets the document unchanged and has to cope
  // with such cycles itself.
  if (departs(state.departures, base::Departure::kRecursivePropertyRefsNamed)) {
    name_recursive_property_refs(state.document);
  }
  return {};
}

// The pass runs in either case; the departure only sets its second argument. In
// recursive_property_refs and union_bases, by contrast, the departure decides whether the pass
// runs at all.
base::Status event_stream_item_schemas(NormalisationState& state) {
  promote_event_stream_item_schemas(state.document,
                                    departs(state.departures, base::Departure::kItemSchemaEventData));
  return {};
}

base::Status nullable_references(NormalisationState& state) {
  mark_nullable_references(state.document, state.departures);
  return {};
}

// This pass can fail, and its status is returned unchanged so that the run stops on it.
base::Status schema_property_refs(NormalisationState& state) {
  return inline_schema_property_refs(state.document, state.spec);
}

// The pass gets the state's own list, which exists even when the caller of run_normalisation asked
// for no warnings.
base::Status dangling_schema_refs(NormalisationState& state) {
  drop_dangling_schema_refs(state.document, &state.warnings);
  return {};
}

base::Status dangling_subschema_refs(NormalisationState& state) {
  drop_dangling_subschema_refs(state.document, &state.warnings);
  return {};
}

// Only the reference refuses an allOf over a union of objects; under --vorn-strict the document is refused before.
base::Status union_bases(NormalisationState& state) {
  // When the departure is not taken, the step succeeds without touching the document.
  if (departs(state.departures, base::Departure::kAllOfUnionBaseExtended)) distribute_union_bases(state.document);
  return {};
}

// Runs three steps after resolve_external_refs, so it works on the document with the outside
// references already dealt with.
base::Status parameter_schema_refs(NormalisationState& state) {
  return inline_parameter_schema_refs(state.document, state.spec);
}

// The order of the rows is the order of execution, and several rows depend on it:
// resolve_external_refs before rewrite_inlined_schema_refs, name_recursive_property_refs before
// inline_schema_property_refs, inline_parameter_refs before the two validations. The size must
// match the rows when one is added or removed: a row too many does not compile, but a row too few
// leaves a last entry whose `run` is null, and run_normalisation would call it.
constexpr std::array<NormalisationStep, 34> kSteps = {{
    {"decode_percent_encoded_refs", StepKind::Pass, document_pass<decode_percent_encoded_refs>},
    {"inline_path_place_refs", StepKind::Pass, document_pass<inline_path_place_refs>},
    {"resolve_security_scheme_refs", StepKind::Pass, document_pass<resolve_security_scheme_refs>},
    {"promote_event_stream_item_schemas", StepKind::Pass, event_stream_item_schemas},
    {"check_api_key_names", StepKind::LoaderCheck, api_key_names},
    {"resolve_external_refs", StepKind::Pass, external_refs},
    {"rewrite_float_types", StepKind::Pass, document_pass<rewrite_float_types>},
    {"drop_array_properties", StepKind::Pass, document_pass<drop_array_properties>},
    {"inline_parameter_schema_refs", StepKind::Pass, parameter_schema_refs},
    {"drop_webhook_operations", StepKind::Pass, webhook_operations},
    {"escape_comment_closers", StepKind::Pass, document_pass<escape_comment_closers>},
    {"apply_root_pagination", StepKind::Pass, document_pass<apply_root_pagination>},
    {"apply_type_name_overrides", StepKind::Pass, document_pass<apply_type_name_overrides>},
    {"hoist_response_schema_refs", StepKind::Pass, document_pass<hoist_response_schema_refs>},
    {"hoist_named_inline_schemas", StepKind::Pass, document_pass<hoist_named_inline_schemas>},
    {"name_recursive_property_refs", StepKind::Pass, recursive_property_refs},
    {"inline_schema_property_refs", StepKind::Pass, schema_property_refs},
    {"drop_scalar_compositions", StepKind::Pass, document_pass<drop_scalar_compositions>},
    {"drop_dangling_schema_refs", StepKind::Pass, dangling_schema_refs},
    {"drop_dangling_subschema_refs", StepKind::Pass, dangling_subschema_refs},
    {"distribute_union_bases", StepKind::Pass, union_bases},
    {"rename_body_collisions", StepKind::Pass, document_pass<rename_body_collisions>},
    {"rename_union_schemas", StepKind::Pass, document_pass<rename_union_schemas>},
    {"split_type_lists", StepKind::Pass, document_pass<split_type_lists>},
    {"apply_discriminated_flags", StepKind::Pass, document_pass<apply_discriminated_flags>},
    {"settle_unlisted_required", StepKind::Pass, document_pass<settle_unlisted_required>},
    {"mark_nullable_references", StepKind::Pass, nullable_references},
    {"inline_parameter_refs", StepKind::Pass, document_pass<inline_parameter_refs>},
    {"check_header_parameter_schemas", StepKind::Validation, header_parameter_schemas},
    {"check_operation_ids", StepKind::Validation, operation_ids},
    {"inline_response_refs", StepKind::Pass, document_pass<inline_response_refs>},
    {"rewrite_inlined_schema_refs", StepKind::Pass, inlined_schema_refs},
    {"inline_path_pointer_refs", StepKind::Pass, path_pointer_refs},
    {"inline_request_body_refs", StepKind::Pass, inline_request_bodies_step},
}};

}  // namespace

// The span views a constant array of static lifetime, so callers may keep it, and can look at the
// names and kinds without running a step.
std::span<const NormalisationStep> normalisation_steps() { return kSteps; }

base::Status run_normalisation(OpenApi& document, const std::filesystem::path& spec,
                               const base::DepartureOptions& departures, base::Warnings* warnings) {
  // The last two members start empty: the inlined schema names and the warnings. The state lives
  // for one call, so nothing carries over from one document to the next, while the document and
  // the path are references that must outlast the run.
  NormalisationState state{document, spec, departures, {}, {}};
  for (const NormalisationStep& step : kSteps) {
    // An error returns from here at once. The document then keeps the edits of the steps before
    // it, four of them when check_api_key_names fails, and the warnings gathered so far are not
    // passed on. A caller should therefore discard the document, as load_document does.
    TOLVANE_TRY(step.run(state));
  }
  // Reached only when every step has succeeded. The warnings go after those the caller's list
  // already holds, and are moved because the state ends with this call; with a null pointer they
  // are dropped.
  if (warnings != nullptr) {
    warnings->insert(warnings->end(), std::make_move_iterator(state.warnings.begin()),
                     std::make_move_iterator(state.warnings.end()));
  }
  return {};
}

}  // namespace tolvane::openapi
