// Responses and parameters written as a `$ref` to another operation's or path item's, replaced by copies; and
// references to components whose fragment is percent-encoded, read decoded.
#pragma once

#include "openapi/model/open_api.h"

namespace tolvane::openapi {

// Every operation response whose `$ref` names another operation's response ("#/paths/{path}/{method}/responses/
// {status}") and every parameter, of an operation or a path item, whose `$ref` names another operation's or path
// item's parameter ("#/paths/{path}/{method}/parameters/{i}", "#/paths/{path}/parameters/{i}") becomes a copy of
// what it names, followed through such references in turn (a component `$ref` at the end stays for the later
// passes). The fragment is read percent-decoded, as a URI fragment holds a pointer. All copies are taken before
// any is made; a reference that names nothing, or goes round, is left as it was.
void inline_path_place_refs(OpenApi& document);

// A `$ref` to a component that names none as written but does once its fragment is percent-decoded
// ("#/components/schemas/p%25q" for the schema "p%q") is rewritten to the decoded text: those of schemas, of the
// parameters, responses and request bodies of operations and path items, and of security schemes.
void decode_percent_encoded_refs(OpenApi& document);

}  // namespace tolvane::openapi
