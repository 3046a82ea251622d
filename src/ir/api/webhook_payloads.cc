// The payload models of webhooks.
#include "ir/api/webhook_payloads.h"

#include <algorithm>

#include "ir/types/named_schema.h"
#include "naming/identifiers.h"
#include "naming/words.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

// Walks the webhooks and lowers the JSON request body of their operations into the state as named
// types. The loop picks the name before lowering; bodies without a schema, or whose schema is a
// reference, add nothing. Only types named from a declared method and group also enter the
// returned list, which ties them to a sub-client's package.
std::vector<PayloadNamespace> lower_webhook_payloads(const openapi::OpenApi& document, LoweringState& state) {
  std::vector<PayloadNamespace> namespaces;
  for (const auto& [key, item] : document.webhooks) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (!operation->request_body) continue;
      const auto* media = operation->request_body->content.get(std::string("application/json"));
      if (media == nullptr || !media->schema || media->schema->reference) continue;
      // A webhook's own naming extensions are read by either lowering.
      const openapi::OwnNamingExtensions own = openapi::OwnNamingExtensions::Read;
      const std::string_view method_text = openapi::declared_method_name(*operation, own).value_or(std::string_view());
      const std::optional<std::vector<std::string>> segments = openapi::sdk_group_segments(*operation, own);
      std::string type_name;
      if (!method_text.empty() && segments) {
        // Only the last segment enters the name, while the path keeps them all: method `send` in
        // group `user`, `events` gives `SendEventsPayload`.
        type_name = naming::ascii_identifier(naming::pascal_words(method_text) +
                                             naming::pascal_words(segments->back()) + "Payload");
        namespaces.push_back(PayloadNamespace{type_name, openapi::segments_group_path(*segments)});
      } else {
        // Works on a copy because the key is const; a key `user/created` becomes `user_created`
        // before the method and suffix are joined on.
        std::string flat_key = key;
        std::replace(flat_key.begin(), flat_key.end(), '/', '_');
        type_name = naming::pascal_case(std::string(method) + "_" + flat_key + "_payload");
      }
      lower_named_schema(state, type_name, *media->schema);
    }
  }
  return namespaces;
}

}  // namespace tolvane::ir
