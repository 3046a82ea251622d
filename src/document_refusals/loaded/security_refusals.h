// The refusals of security requirements that no usable scheme can satisfy: service-auth-undefined for the
// document's own requirement, endpoint-auth-undefined for an operation's.
#pragma once

#include <filesystem>

#include "base/departure_options.h"
#include "base/warning.h"
#include "document_refusals/shared/refusal_messages.h"
#include "openapi/model/open_api.h"
#include "openapi/model/security_scheme.h"

namespace tolvane::document_refusals {

// True for an apiKey scheme in a header, an http scheme with the bearer or basic scheme word, and the oauth2
// and openIdConnect schemes.
bool scheme_gives_credential(const openapi::SecurityScheme& scheme);

// True when the scheme's chain of `$ref`s (local, or into files beside the spec) ends in a scheme that gives
// a credential. Remote documents, unreadable files, missing targets and cycles end the chain with false.
bool follow_scheme_reference(const std::filesystem::path& spec, const openapi::SecurityScheme& scheme);

// Only under --vorn-strict, and only when no scheme of the document gives a credential and some operation
// remains: service-auth-undefined, then endpoint-auth-undefined. Outside it the SDK works: its client takes no
// credential, which a caller passes per request; `uncredentialed_operation_warnings` says so.
[[nodiscard]] Refused check_security_refusals(const openapi::OpenApi& document, const std::filesystem::path& spec,
                                              const base::DepartureOptions& departures);

// One warning at the first operation that asks for a credential when no scheme of the document gives one that
// the SDK sends, counting the others; none otherwise. An operation that also accepts an empty requirement asks
// for none.
[[nodiscard]] base::Warnings uncredentialed_operation_warnings(const openapi::OpenApi& document,
                                                               const std::filesystem::path& spec);

}  // namespace tolvane::document_refusals
