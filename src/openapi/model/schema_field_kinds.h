// The schema fields with a reading of their own: `items` (boxed any-shape schema), the lenient `$defs`,
// `examples` folded into a list, and `deprecated` reduced to a flag.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "json/ordered_map.h"
#include "json/value.h"
#include "openapi/model/box.h"
#include "openapi/model/field_kinds.h"
#include "openapi/model/schema_properties.h"

namespace tolvane::openapi {

struct Schema;

// An optional value held in its own allocation: null gives an empty Box; any other value is read by Node
// (for `items`, the any-shape schema reading) in its place, whose errors pass through.
template <class T, class Node>
struct OptionalBoxedNode {
  using value_type = Box<T>;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out);
  static json::Value dump(const value_type& box) { return box ? Node::dump(*box) : json::Value::null(); }
};

// `$defs`: the value is copied into buffered content (only a failure to copy is reported) and read there as a
// text-keyed map of any-shape schemas. Any other failure, however deep, leaves the map empty without a
// message: a fault inside `$defs` never ends the read. Few schemas have any, so the map is held in its own
// allocation, and an empty map is held as none.
template <class Node>
struct LenientDefsKind {
  using value_type = Box<SchemaMap>;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out);
  static json::Value dump(const value_type& defs) {
    return defs ? Map<Node>::dump(*defs) : json::Value::object(json::Object());
  }
};

// The values of a mapping of named examples, in order: an entry whose value is an object gives its `value`
// member (null when it has none); any other entry gives its value.
std::vector<json::Value> example_values_from_map_entries(const json::Object& entries);

// `examples` as a list: null gives none, an array its items, an object the values of its named examples,
// any other value a list of that one value.
std::vector<json::Value> examples_from_value(json::Value value);

struct ExampleListKind {
  using value_type = std::vector<json::Value>;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, value_type& out);
  static json::Value dump(const value_type& values) { return json::Value::array(values); }
};

// `deprecated`: true only for the boolean true; any other value (the text "true", null, 1, a mapping) gives
// false. Fails only where the raw conversion does.
struct DeprecatedKind {
  using value_type = bool;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, bool& out);
  static json::Value dump(bool flag) { return json::Value::boolean(flag); }
};

}  // namespace tolvane::openapi
