// References into the response schemas of operations ("#/paths/..."), replaced by copies.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <unordered_set>

#include "base/result.h"
#include "openapi/model/open_api.h"
#include "openapi/passes/webhook_operations.h"

namespace tolvane::openapi {

// Records every response media-type schema of `paths` under
// "#/paths/{path}/{method}/responses/{status}/content/{media type}/schema" (tokens escaped, the method in
// lower case) with all its subschemas, then replaces the references beginning with "#/paths/" in those
// response schemas by copies of the recorded schemas, all taken before any replacement; a reference whose
// pointer is percent-encoded names what its decoded text names, and is added to `decoded` when given. Fails only
// when the copies would exceed kMaxCopiedSchemas (schema_pointers.h).
[[nodiscard]] base::Status inline_path_pointer_refs(PathItems& paths, const std::filesystem::path& spec,
                                                    std::set<std::string>* decoded = nullptr);

// References into any schema of an operation (a parameter's, a request body's, a response's) from any schema of
// the document, replaced by copies as above, except those whose last segment gives a component schema's type name,
// which are read as that type. Fails only when the copies would exceed kMaxCopiedSchemas.
[[nodiscard]] base::Status inline_operation_pointer_refs(OpenApi& document, const std::filesystem::path& spec);
// The reference texts that inline_operation_pointer_refs would look up (each also percent-decoded).
std::unordered_set<std::string> operation_pointer_refs_to_copy(const OpenApi& document);

// The same for the request body schemas of the webhooks: each is recorded under
// "#/webhooks/{name}/{method}/requestBody/content/{media type}/schema", and the references beginning with
// "#/webhooks/" in them are replaced by copies, so that one webhook's body may be written as another's.
[[nodiscard]] base::Status inline_webhook_pointer_refs(PathItems& webhooks, const std::filesystem::path& spec,
                                                       std::set<std::string>* decoded = nullptr);

}  // namespace tolvane::openapi
