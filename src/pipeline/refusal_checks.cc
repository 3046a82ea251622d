// The refusal checks of a generation in their fixed order.
#include "pipeline/refusal_checks.h"

#include <array>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "document_refusals/raw/component_references.h"
#include "document_refusals/lowered/converted_enum_texts.h"
#include "document_refusals/lowered/date_time_date_unions.h"
#include "document_refusals/raw/enum_sizes.h"
#include "document_refusals/raw/extension_shapes.h"
#include "document_refusals/lowered/pagination_paths.h"
#include "document_refusals/raw/extension_cycles.h"
#include "document_refusals/loaded/loaded_document_refusals.h"
#include "document_refusals/lowered/lowered_api_refusals.h"
#include "document_refusals/lowered/lowered_name_checks.h"
#include "document_refusals/raw/path_refusals.h"
#include "document_refusals/loaded/security_refusals.h"
#include "document_refusals/lowered/type_module_refusals.h"
#include "document_refusals/raw/version_probe.h"
#include "document_refusals/raw/version_refusal.h"
#include "name_refusals/operation_name_refusals.h"
#include "name_refusals/python_name_clashes.h"
#include "name_refusals/request_property_collision.h"
#include "name_refusals/schema_name_refusals.h"
#include "name_refusals/type_name_refusals.h"
#include "openapi/query/path_item_operations.h"
#include "pipeline/schema_and_example_checks.h"
#include "platform/parallel_for.h"
#include "platform/stack_size.h"

namespace tolvane::pipeline {

namespace {

using document_refusals::Refused;

RefusalCheckOutcome version_probe(const RefusalInputs& in) {
  if (in.text != nullptr) return document_refusals::probe_openapi_version(*in.text, in.tree);
  return document_refusals::probe_openapi_version(in.spec);
}

// The version check runs again on the typed document.
RefusalCheckOutcome loaded_version(const RefusalInputs& in) {
  return document_refusals::check_openapi_version(in.document->openapi);
}

RefusalCheckOutcome schema_names(const RefusalInputs& in) {
  return name_refusals::check_schema_name_refusals(*in.tree, *in.document, in.spec, in.departures);
}

RefusalCheckOutcome request_property_collisions(const RefusalInputs& in) {
  for (const auto& [path_key, item] : in.document->paths) {
    for (const std::string_view method : openapi::path_item_methods(item)) {
      TOLVANE_RETURN_REFUSAL(name_refusals::check_request_property_collision(*in.tree, path_key, method));
    }
  }
  return Refused();
}

RefusalCheckOutcome enum_sizes(const RefusalInputs& in) { return document_refusals::check_enum_sizes(*in.tree); }

RefusalCheckOutcome path_leading_slash(const RefusalInputs& in) {
  return document_refusals::check_path_leading_slash(*in.tree);
}

RefusalCheckOutcome extension_shapes(const RefusalInputs& in) {
  return document_refusals::check_extension_shapes(*in.tree, in.text);
}

RefusalCheckOutcome component_section_references(const RefusalInputs& in) {
  return document_refusals::check_component_sections(*in.tree, in.spec, in.departures, in.reported);
}

RefusalCheckOutcome path_item_references(const RefusalInputs& in) {
  return document_refusals::check_path_item_references(*in.tree, in.spec, in.departures, in.reported);
}

RefusalCheckOutcome path_parameters_referenced(const RefusalInputs& in) {
  return document_refusals::check_path_parameters_referenced(*in.tree);
}

RefusalCheckOutcome extension_reference_cycles(const RefusalInputs& in) {
  // A tree without an extension member has no cycle through one, and its walk, which then follows no
  // reference, visits each of its values at most once: with no more values than the walk's budget there is
  // nothing to refuse.
  if (in.tree_notes != nullptr && !in.tree_notes->extension_key &&
      in.tree_notes->values <= document_refusals::ReferenceWalkState{}.budget) {
    return Refused();
  }
  // Vorn refuses a cycle through any extension; an extension the generator never reads lands nowhere in the
  // SDK, so its cycle is refused only in vorn-strict mode.
  return document_refusals::check_extension_reference_cycles(*in.tree, !departs(in.departures, base::Departure::kVornOnlyRefusalsLifted));
}

RefusalCheckOutcome paginated_nullable_response(const RefusalInputs& in) {
  return document_refusals::check_paginated_nullable_response(*in.document);
}

RefusalCheckOutcome head_request_body(const RefusalInputs& in) {
  return document_refusals::check_head_request_body(*in.document, in.departures);
}

RefusalCheckOutcome security_refusals(const RefusalInputs& in) {
  return document_refusals::check_security_refusals(*in.document, in.spec, in.departures);
}

RefusalCheckOutcome lowered_names(const RefusalInputs& in) {
  return document_refusals::check_lowered_names(*in.api);
}

RefusalCheckOutcome lowered_api_refusals(const RefusalInputs& in) {
  return document_refusals::check_lowered_api_refusals(*in.document, *in.api, in.api_without_naming_extensions,
                                                       in.departures);
}

RefusalCheckOutcome operation_names(const RefusalInputs& in) {
  // What the document stage took from its raw tree, when it read one, saves reading the file a second time.
  if (in.raw_names != nullptr) {
    return name_refusals::check_operation_name_refusals(*in.raw_names, *in.document, *in.api, in.reported);
  }
  return name_refusals::check_operation_name_refusals(*in.document, *in.api, in.spec, in.departures, in.reported);
}

RefusalCheckOutcome type_names(const RefusalInputs& in) {
  return name_refusals::check_type_name_refusals(*in.document, *in.api, in.departures, in.reported);
}

RefusalCheckOutcome python_name_clashes(const RefusalInputs& in) {
  return name_refusals::check_python_name_clashes(*in.api);
}

RefusalCheckOutcome added_lowered_names(const RefusalInputs& in) {
  return document_refusals::check_added_lowered_names(*in.api, in.document);
}

RefusalCheckOutcome type_modules(const RefusalInputs& in) {
  std::optional<ir::TypeDefinitionGraph> own;
  const ir::TypeDefinitionGraph& types = in.type_graph != nullptr ? *in.type_graph : own.emplace(*in.api);
  return document_refusals::check_type_modules(
      *in.api, types, in.raw_names != nullptr ? &in.raw_names->renamed_components : nullptr, in.document);
}

RefusalCheckOutcome date_time_date_unions(const RefusalInputs& in) {
  return document_refusals::check_date_time_date_unions(*in.api, in.departures);
}

RefusalCheckOutcome converted_enum_texts(const RefusalInputs& in) {
  return document_refusals::check_converted_enum_texts(*in.api);
}

RefusalCheckOutcome pagination_paths(const RefusalInputs& in) {
  return document_refusals::check_pagination_paths(*in.document, *in.api);
}

document_refusals::RefusalFamily refusal_family(RefusalKind kind) {
  switch (kind) {
    case RefusalKind::Document: return document_refusals::RefusalFamily::Document;
    case RefusalKind::Name: return document_refusals::RefusalFamily::Name;
    case RefusalKind::Plain:
    case RefusalKind::Added: return document_refusals::RefusalFamily::Plain;
  }
  return document_refusals::RefusalFamily::Plain;
}

using enum RefusalStage;
using enum RefusalKind;

constexpr std::array<RefusalCheck, 30> kChecks = {{
    {"version_probe", VersionProbe, Document, "unsupported-openapi-version", version_probe},
    {"path_leading_slash", RawDocument, Document, "path-without-leading-slash", path_leading_slash},
    {"component_section_references", RawDocument, Document,
     "undefined-component-reference, unresolved-reference (components)", component_section_references,
     /*second_look=*/false, /*several_rules=*/true},
    {"path_item_references", RawDocument, Document, "undefined-component-reference, unresolved-reference (path items)",
     path_item_references, /*second_look=*/false, /*several_rules=*/true},
    {"path_parameters_referenced", RawDocument, Document, "path-parameter-unreferenced", path_parameters_referenced},
    {"extension_reference_cycles", RawDocument, Document, "extension-reference-cycle, heap-exhausted",
     extension_reference_cycles},
    {"raw_schema_refusals", RawDocument, Document,
     "named-type-default, default-not-enum-value, default-not-valid-for-type, list-default-not-array, "
     "object-extends-non-object, heap-exhausted, generator-missing-type, unresolved-schema-reference",
     raw_schema_refusals, /*second_look=*/false, /*several_rules=*/true},
    {"raw_type_not_defined", RawDocument, Document, "type-not-defined", raw_type_not_defined},
    {"raw_missing_discriminant_property", RawDocument, Document, "missing-discriminant-property",
     raw_missing_discriminant_property},
    {"raw_duplicate_example_names", RawDocument, Document, "duplicate-example-name", raw_duplicate_example_names},
    {"raw_example_query_parameters", RawDocument, Document, "example-missing-required-query-parameter",
     raw_example_query_parameters},
    {"raw_example_refusals", RawDocument, Document,
     "example-type-mismatch, example-not-enum-value, example-unexpected-property, "
     "example-missing-required-property, header-default-differs-across-operations, "
     "version-header-redeclared-as-parameter",
     raw_example_refusals, /*second_look=*/false, /*several_rules=*/true},
    // With the raw document's checks, so that an enum too large to write is refused before it is lowered.
    {"enum_sizes", RawDocument, Added, "an enum of more than 100,000 values", enum_sizes},
    {"extension_shapes", RawDocument, Added,
     "an extension value of another shape than the one read (a credential mapping, a boolean, a text)",
     extension_shapes},
    {"schema_names", FailedLoad, Name, "type-name-collision, type-name-not-letter-led, generated-file-name-too-long",
     schema_names},
    {"request_property_collisions", FailedLoad, Name, "request-property-name-collision", request_property_collisions},
    {"loaded_version", LoadedDocument, Document, "unsupported-openapi-version", loaded_version},
    {"paginated_nullable_response", LoadedDocument, Document, "paginated-nullable-response",
     paginated_nullable_response},
    {"head_request_body", LoadedDocument, Document, "head-request-body", head_request_body},
    // One rule at a time: once the root security is refused, each operation it covers would be refused again
    // for the same requirement, with another fix (remove it from the root security).
    {"security_refusals", LoadedDocument, Document, "service-auth-undefined, endpoint-auth-undefined",
     security_refusals},
    {"lowered_names", LoweredApi, Plain,
     "idempotency header names, the API key prefix, environment and server names, basic auth names, credential "
     "names",
     lowered_names},
    {"lowered_api_refusals", LoweredApi, Document, "generator-lint-failure, example-type-mismatch",
     lowered_api_refusals},
    {"operation_names", LoweredApi, Name,
     "duplicate-path-parameter, request-property-camelcase-collision, request-property-name-collision, "
     "sdk-method-collision, discriminant-value-unsuitable, enum-name-unsuitable, enum-value-unnameable, "
     "object-property-name-collision",
     operation_names, /*second_look=*/false, /*several_rules=*/true},
    {"type_names", LoweredApi, Name, "type-name-collision, type-name-not-letter-led, generated-file-name-too-long",
     type_names, /*second_look=*/false, /*several_rules=*/true},
    // After the checks above, so that every document they refuse keeps its refusal.
    {"python_name_clashes", LoweredApi, Name,
     "sdk-method-collision, request-property-camelcase-collision, object-property-name-collision (a Python name "
     "bound twice in one client, method or class)",
     python_name_clashes, /*second_look=*/true},
    {"added_lowered_names", LoweredApi, Added,
     "the root client constructor's parameters, sub-client package names, method parameters that hide a name the "
     "method reads",
     added_lowered_names, /*second_look=*/true},
    {"type_modules", LoweredApi, Added,
     "type names with no ASCII letter or digit, two types in one module, type aliases on reference cycles, import "
     "chains deeper than Python nests",
     type_modules, /*second_look=*/true},
    {"date_time_date_unions", LoweredApi, Added,
     "a union with both a date-time and a date member in an array or map member of another union (any such union "
     "that the SDK parses, under --vorn-strict)",
     date_time_date_unions},
    {"converted_enum_texts", LoweredApi, Added,
     "a union whose earlier member takes a later member's enum text as another value", converted_enum_texts},
    {"pagination_paths", LoweredApi, Added,
     "a pagination contract whose paths name no property of the response or no query parameter", pagination_paths},
}};

}  // namespace

std::span<const RefusalCheck> refusal_checks() { return kChecks; }

namespace {

// The stage's checks in the order they are answered: a refusal of our own (for an SDK that would not work)
// comes after every other check's, so that the first refusal of a document the others refuse stays theirs.
// Ours that judge what no other check judges (an enum's size, an extension's shape, a date-time and date
// union, a pagination path) are still reported beside the others rather than only once they pass: a document
// that breaks a rule of each kind then needs one pass of edits, not one for each. Ours that take a second look
// at names and types (RefusalCheck::second_look) mostly name again what an earlier check named, with another
// fix, so they are answered only where nothing before them refuses.
std::vector<const RefusalCheck*> checks_in_order(RefusalStage stage) {
  std::vector<const RefusalCheck*> checks;
  for (const bool own : {false, true}) {
    for (const RefusalCheck& check : kChecks) {
      if (check.stage == stage && (check.kind == RefusalKind::Added) == own) checks.push_back(&check);
    }
  }
  return checks;
}

// The first finding of each other rule that a check of several rules finds after `first`: it is run again past
// the rules found so far until it finds no other. Each run looks no further than one whole walk, and there are
// no more runs than the check has rules. What it lets pass with a word was said on its first run. A run that
// cannot finish (an error, memory running out) ends the search: the rules found are what to mend first.
std::vector<Refused> further_rules(const RefusalCheck& check, const RefusalInputs& inputs, const Refused& first) {
  std::vector<Refused> found;
  if (!check.several_rules || !first || first->id.empty()) return found;
  document_refusals::ReportedRules reported;
  reported.add(first->id);
  RefusalInputs again = inputs;
  again.warnings = nullptr;
  again.reported = &reported;
  while (true) {
    std::optional<RefusalCheckOutcome> outcome;
    try {
      outcome.emplace(check.run(again));
    } catch (...) {
      break;
    }
    if (!outcome->ok() || !**outcome || (**outcome)->id.empty() || reported.has((**outcome)->id)) break;
    reported.add((**outcome)->id);
    found.push_back(std::move(**outcome));
  }
  return found;
}

// The refusals of a stage's checks, taken in the checks' order: the first is the document's InvalidSpec error,
// and each later check that refuses, but for a second look, adds its message as a further rule broken.
class StageRefusals {
 public:
  explicit StageRefusals(const RefusalInputs& inputs) : inputs_(inputs) {}

  void add(const RefusalCheck& check, const Refused& found, const std::vector<Refused>& further) {
    add(check, found);
    for (const Refused& rule : further) add(check, rule);
  }
  void add(const RefusalCheck& check, const Refused& found) {
    if (first_ && check.second_look) return;
    const base::Error error =
        document_refusals::refusal_error(inputs_.spec, inputs_.departures, refusal_family(check.kind), *found);
    const auto* refusal = error.get_if<base::errors::InvalidSpec>();
    if (!first_) {
      first_ = *refusal;
    } else {
      first_->further.push_back(refusal->message);
    }
  }
  bool empty() const { return !first_.has_value(); }
  base::Status status() && {
    if (!first_) return {};
    return base::Error(std::move(*first_));
  }

 private:
  const RefusalInputs& inputs_;
  std::optional<base::errors::InvalidSpec> first_;
};

// The raw tree's and the lowered API's checks only read what they are given, and each takes a while: they run
// side by side (on up to `max_threads` threads, 0 for as many as there are cores), and their outcomes are
// answered in order, so the refusals are those the checks one after the other would give, in the same order.
// A check that could not look (an error or an exception) ends the answer: what it would have found is unknown,
// so the refusals before it are given, else its error. What a check lets pass with a word goes to a list of
// its own, added to the stage's words in the checks' order as they are answered.
base::Status run_side_by_side(const std::vector<const RefusalCheck*>& checks, const RefusalInputs& inputs,
                               std::size_t max_threads) {
  struct Outcome {
    std::optional<RefusalCheckOutcome> result;
    std::exception_ptr thrown;
    base::Warnings warnings;
    std::vector<Refused> further;
  };
  std::vector<Outcome> outcomes(checks.size());
  platform::parallel_for(
      checks.size(),
      [&](std::size_t i) {
        try {
          RefusalInputs own = inputs;
          if (inputs.warnings != nullptr) own.warnings = &outcomes[i].warnings;
          outcomes[i].result.emplace(checks[i]->run(own));
          if (outcomes[i].result->ok()) outcomes[i].further = further_rules(*checks[i], inputs, **outcomes[i].result);
        } catch (...) {
          outcomes[i].thrown = std::current_exception();
        }
      },
      /*min_per_thread=*/1, max_threads, platform::kDeepStackBytes);
  StageRefusals refusals(inputs);
  for (std::size_t i = 0; i < checks.size(); ++i) {
    if (outcomes[i].thrown) {
      if (!refusals.empty()) break;
      std::rethrow_exception(outcomes[i].thrown);
    }
    if (inputs.warnings != nullptr) {
      base::Warnings& said = outcomes[i].warnings;
      inputs.warnings->insert(inputs.warnings->end(), std::make_move_iterator(said.begin()),
                              std::make_move_iterator(said.end()));
    }
    RefusalCheckOutcome& outcome = *outcomes[i].result;
    if (!outcome.ok()) {
      if (!refusals.empty()) break;
      return std::move(outcome).error();
    }
    if (*outcome) refusals.add(*checks[i], *outcome, outcomes[i].further);
  }
  return std::move(refusals).status();
}

// The raw tree's checks of a smaller document end before the threads to share them would have started. Of a
// larger one, the schema refusals take about half the time: two threads share the checks.
constexpr std::size_t kRawChecksApartBytes = std::size_t{1} << 20;
constexpr std::size_t kRawCheckThreads = 2;

bool raw_checks_apart(const RefusalInputs& inputs) {
  if (inputs.text == nullptr) return false;
  const base::Result<std::string, base::IoError>& bytes = inputs.text->bytes();
  return bytes && bytes->size() >= kRawChecksApartBytes;
}

}  // namespace

base::Status run_refusal_checks(RefusalStage stage, const RefusalInputs& inputs) {
  const std::vector<const RefusalCheck*> checks = checks_in_order(stage);
  if (stage == RefusalStage::LoweredApi) return run_side_by_side(checks, inputs, /*max_threads=*/0);
  if (stage == RefusalStage::RawDocument && raw_checks_apart(inputs)) {
    return run_side_by_side(checks, inputs, kRawCheckThreads);
  }
  StageRefusals refusals(inputs);
  for (const RefusalCheck* check : checks) {
    if (!refusals.empty() && check->second_look) continue;  // it would not be answered
    std::optional<RefusalCheckOutcome> ran;
    try {
      ran.emplace(check->run(inputs));
    } catch (...) {
      // A check that cannot finish (memory running out) after a refusal keeps the refusals found, as the
      // checks side by side do: they are what the document must mend first.
      if (refusals.empty()) throw;
      break;
    }
    RefusalCheckOutcome& outcome = *ran;
    if (!outcome.ok()) {
      if (!refusals.empty()) break;
      return std::move(outcome).error();
    }
    if (*outcome) refusals.add(*check, *outcome, further_rules(*check, inputs, *outcome));
  }
  return std::move(refusals).status();
}

}  // namespace tolvane::pipeline
