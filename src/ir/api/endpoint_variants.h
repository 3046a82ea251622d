// The endpoints of a document: every operation of `paths`, split into one method per media type when each
// media type names its own method, and into a streaming and a plain half by a stream condition.
#pragma once

#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ir/api/endpoint.h"
#include "ir/api/endpoint_lowering.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"

namespace tolvane::ir {

// One copy of the operation per media type of its request body, in content order, each with only that media
// type and with the media type's method name (trimmed) as its own; empty unless the content is not empty and
// every media type names a method that is not blank.
std::vector<openapi::Operation> operation_variants_by_media_type(const openapi::Operation& operation);

struct LoweredEndpoints {
  std::vector<Endpoint> endpoints;
  std::vector<ReplacedEndpoint> replaced;
};

// What the operations of a document give alike in two lowerings whose inputs differ only in the operations
// `differing`: the first lowering keeps, for every other operation, its endpoints and the definitions they
// made; the second takes them instead of lowering the operation again. An operation's endpoints depend on
// nothing of the other operations but what the inputs carry.
class SharedEndpoints {
 public:
  explicit SharedEndpoints(std::unordered_set<const openapi::Operation*> differing)
      : differing_(std::move(differing)) {}

  struct Lowered {
    std::vector<Endpoint> endpoints;           // in placing order
    std::vector<NamespacedType> definitions;   // in the order they were appended
  };

  // What the first lowering kept for the operation, taken out; none when it kept nothing.
  std::optional<Lowered> take(const openapi::Operation* operation);
  // Keeps a copy of what the operation gave, unless the two lowerings differ in it.
  void keep(const openapi::Operation* operation, const std::vector<Endpoint>& endpoints,
            std::span<const NamespacedType> definitions);

 private:
  std::unordered_set<const openapi::Operation*> differing_;
  std::unordered_map<const openapi::Operation*, Lowered> kept_;
};

// The endpoints in lowering order. A later endpoint with the group path and method name of an earlier one
// takes its place, and the pair is recorded. The definitions the endpoints create are appended to `namespaced`.
// With `shared`, what another lowering kept is taken, and what this one gives alike is kept. With `keep_both`,
// the later endpoint is kept beside the earlier instead, and nothing is recorded (`name_methods_apart` names them).
LoweredEndpoints lower_endpoints(const EndpointLoweringInputs& inputs, std::vector<NamespacedType>& namespaced,
                                 SharedEndpoints* shared = nullptr, bool keep_both = false);

// Of the pairs with the same group path and definition name only the first stays; the order is kept. The result
// names, in first-seen order, the types of which a later pair held another definition, which is lost.
std::vector<std::string> dedupe_namespaced_types(std::vector<NamespacedType>& namespaced);

}  // namespace tolvane::ir
