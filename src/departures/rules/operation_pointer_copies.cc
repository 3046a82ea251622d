// A schema `$ref` into an operation's schema (a request body's, a parameter's, a response's), from any schema:
// the reference names it by the pointer's last segment (`Zero` for ".../allOf/0"), a type no module writes, and
// tolvane copies the schema the pointer names, as it does for one into a response's schema.
#include <set>
#include <string>

#include "departures/rules/rule_hooks.h"
#include "openapi/passes/path_pointer_refs.h"
#include "openapi/query/reference_type_names.h"

namespace tolvane::departures {

LocateResult locate_operation_pointer_copies(const FileView& view) {
  const std::set<std::string>& names = view.facts.operation_pointer_copy_names.get([&] {
    std::set<std::string> found;
    if (!view.facts.document) return found;
    for (const std::string& reference : openapi::operation_pointer_refs_to_copy(*view.facts.document)) {
      found.insert(openapi::schema_ref_type_name(reference));
    }
    return found;
  });
  return locate_pointer_copies(view, names);
}

const DepartureRule kOperationPointerCopiesRule{.locate = locate_operation_pointer_copies};

}  // namespace tolvane::departures
