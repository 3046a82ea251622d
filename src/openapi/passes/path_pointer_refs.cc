// References into the response schemas of operations ("#/paths/..."), replaced by copies.
#include "openapi/passes/path_pointer_refs.h"

#include "json/json_pointer.h"
#include "naming/ascii.h"
#include "openapi/passes/schema_pointers.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"

namespace tolvane::openapi {

namespace {

// Calls f(pointer, schema) for every response media-type schema, in path, method, status and content order.
template <class F>
void for_each_response_schema(PathItems& paths, F&& f) {
  for (auto& [path, item] : paths) {
    for (auto& [method, operation] : path_item_operations(item)) {
      for (auto& [status, response] : operation->responses) {
        for (auto& [media_type, declaration] : response.content) {
          if (!declaration.schema) continue;
          std::string pointer(kPathsPrefix);
          pointer.append(json::pointer_token(path)).append("/").append(naming::ascii_lower(method));
          pointer.append("/responses/").append(json::pointer_token(status));
          pointer.append("/content/").append(json::pointer_token(media_type)).append("/schema");
          f(pointer, *declaration.schema);
        }
      }
    }
  }
}

// Calls f(pointer, schema) for every request body media-type schema of the webhooks, in webhook, method and
// content order. A body written as a reference is not one of them.
template <class F>
void for_each_webhook_body_schema(PathItems& webhooks, F&& f) {
  for (auto& [name, item] : webhooks) {
    for (auto& [method, operation] : path_item_operations(item)) {
      if (!operation->request_body) continue;
      for (auto& [media_type, declaration] : operation->request_body->content) {
        if (!declaration.schema) continue;
        std::string pointer(kWebhooksPrefix);
        pointer.append(json::pointer_token(name)).append("/").append(naming::ascii_lower(method));
        pointer.append("/requestBody/content/").append(json::pointer_token(media_type)).append("/schema");
        f(pointer, *declaration.schema);
      }
    }
  }
}

}  // namespace

base::Status inline_webhook_pointer_refs(PathItems& webhooks, const std::filesystem::path& spec,
                                        std::set<std::string>* decoded) {
  WantedPointers wanted;
  for_each_webhook_body_schema(webhooks, [&](const std::string&, const Schema& schema) {
    collect_wanted_pointers(schema, kWebhooksPrefix, wanted);
  });
  if (wanted.empty()) return {};
  SchemaPointerMap map;
  for_each_webhook_body_schema(webhooks, [&](const std::string& pointer, const Schema& schema) {
    collect_schema_pointers(schema, pointer, wanted, map);
  });
  CopyBudget budget;
  for_each_webhook_body_schema(webhooks, [&](const std::string&, Schema& schema) {
    ReferencesInProgress in_progress;
    replace_pointer_refs(schema, kWebhooksPrefix, map, in_progress, budget, decoded);
  });
  if (budget.exhausted()) return copy_limit_error(spec, "references into the request body schemas of webhooks");
  return {};
}

base::Status inline_path_pointer_refs(PathItems& paths, const std::filesystem::path& spec,
                                     std::set<std::string>* decoded) {
  // Copies are made of the places themselves, so every reference a copy holds is one of theirs.
  WantedPointers wanted;
  for_each_response_schema(paths, [&](const std::string&, const Schema& schema) {
    collect_wanted_pointers(schema, kPathsPrefix, wanted);
  });
  if (wanted.empty()) return {};
  SchemaPointerMap map;
  for_each_response_schema(paths, [&](const std::string& pointer, const Schema& schema) {
    collect_schema_pointers(schema, pointer, wanted, map);
  });
  CopyBudget budget;
  for_each_response_schema(paths, [&](const std::string&, Schema& schema) {
    ReferencesInProgress in_progress;
    replace_pointer_refs(schema, kPathsPrefix, map, in_progress, budget, decoded);
  });
  if (budget.exhausted()) return copy_limit_error(spec, "references into the response schemas of operations");
  return {};
}

}  // namespace tolvane::openapi
