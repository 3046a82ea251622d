// A schema's `properties`: the property schemas by name, and whether the key held a mapping at all.
#pragma once

#include <string>

#include "json/ordered_map.h"
#include "json/value.h"
#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

struct Schema;

// An ordered map from name to schema (property values, `$defs`), in document order. Its special members are
// defined where Schema is complete: a record that holds a map of itself must not have them instantiated
// while it is still being defined (clang checks them there).
class SchemaMap : public json::OrderedMap<std::string, Schema> {
 public:
  SchemaMap();
  SchemaMap(const SchemaMap& other);
  SchemaMap(SchemaMap&& other) noexcept;
  SchemaMap& operator=(const SchemaMap& other);
  SchemaMap& operator=(SchemaMap&& other) noexcept;
  ~SchemaMap();
};

// `declared` is true exactly when `properties` held a mapping, an empty one too: later stages tell a schema
// that declares no properties from one that says nothing about them.
struct SchemaProperties {
  SchemaMap values;
  bool declared = false;

  // Defined with the schema (a defaulted comparison would be checked while Schema is incomplete).
  friend bool operator==(const SchemaProperties& a, const SchemaProperties& b);
};

// Read with the Absent null policy (a null is the undeclared empty value). Any other value is a text-keyed
// map whose values are read by Node, the schema node of any shape; its errors pass through.
template <class Node>
struct SchemaPropertiesKind {
  using value_type = SchemaProperties;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, SchemaProperties& out);
  static json::Value dump(const SchemaProperties& properties) {
    json::Object object;
    object.insert_or_assign("values", Map<Node>::dump(properties.values));
    object.insert_or_assign("declared", json::Value::boolean(properties.declared));
    return json::Value::object(std::move(object));
  }
};

}  // namespace tolvane::openapi
