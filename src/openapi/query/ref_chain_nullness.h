// Whether a chain of references through the component schemas reaches a schema that declares null.
#pragma once

#include "openapi/model/schema.h"
#include "openapi/query/component_pointer.h"

namespace tolvane::openapi {

// Follows references through the component schemas; true when one reached declares null. The starting schema
// itself is not tested; a repeated or unresolved reference ends the walk.
bool ref_chain_is_nullable(const Schema& schema, const SchemaEntries& component_schemas);

// The schema is nullable itself (schema_is_nullable), or through its chain of references.
bool schema_or_ref_chain_nullable(const Schema& schema, const SchemaEntries& component_schemas);

// While one lives, `ref_chain_is_nullable` over these component schemas remembers its answer per component, so
// a chain of n aliases costs n steps rather than n^2. The schemas must not change while it lives. An inner scope
// hides an outer one until it ends; the walk over other component schemas is unaffected.
class RefChainMemoScope {
 public:
  explicit RefChainMemoScope(const SchemaEntries& component_schemas);
  ~RefChainMemoScope();
  RefChainMemoScope(const RefChainMemoScope&) = delete;
  RefChainMemoScope& operator=(const RefChainMemoScope&) = delete;

 private:
  void* previous_;
};

}  // namespace tolvane::openapi
