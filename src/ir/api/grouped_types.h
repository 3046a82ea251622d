// Root definitions that belong to a sub-client: component schemas that carry a group and grouped webhook
// payloads move from the root types package to the types package of their sub-client.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ir/api/lowered_api.h"
#include "ir/api/webhook_payloads.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// Of several definitions with one name only the last stays; the others keep their order. Gives the names, in
// the order kept, of which an earlier definition differed from the last and so is lost.
std::vector<std::string> dedupe_definitions_last_wins(std::vector<TypeDefinition>& definitions);

// The group path of a component schema: from its group extension, else its first non-blank x-tags string.
std::optional<std::string> schema_group_path(const openapi::Schema& schema);

// Component schemas with a non-empty group, in document order, then the payloads with a namespace, in order;
// a type no longer among the root definitions stays where it is.
void move_grouped_types(const openapi::OpenApi& document, const std::vector<PayloadNamespace>& payloads,
                        std::vector<TypeDefinition>& root, std::vector<NamespacedType>& namespaced);

}  // namespace tolvane::ir
