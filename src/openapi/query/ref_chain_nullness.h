// Whether a chain of references through the component schemas reaches a schema that declares null.
#pragma once

#include <string_view>
#include <unordered_map>

#include "openapi/model/schema.h"
#include "openapi/query/component_pointer.h"

namespace tolvane::openapi {

class RefChainMemo;

// Follows references through the component schemas; true when one reached declares null. The starting schema
// itself is not tested; a repeated or unresolved reference ends the walk. `memo`, where given for these component
// schemas, remembers the answers; any other is not read.
bool ref_chain_is_nullable(const Schema& schema, const SchemaEntries& component_schemas, RefChainMemo* memo);

// The schema is nullable itself (schema_is_nullable), or through its chain of references.
bool schema_or_ref_chain_nullable(const Schema& schema, const SchemaEntries& component_schemas, RefChainMemo* memo);

// The answers of `ref_chain_is_nullable` over one set of component schemas, per component, so that a chain of n
// aliases costs n steps rather than n^2. The schemas must not change while it lives. One thread at a time.
class RefChainMemo {
 public:
  explicit RefChainMemo(const SchemaEntries& component_schemas) : component_schemas_(&component_schemas) {}

  bool serves(const SchemaEntries& component_schemas) const { return component_schemas_ == &component_schemas; }
  // Whether the walk that starts at the named component (the component tested first) meets a schema declaring null.
  bool nullable_from(std::string_view start);

 private:
  const SchemaEntries* component_schemas_;
  std::unordered_map<std::string_view, bool> nullable_from_;
};

}  // namespace tolvane::openapi
