// The references that close a cycle of type aliases, read as any value.
#include "ir/api/alias_cycles_read_as_any.h"

#include "base/text_display.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::ir {

// Breaks a cycle of aliases in the document itself, and words the warning about it. The walk
// compares each `$ref` below the closing schema with the full reference text of the alias, so
// references to other schemas stay. With closing key `B` and alias key `A`, a list in `B` whose
// items refer to `A` becomes a list of `{}`. An unknown closing key changes nothing and returns
// false.
bool read_references_as_any(openapi::OpenApi& document, const std::string& closing_key, const std::string& alias_key) {
  const auto closing = document.components.schemas.find(closing_key);
  if (closing == document.components.schemas.end()) return false;
  const std::string reference = openapi::component_schema_ref(alias_key);
  bool replaced = false;
  openapi::walk_schema_tree(closing->second, [&](openapi::Schema& schema, const openapi::SchemaEdge&) {
    if (!schema.reference || *schema.reference != reference) return openapi::Walk::Descend;
    // The whole schema is replaced, so anything beside the `$ref` goes too, and nothing is left
    // below it to walk.
    schema = openapi::Schema{};
    replaced = true;
    return openapi::Walk::Skip;
  });
  return replaced;
}

base::Warning cycle_read_as_any_warning(const std::string& closing_key, const std::string& alias_key,
                                        const std::string& cycle) {
  return {"components/schemas/" + closing_key,
          "its references to the component schema " + base::quoted_form(alias_key) +
              " are read as any value: they close a cycle of type aliases (" + cycle +
              "), which Python cannot import or pydantic cannot build; make a schema on the cycle an object schema "
              "with properties to keep them typed",
          base::WarningKind::CycleReadAsAny};
}

}  // namespace tolvane::ir
