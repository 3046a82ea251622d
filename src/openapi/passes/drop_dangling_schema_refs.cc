// References to component schemas that do not exist are removed and the schema is marked.
#include "openapi/passes/drop_dangling_schema_refs.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "json/json_pointer.h"
#include "openapi/query/anchor_pointer.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_place_names.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

// Whether the schema's own reference names a component schema that is not there.
bool refers_to_nothing(const Schema& schema, const SchemaEntries& names) {
  const std::optional<std::string_view> name =
      schema.reference ? component_schema_ref_name(*schema.reference) : std::nullopt;
  // A reference holds the name as a pointer token ("a/b" as "a~1b"); the name as written still counts, so a
  // reference that matched before keeps matching.
  return name && !names.contains(*name) && !names.contains(json::decode_pointer_token(*name));
}

// A local reference whose pointer does not start with "/" ("#components/schemas/Pet"): no JSON pointer, so
// what it names is found, if at all, only where a lookup goes by the last segment.
bool is_malformed_local_pointer(const Schema& schema) {
  const std::optional<std::string>& reference = schema.reference;
  return reference && reference->size() > 1 && reference->front() == '#' && (*reference)[1] != '/';
}

// Whether any schema of the tree refers to nothing or through a malformed pointer: most trees have none, and the
// walk that drops them names each place it passes, which costs many times this look.
bool has_reference_to_nothing(const Schema& schema, const SchemaEntries& names, bool malformed_too) {
  return any_schema_in_tree(schema, [&](const Schema& below) {
    return refers_to_nothing(below, names) || (malformed_too && is_malformed_local_pointer(below));
  });
}

// What a reference that is no JSON pointer gives, and the pointer to write: the one of the schema that declares
// the `$anchor` it names, or, for a pointer that only lacks its first `/`, that pointer.
std::string malformed_pointer_text(const OpenApi& document, const std::string& reference) {
  const std::string read_as_any = "so where it is read as a type the schema is read without one (typing.Any)";
  const std::string_view name = std::string_view(reference).substr(1);
  if (name.find('/') == std::string_view::npos) {
    if (const std::optional<std::string> pointer = anchor_pointer(document, name)) {
      return "its $ref `" + reference + "` names a `$anchor`, which is not followed, " + read_as_any +
             "; write the JSON pointer of the schema that declares it, `" + *pointer + "`";
    }
    return "its $ref `" + reference + "` is no JSON pointer (a `/` must follow the `#`) and no schema of the "
           "document declares `$anchor: " + std::string(name) + "`, " + read_as_any +
           "; write the JSON pointer of the schema it names (`#/components/schemas/...`)";
  }
  return "its $ref `" + reference + "` is no JSON pointer (a `/` must follow the `#`), " + read_as_any +
         "; write `#/" + std::string(name) + "`";
}

// `place` names the schema while warnings are collected; it is left as it was found. `document` holds it, and
// is only read.
void drop(const OpenApi& document, Schema& schema, const SchemaEntries& names, std::string& place,
          base::Warnings* warnings) {
  if (refers_to_nothing(schema, names)) {
    if (warnings != nullptr) warnings->push_back(dangling_reference_warning(place, *schema.reference));
    schema.reference.reset();
    schema.unresolved_reference = true;
  } else if (warnings != nullptr && is_malformed_local_pointer(schema)) {
    warnings->push_back(
        {place, malformed_pointer_text(document, *schema.reference), base::WarningKind::SchemaWithoutType});
  }
  for_each_subschema(schema, [&](Schema& child, const SchemaEdge& edge) {
    const std::size_t size = place.size();
    if (warnings != nullptr) append_edge_name(place, edge);
    drop(document, child, names, place, warnings);
    place.resize(size);
  });
}

}  // namespace

base::Warning dangling_reference_warning(const std::string& place, const std::string& reference) {
  return {place, "its $ref `" + reference + "` resolves to nothing, so the schema is read without a type (typing.Any)",
          base::WarningKind::SchemaWithoutType};
}

void drop_dangling_schema_refs(OpenApi& document, base::Warnings* warnings) {
  // Looked up in place: the pass changes what the schemas hold, never which components there are.
  const SchemaEntries& names = document.components.schemas;
  // The places with something to drop are found first without naming them: most documents have none, and
  // naming every place costs as much as the look.
  std::vector<std::size_t> marked;
  std::size_t at = 0;
  for_each_schema_place(std::as_const(document), [&](const Schema& schema) {
    if (has_reference_to_nothing(schema, names, warnings != nullptr)) marked.push_back(at);
    ++at;
  });
  if (marked.empty()) return;
  at = 0;
  std::size_t next = 0;
  for_each_named_schema_place(document, [&](Schema& schema, std::string& place) {
    if (next < marked.size() && marked[next] == at) {
      drop(document, schema, names, place, warnings);
      ++next;
    }
    ++at;
  });
}

}  // namespace tolvane::openapi
