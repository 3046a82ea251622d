// Python names bound twice in one scope of the SDK: two operations that give one method of a client, two
// arguments of one method, two fields of one class. The name refusals before this one compare the document's
// names; this one compares the names the SDK is written with, so that a clash they miss never reaches the
// generated code, where the later name would silently win or the module would not parse.
#pragma once


#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/lowered_api.h"

namespace tolvane::name_refusals {

// The first clash: the methods (in lowering order), then the arguments of each endpoint, then the fields of
// each type definition (root types, then namespaced types), where every later class that clashes is named too. sdk-method-collision,
// request-property-camelcase-collision and object-property-name-collision, each naming the two document names,
// the Python name and the extension that tells them apart.
[[nodiscard]] document_refusals::Refused check_python_name_clashes(const ir::LoweredApi& api);

}  // namespace tolvane::name_refusals
