// Helpers of the refusals that walk the raw document tree: local references, ignore marks, declared names and
// the property names of request bodies.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document_refusals/raw/schema_members.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// The end of the value's chain of local references: while the value is an object whose "$ref" is a text of
// at least two characters beginning with "#/", not met before in this chain, that resolves, the value
// becomes its target.
const json::Value& follow_json_ref(const json::Value& tree, const json::Value& value);

// True when the value is an object whose `x-tolvane-ignore` is true, or which has no `x-tolvane-ignore` and
// whose `x-vorn-ignore` is true. A member that is neither a boolean nor null makes the mark unreadable:
// not ignored.
bool is_marked_ignored(const json::Value& value);

// Whether the walks that give inline properties synthesized type names may find anything below this schema: it
// is an object with "properties", or with a "oneOf", "anyOf" or "allOf" member that may. Those walks build a
// property's name only when the property names a type itself or this holds, since most properties are scalars.
bool may_name_inline_types(const json::Value& schema);
// The same for a schema whose members a walk has already gathered.
bool may_name_inline_types(const SchemaMembers& members);

// The declared name of a property or parameter object: its property-name extension (x-tolvane- first, else
// x-vorn-) when that is a text that is not blank once trimmed, trimmed; else its parameter-name extension
// (same order) when it is a text, unchanged; else none.
std::optional<std::string> declared_property_name(const json::Value& value);

// One property of a request body: its key and its declared name (the key when it declares none).
struct BodyPropertyName {
  std::string key;
  std::string declared;
  bool operator==(const BodyPropertyName&) const = default;
};

// Appends the properties that a body schema declares, walking local references, `properties` and `allOf`.
// A reference met again (in `seen`) and a schema marked ignored add nothing; with `skip_read_only`, a
// property whose followed schema has `readOnly` true is left out.
void collect_body_property_names(const json::Value& tree, const json::Value& schema, std::set<std::string>& seen,
                                 std::vector<BodyPropertyName>& out, bool skip_read_only);

}  // namespace tolvane::document_refusals
