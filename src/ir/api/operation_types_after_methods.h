// Operations whose own inline types take a name that another operation's different types take first: two
// operations without operationId whose methods meet, the later named apart (`get_x_2`) while its types keep the name
// it was first given (`GetXResponse`); or two whose paths form one type name while their methods, named otherwise
// (from their summaries), differ. Only one of the two types could be written, and the other's payloads would not
// parse.
#pragma once

#include <vector>

#include "base/warning.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"
#include "openapi/query/operation_groups.h"

namespace tolvane::ir {

struct OperationTypesNamed {
  openapi::GivenMethodNames method_names;  // each such operation's method name, read as if it declared it
  std::vector<RenamedMethod> renames;      // the methods named apart whose types now follow them, marked so
  base::Warnings warnings;                 // each other operation whose types now follow its method
};

// Gives each later such operation its method name, to be read as its `x-tolvane-sdk-method-name` would be, so that
// its types are named after its method (`GetX2Response`); an operation whose method name is declared already is left
// alone. The document must then be lowered again with those names (when any was given), and that lowering no longer
// records the renames given back.
OperationTypesNamed name_operation_types_after_methods(const openapi::OpenApi& document, const LoweredApi& api);

// Adds the renames that `name_operation_types_after_methods` gave to the API lowered again, in endpoint order.
void keep_renames(LoweredApi& api, std::vector<RenamedMethod> renames);

}  // namespace tolvane::ir
