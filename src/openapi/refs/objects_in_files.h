// Responses, request bodies and examples whose `$ref` leads into another file are read from that file, as
// parameters and path items are.
#pragma once

#include <string>

#include "base/result.h"
#include "openapi/model/open_api.h"
#include "openapi/refs/document_key.h"

namespace tolvane::openapi::refs {

struct RefResolver;

// Replaces each such object of the operation (its request body, its responses, the examples of their content and
// of its parameters) by the one its `$ref` names, following `$ref`s from file to file. `walk_base` is the document
// whose directory the references are read from; `place` names the operation as warnings name it. A file that
// does not exist or a pointer that names nothing leaves the object as it is, with a warning; a file that cannot
// be read or an object that is not one fails.
[[nodiscard]] base::Status follow_operation_objects(RefResolver& resolver, Operation& operation,
                                                    const DocumentKey& walk_base, const std::string& place);

// The same for the component responses, request bodies and examples, and the examples of the component
// parameters, read from the root document's directory.
[[nodiscard]] base::Status follow_component_objects(RefResolver& resolver, Components& components);

// Whether any object that follow_operation_objects or follow_component_objects would read leads into another
// file or a URL.
bool has_object_leading_out(const OpenApi& document);

}  // namespace tolvane::openapi::refs
