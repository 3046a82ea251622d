// Whether a walk of the required-reference check can meet a refused reference at all. The walk itself keeps a
// set of followed references per schema it starts on, and with one start per operation schema it would walk the
// same component graph again for every operation; the screen answers for every reference once (what a reference
// reaches, over the whole document) and lets the exact walk run only where a refusal may be found.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "document_refusals/raw/reference_closure.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// Whether a "#/components/schemas/..." reference passes through a "$defs" or "definitions" section below the
// component (the piece after a keyword that names its members is a name or an index, not a section).
bool passes_through_definitions(std::string_view reference);

// A "#/components/schemas/..." reference that passes through definitions: it is not followed.
bool is_definitions_reference(std::string_view reference);

// A component schema reference that does not resolve or passes through definitions, and that does not contain
// the text "properties": refused where it stands for a required property.
bool is_refused_schema_reference(const json::Value* target, std::string_view reference);

// The text names of a node's "required" array (none when absent), asked once per property: a long list is
// hashed once, so that a schema of many properties and many required names is checked in linear time.
class RequiredList {
 public:
  explicit RequiredList(const json::Value* required);
  bool contains(std::string_view name) const;

 private:
  const json::Array* names_ = nullptr;
  std::unordered_set<std::string_view> hashed_;
};

class DanglingReferenceScreen {
 public:
  explicit DanglingReferenceScreen(const json::Value& document);
  DanglingReferenceScreen(const DanglingReferenceScreen&) = delete;
  DanglingReferenceScreen& operator=(const DanglingReferenceScreen&) = delete;

  // False only when no walk from the schema can refuse: no refused reference is reachable where it stands for
  // a required property or is the target of another reference. True may still find nothing.
  bool may_refuse(const json::Value& schema, bool required);

 private:
  void collect(const json::Value& node, bool required, bool reference_target, ReferenceExpansion& out);

  const json::Value& document_;
  ReferenceClosure closure_;
};

}  // namespace tolvane::document_refusals
