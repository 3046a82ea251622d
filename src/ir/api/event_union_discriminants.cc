// Unions that a server-sent event stream yields, kept under pydantic's discriminator.
#include "ir/api/event_union_discriminants.h"

#include <string>
#include <unordered_set>
#include <variant>

#include "ir/api/endpoint.h"
#include "ir/api/stream_mode.h"

namespace tolvane::ir {
namespace {

// Does nothing for a definition that is no discriminated union or whose name is not listed.
void keep_discriminator(TypeDefinition& definition, const std::unordered_set<std::string>& names) {
  if (auto* union_type = std::get_if<DiscriminatedUnion>(&definition)) {
    if (names.contains(union_type->type_name)) union_type->discriminant_may_be_absent = false;
  }
}

}  // namespace

void keep_event_union_discriminators(LoweredApi& api) {
  std::unordered_set<std::string> names;
  for (const Endpoint& endpoint : api.endpoints) {
    // Streams of other kinds and those without an item type add no name, nor does an item type
    // that is not a plain named type.
    if (!std::holds_alternative<SseStream>(endpoint.stream) || !endpoint.stream_item_type) continue;
    if (const auto* named = endpoint.stream_item_type->get_if<NamedType>()) names.insert(named->name);
  }
  if (names.empty()) return;
  // Matching goes by type name alone, so root and namespaced unions sharing a listed name are all
  // cleared.
  for (TypeDefinition& definition : api.type_definitions) keep_discriminator(definition, names);
  for (NamespacedType& type : api.namespaced_types) keep_discriminator(type.definition, names);
}

}  // namespace tolvane::ir
