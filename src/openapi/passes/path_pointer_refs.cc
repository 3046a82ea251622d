// References into the response schemas of operations ("#/paths/..."), replaced by copies.
#include "openapi/passes/path_pointer_refs.h"

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "json/json_pointer.h"
#include "naming/ascii.h"
#include "openapi/passes/schema_pointers.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_places.h"

namespace tolvane::openapi {

namespace {

// Calls f(pointer, schema) for every response media-type schema, in path, method, status and content order.
template <class F>
void for_each_response_schema(PathItems& paths, F&& f) {
  for (auto& [path, item] : paths) {
    for (auto& [method, operation] : path_item_operations(item)) {
      for (auto& [status, response] : operation->responses) {
        for (auto& [media_type, declaration] : response.content) {
          // A media type without a schema has nothing to record or rewrite, and the dereference in
          // the call to f relies on this check.
          if (!declaration.schema) continue;
          // Keys are escaped as pointer tokens because a raw "/" would read as a segment break:
          // GET on "/pets" with status 200 and "application/json" gives
          // "#/paths/~1pets/get/responses/200/content/application~1json/schema". References are
          // matched against this text exactly, so any change in its form stops them from
          // resolving.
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

// Calls f(pointer, schema) for every schema of an operation that a reference into `#/paths/` may name: its
// parameters' (the path item's first), its request body's and its responses', in path and method order.
template <class F>
void for_each_operation_pointer_schema(PathItems& paths, F&& f) {
  // The index counts list entries that have no schema too, so it stays the parameter's position in
  // the list: a schema on the second parameter is always under "/parameters/1/schema".
  const auto parameters = [&](std::vector<Parameter>& list, const std::string& at) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].schema) f(at + "/parameters/" + std::to_string(i) + "/schema", *list[i].schema);
    }
  };
  for (auto& [path, item] : paths) {
    const std::string item_pointer = std::string(kPathsPrefix) + json::pointer_token(path);
    // Parameters of the path item sit directly under the path, with no method segment, and are
    // visited once however many operations the item has.
    parameters(item.parameters, item_pointer);
    for (auto& [method, operation] : path_item_operations(item)) {
      const std::string at = item_pointer + "/" + naming::ascii_lower(method);
      parameters(operation->parameters, at);
      if (operation->request_body) {
        for (auto& [media_type, declaration] : operation->request_body->content) {
          if (declaration.schema) {
            f(at + "/requestBody/content/" + json::pointer_token(media_type) + "/schema", *declaration.schema);
          }
        }
      }
      for (auto& [status, response] : operation->responses) {
        for (auto& [media_type, declaration] : response.content) {
          if (!declaration.schema) continue;
          // This must spell the same pointer as for_each_response_schema does, since both are
          // matched against references written in the same form.
          f(at + "/responses/" + json::pointer_token(status) + "/content/" + json::pointer_token(media_type) +
                "/schema",
            *declaration.schema);
        }
      }
    }
  }
}

}  // namespace

std::unordered_set<std::string> operation_pointer_refs_to_copy(const OpenApi& document) {
  WantedPointers wanted;
  // References are gathered from the whole document, not only from operations, because a component
  // schema may also point into an operation.
  for_each_schema_place(document, [&](const Schema& schema) { collect_wanted_pointers(schema, kPathsPrefix, wanted); });
  if (wanted.empty()) return wanted;
  // A reference whose last segment names a component's type is read as that type, as before.
  std::unordered_set<std::string> component_types;
  for (const auto& [key, schema] : document.components.schemas) {
    component_types.insert(schema_ref_type_name(component_schema_ref(key)));
  }
  // Both sides go through schema_ref_type_name, so type names are compared rather than raw keys. A
  // pointer dropped here is never recorded in the map, and replace_pointer_refs leaves a reference
  // without a recorded target as it is.
  std::erase_if(wanted, [&](const std::string& pointer) {
    return component_types.contains(schema_ref_type_name(pointer));
  });
  return wanted;
}

base::Status inline_operation_pointer_refs(OpenApi& document, const std::filesystem::path& spec) {
  const WantedPointers wanted = operation_pointer_refs_to_copy(document);
  if (wanted.empty()) return {};
  SchemaPointerMap map;
  // Recording finishes before any replacement starts, so the map holds schemas as they were
  // written and the result does not depend on the order of the places visited below.
  for_each_operation_pointer_schema(document.paths, [&](const std::string& pointer, const Schema& schema) {
    collect_schema_pointers(schema, pointer, wanted, map);
  });
  // References were wanted but none matches a schema of an operation, so they all stay as written.
  if (map.empty()) return {};
  // One budget serves the whole pass: the limit is on the sum of copied schemas over all places,
  // and once a copy is refused, every later one is refused too.
  CopyBudget budget;
  for_each_schema_place(document, [&](Schema& schema) {
    // The set holds the targets being expanded on the current chain, so each place starts with an
    // empty one. If a recorded schema refers to itself, the first reference becomes a copy and the
    // one inside that copy stays a reference, which ends the recursion.
    ReferencesInProgress in_progress;
    replace_pointer_refs(schema, kPathsPrefix, map, in_progress, budget);
  });
  // Replacement does not stop at the limit by itself, so exhaustion is checked once at the end;
  // copies made before it remain in the document when the error is returned.
  if (budget.exhausted()) return copy_limit_error(spec, "references into the schemas of operations");
  return {};
}

base::Status inline_webhook_pointer_refs(PathItems& webhooks, const std::filesystem::path& spec,
                                        std::set<std::string>* decoded) {
  WantedPointers wanted;
  // The same walk gathers, records and replaces, so a reference to some other part of a webhook,
  // such as a parameter's schema, finds no recorded target and stays.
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
    // Texts that matched only after percent-decoding are added to the caller's set; a null set
    // just leaves them unnoted.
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
  // From each response schema the recording descends into its subschemas, extending the pointer at
  // each edge, so a reference may also name a nested property or item. Only wanted pointers are
  // stored, which keeps the map small.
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
