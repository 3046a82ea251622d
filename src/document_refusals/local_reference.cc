// The target of a local reference text in the raw document.
#include "document_refusals/local_reference.h"

#include "document_refusals/json_pointer_lookup.h"

namespace tolvane::document_refusals {

const json::Value* lookup_local_reference(const json::Value& document, std::string_view reference) {
  if (reference.empty() || reference.front() != '#') return nullptr;
  return lookup_json_pointer(document, reference.substr(1));
}

}  // namespace tolvane::document_refusals
