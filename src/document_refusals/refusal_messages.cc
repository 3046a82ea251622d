// The refusal ids and the messages built from them.
#include "document_refusals/refusal_messages.h"

#include <array>
#include <string>
#include <utility>

namespace tolvane::document_refusals {

namespace {

constexpr std::array<std::string_view, 29> kDocumentRefusalIds = {
    "unsupported-openapi-version",
    "head-request-body",
    "service-auth-undefined",
    "endpoint-auth-undefined",
    "unresolved-reference",
    "path-without-leading-slash",
    "path-parameter-unreferenced",
    "undefined-component-reference",
    "default-not-valid-for-type",
    "list-default-not-array",
    "object-extends-non-object",
    "generator-missing-type",
    "named-type-default",
    "extension-reference-cycle",
    "unresolved-schema-reference",
    "heap-exhausted",
    "default-not-enum-value",
    "generator-lint-failure",
    "type-not-defined",
    "missing-discriminant-property",
    "duplicate-example-name",
    "example-missing-required-query-parameter",
    "example-type-mismatch",
    "example-not-enum-value",
    "example-unexpected-property",
    "example-missing-required-property",
    "paginated-nullable-response",
    "header-default-differs-across-operations",
    "version-header-redeclared-as-parameter",
};

constexpr std::array<std::string_view, 11> kNameRefusalIds = {
    "discriminant-value-unsuitable",
    "duplicate-path-parameter",
    "enum-name-unsuitable",
    "enum-value-unnameable",
    "generated-file-name-too-long",
    "object-property-name-collision",
    "request-property-camelcase-collision",
    "request-property-name-collision",
    "sdk-method-collision",
    "type-name-collision",
    "type-name-not-letter-led",
};

// The two kinds of refusal word vorn-strict mode differently: a document refusal is one Vorn makes itself,
// a name refusal is tolvane's own that Vorn would make too.
enum class RefusalFamily { Document, Name };

std::string_view strict_suffix(RefusalFamily kind) {
  return kind == RefusalFamily::Document ? " (vorn-strict refusal)" : " (vorn-strict: Vorn refuses this document)";
}

}  // namespace

std::string_view refusal_id(DocumentRefusal refusal) {
  return kDocumentRefusalIds.at(static_cast<std::size_t>(refusal));
}

std::string_view refusal_id(NameRefusal refusal) { return kNameRefusalIds.at(static_cast<std::size_t>(refusal)); }

base::Error document_refusal(const std::filesystem::path& spec, bool vorn_strict, DocumentRefusal refusal,
                             std::string_view evidence) {
  std::string message(refusal_id(refusal));
  message.append(": ").append(evidence);
  if (vorn_strict) message += strict_suffix(RefusalFamily::Document);
  return base::errors::InvalidSpec{spec, std::move(message)};
}

base::Error name_refusal(const std::filesystem::path& spec, NameRefusal refusal, std::string_view message) {
  std::string text(refusal_id(refusal));
  text.append(": ").append(message);
  return base::errors::InvalidSpec{spec, std::move(text)};
}

base::Status finish_name_refusal(base::Status result, bool vorn_strict) {
  if (result.ok()) return result;
  const base::errors::InvalidSpec* invalid = result.error().get_if<base::errors::InvalidSpec>();
  if (invalid == nullptr) return result;
  std::string message;
  for (const char c : invalid->message) {
    if (c == '\n') message += "\\n";
    else if (c == '\r') message += "\\r";
    else message += c;
  }
  if (vorn_strict) message += strict_suffix(RefusalFamily::Name);
  return base::errors::InvalidSpec{invalid->path, std::move(message)};
}

}  // namespace tolvane::document_refusals
