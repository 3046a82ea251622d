// The refusal checks of a generation in their fixed order.
#include "pipeline/refusal_checks.h"

#include <array>
#include <string>
#include <utility>

#include "document_refusals/refusal_messages.h"
#include "document_refusals/version_probe.h"
#include "document_refusals/version_refusal.h"
#include "name_refusals/request_property_collision.h"
#include "openapi/query/path_item_operations.h"
#include "pipeline/schema_and_example_checks.h"

namespace tolvane::pipeline {

namespace {

base::Status version_probe(const RefusalInputs& in) {
  return document_refusals::probe_openapi_version(in.spec, in.vorn_strict);
}

// The version check runs again on the typed document.
base::Status loaded_version(const RefusalInputs& in) {
  return document_refusals::check_openapi_version(in.document->openapi, in.spec, in.vorn_strict);
}

base::Status request_property_collisions(const RefusalInputs& in) {
  for (const auto& [path_key, item] : in.document->paths) {
    for (const std::string_view method : openapi::path_item_methods(item)) {
      TOLVANE_TRY(name_refusals::check_request_property_collision(*in.tree, path_key, method, in.spec));
    }
  }
  return {};
}

using enum RefusalStage;
using enum RefusalKind;

constexpr std::array<RefusalCheck, 22> kChecks = {{
    {"1", VersionProbe, Document, "unsupported-openapi-version", version_probe},
    {"2.1", RawDocument, Document, "path-without-leading-slash", nullptr},
    {"2.2", RawDocument, Document, "undefined-component-reference, unresolved-reference (components)", nullptr},
    {"2.3", RawDocument, Document, "undefined-component-reference, unresolved-reference (path items)", nullptr},
    {"2.4", RawDocument, Document, "path-parameter-unreferenced", nullptr},
    {"2.5", RawDocument, Document, "extension-reference-cycle", nullptr},
    {"2.6", RawDocument, Document,
     "named-type-default, default-not-enum-value, default-not-valid-for-type, list-default-not-array, "
     "object-extends-non-object, heap-exhausted, generator-missing-type, unresolved-schema-reference",
     raw_schema_refusals},
    {"2.7", RawDocument, Document, "type-not-defined", raw_type_not_defined},
    {"2.8", RawDocument, Document, "missing-discriminant-property", raw_missing_discriminant_property},
    {"2.9", RawDocument, Document, "duplicate-example-name", raw_duplicate_example_names},
    {"2.10", RawDocument, Document, "example-missing-required-query-parameter", raw_example_query_parameters},
    {"2.11", RawDocument, Document,
     "example-type-mismatch, example-not-enum-value, example-unexpected-property, "
     "example-missing-required-property, header-default-differs-across-operations, "
     "version-header-redeclared-as-parameter",
     raw_example_refusals},
    {"3.1", FailedLoad, Name, "type-name-collision, type-name-not-letter-led, generated-file-name-too-long", nullptr},
    {"3.2", FailedLoad, Name, "request-property-name-collision", request_property_collisions},
    {"5", LoadedDocument, Document, "unsupported-openapi-version", loaded_version},
    {"6.1", LoadedDocument, Document, "paginated-nullable-response", nullptr},
    {"6.2", LoadedDocument, Document, "head-request-body", nullptr},
    {"6.3", LoadedDocument, Document, "service-auth-undefined, endpoint-auth-undefined", nullptr},
    {"8", LoweredApi, Plain,
     "idempotency header names, the API key prefix, environment and server names, basic auth names, credential "
     "names",
     nullptr},
    {"9", LoweredApi, Document, "generator-lint-failure, example-type-mismatch", nullptr},
    {"10", LoweredApi, Name,
     "duplicate-path-parameter, request-property-camelcase-collision, request-property-name-collision, "
     "sdk-method-collision, discriminant-value-unsuitable, enum-name-unsuitable, enum-value-unnameable, "
     "object-property-name-collision",
     nullptr},
    {"11", LoweredApi, Name, "type-name-collision, type-name-not-letter-led, generated-file-name-too-long", nullptr},
}};

}  // namespace

std::span<const RefusalCheck> refusal_checks() { return kChecks; }

std::size_t count_refusal_checks(RefusalStage stage) {
  std::size_t count = 0;
  for (const RefusalCheck& check : kChecks) count += check.stage == stage ? 1 : 0;
  return count;
}

std::size_t missing_refusal_checks(RefusalStage stage) {
  std::size_t missing = 0;
  for (const RefusalCheck& check : kChecks) missing += check.stage == stage && check.run == nullptr ? 1 : 0;
  return missing;
}

base::Status run_refusal_checks(RefusalStage stage, const RefusalInputs& inputs) {
  for (const RefusalCheck& check : kChecks) {
    if (check.stage != stage || check.run == nullptr) continue;
    base::Status status = check.run(inputs);
    if (check.kind == RefusalKind::Name) {
      status = document_refusals::finish_name_refusal(std::move(status), inputs.vorn_strict);
    }
    TOLVANE_TRY(status);
  }
  return {};
}

}  // namespace tolvane::pipeline
