// The type modules an SDK cannot have: a type with no Python name, two types written to one module, a type named
// like a name its module binds for itself (the models' base class, the field metadata class, a union's shared
// base) or, on a reference cycle, like a Python builtin, and imports that Python cannot complete (an alias on a
// reference cycle, a chain of imports deeper than Python nests).
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "document_refusals/raw/declared_type_name.h"
#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/lowered_api.h"
#include "ir/api/type_graph.h"
#include "openapi/model/open_api.h"

namespace tolvane::document_refusals {

// The longest chain of type modules importing one another that is accepted: Python nests an import in about
// six frames of its default recursion limit of 1,000, and the caller and pydantic need room too.
inline constexpr std::size_t kDeepestImportChain = 100;

// The most names that the type modules on reference cycles may import and pass on: each model of a cycle of n
// types names all n, so a cycle costs n² names (about 40 bytes of Python each). This many is a cycle of 1,500
// types (some 90 MB of Python, formatted by ruff in a few seconds); a cycle of 6,000 would write 1.3 GB.
inline constexpr std::size_t kMostCycleNames = 1500 * 1500;

// The first finding, which has no id, or none: one line naming the schema, what goes wrong and the fix. `types` is
// the graph of the API's type definitions; `renamed`, when given, the component schemas that a declared type
// name renamed, so that a message names them by their keys. `document`, the loaded document that was lowered,
// lets the messages name the places of the schemas; without it they name the types alone.
document_refusals::Refused check_type_modules(const ir::LoweredApi& api, const ir::TypeDefinitionGraph& types,
                                              const RenamedComponents* renamed = nullptr,
                                              const openapi::OpenApi* document = nullptr);

// The type names that a type module would read as one of its own names (the models' base class, the field
// metadata class, a union's shared base) or, on a reference cycle, as a Python builtin, each with what it would
// hide; the types named so are those `check_type_modules` refuses.
std::map<std::string, std::string> types_named_like_module_names(const ir::LoweredApi& api);
// Whether any type is named like a module's own name or a builtin, on a reference cycle or not: where none is, no
// renaming of types apart (each new name ending in a digit) makes `types_named_like_module_names` find one.
bool names_a_type_like_module_names(const ir::LoweredApi& api);

// A union alias on a cycle of aliases alone (the JSON value pattern, `JsonValue = Union[..., List[JsonValue],
// Dict[str, JsonValue]]`), which `check_type_modules` refuses: the key of the component schema whose references
// close the cycle, the key of the alias's component schema, and the cycle as a message names it. Only cycles whose
// two types are component schemas are given.
struct AliasCycleToBreak {
  std::string closing_key;
  std::string alias_key;
  std::string cycle;
};
std::vector<AliasCycleToBreak> alias_cycles_to_break(const ir::LoweredApi& api);

}  // namespace tolvane::document_refusals
