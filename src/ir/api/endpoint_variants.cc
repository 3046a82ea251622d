// The endpoints of a document, with media-type and stream variants.
#include "ir/api/endpoint_variants.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/view_pair_hash.h"
#include "ir/api/stream_variants.h"
#include "ir/types/lowering_state.h"
#include "platform/parallel_for.h"
#include "platform/stack_size.h"
#include "openapi/query/path_item_operations.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

// The media type's method name, trimmed; empty when it names none.
std::string media_method_name(const openapi::MediaTypeDecl& media) {
  const auto& name = media.sdk_method_name.pick();
  return name ? std::string(platform::trim_white_space(*name)) : std::string();
}

// "{METHOD} {path}" of an endpoint.
std::string operation_of(const Endpoint& endpoint) {
  return std::string(endpoint.request_method) + " " + endpoint.path;
}

// The endpoints in order, each identity (group path, method name) once: a later endpoint with the identity
// of an earlier one takes its place, and the pair is recorded.
class EndpointList {
 public:
  // With `keep_both`, a later endpoint of an earlier one's identity is kept beside it, to be named apart.
  explicit EndpointList(bool keep_both) : keep_both_(keep_both) {}

  void place(Endpoint endpoint) {
    if (keep_both_) {
      result_.endpoints.push_back(std::move(endpoint));
      return;
    }
    auto [at, added] = positions_.try_emplace({endpoint.group_path, endpoint.method_name}, result_.endpoints.size());
    if (added) {
      result_.endpoints.push_back(std::move(endpoint));
      return;
    }
    Endpoint& earlier = result_.endpoints[at->second];
    result_.replaced.push_back(
        ReplacedEndpoint{endpoint.group_path, endpoint.method_name, operation_of(earlier), operation_of(endpoint)});
    earlier = std::move(endpoint);
  }
  LoweredEndpoints take() { return std::move(result_); }

 private:
  bool keep_both_;
  LoweredEndpoints result_;
  std::map<std::pair<std::string, std::string>, std::size_t> positions_;
};

}  // namespace

std::vector<openapi::Operation> operation_variants_by_media_type(const openapi::Operation& operation) {
  if (!operation.request_body || operation.request_body->content.empty()) return {};
  for (const auto& [key, media] : operation.request_body->content) {
    if (media_method_name(media).empty()) return {};
  }
  std::vector<openapi::Operation> variants;
  for (const auto& [key, media] : operation.request_body->content) {
    openapi::Operation copy = operation;
    // In either spelling: a lowering that leaves the operations' own extensions unread still names the variants.
    copy.sdk_method_name.tolvane = media_method_name(media);
    copy.sdk_method_name.vorn = copy.sdk_method_name.tolvane;
    auto& content = copy.request_body->content;
    content.clear();
    content.insert_or_assign(key, media);
    variants.push_back(std::move(copy));
  }
  return variants;
}

std::optional<SharedEndpoints::Lowered> SharedEndpoints::take(const openapi::Operation* operation) {
  const auto found = kept_.find(operation);
  if (found == kept_.end()) return std::nullopt;
  std::optional<Lowered> taken(std::move(found->second));
  kept_.erase(found);
  return taken;
}

void SharedEndpoints::keep(const openapi::Operation* operation, const std::vector<Endpoint>& endpoints,
                           std::span<const NamespacedType> definitions) {
  if (differing_.contains(operation)) return;
  kept_.insert_or_assign(operation, Lowered{endpoints, {definitions.begin(), definitions.end()}});
}

namespace {

// Operations taken together by one thread: they share its memos.
constexpr std::size_t kOperationsPerTask = 8;

struct OperationItem {
  const std::string* path;
  std::string_view method;
  const openapi::Operation* operation;
};

// The endpoints of one operation in placing order, with the definitions they made.
struct OperationEndpoints {
  std::vector<Endpoint> endpoints;
  std::vector<NamespacedType> definitions;
};

void lower_operation(const EndpointLoweringInputs& inputs, const OperationItem& item, OperationEndpoints& out) {
  const auto lower_item = [&](const openapi::Operation& operation) {
    const std::vector<StreamVariant> halves =
        split_stream_variants(operation, item.method, *item.path, inputs.own_naming_extensions);
    if (halves.empty()) {
      out.endpoints.push_back(lower_endpoint(inputs, *item.path, item.method, operation, out.definitions));
      return;
    }
    for (const StreamVariant& half : halves) {
      Endpoint endpoint = lower_endpoint(inputs, *item.path, item.method, half.operation, out.definitions);
      place_stream_variant(half, inputs.finished_definitions, endpoint, out.definitions);
      out.endpoints.push_back(std::move(endpoint));
    }
  };
  const std::vector<openapi::Operation> variants = operation_variants_by_media_type(*item.operation);
  if (variants.empty()) lower_item(*item.operation);
  for (const openapi::Operation& variant : variants) lower_item(variant);
}

// Each operation's endpoints read only the inputs, so a large document's are lowered on several threads, each
// with allOf merges and reference chains of its own (pure, so the same answers).
std::vector<OperationEndpoints> lower_operations_apart(const EndpointLoweringInputs& inputs,
                                                       const std::vector<OperationItem>& items) {
  std::vector<OperationEndpoints> lowered(items.size());
  const std::size_t tasks = (items.size() + kOperationsPerTask - 1) / kOperationsPerTask;
  std::vector<std::exception_ptr> thrown(tasks);
  platform::parallel_for(
      tasks,
      [&](std::size_t task) {
        try {
          EndpointLoweringInputs own = inputs;
          own.merge_memo = std::make_shared<MergeMemo>();
          const std::size_t end = std::min(items.size(), (task + 1) * kOperationsPerTask);
          for (std::size_t i = task * kOperationsPerTask; i < end; ++i) lower_operation(own, items[i], lowered[i]);
        } catch (...) {
          thrown[task] = std::current_exception();
        }
      },
      /*min_per_thread=*/1, /*max_threads=*/0, platform::kDeepStackBytes);
  // What the first operation to fail threw reaches the caller, as it would one after another.
  for (const std::exception_ptr& failure : thrown) {
    if (failure) std::rethrow_exception(failure);
  }
  return lowered;
}

}  // namespace

LoweredEndpoints lower_endpoints(const EndpointLoweringInputs& inputs, std::vector<NamespacedType>& namespaced,
                                 SharedEndpoints* shared, bool keep_both) {
  EndpointList endpoints(keep_both);
  std::vector<OperationItem> items;
  for (const auto& [path, item] : inputs.document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      items.push_back({&path, method, operation});
    }
  }
  if (shared == nullptr && items.size() >= inputs.least_operations_apart) {
    std::vector<OperationEndpoints> lowered = lower_operations_apart(inputs, items);
    for (OperationEndpoints& operation : lowered) {
      for (NamespacedType& definition : operation.definitions) namespaced.push_back(std::move(definition));
      for (Endpoint& endpoint : operation.endpoints) endpoints.place(std::move(endpoint));
    }
    return endpoints.take();
  }
  for (const OperationItem& item : items) {
    OperationEndpoints lowered;
    if (std::optional<SharedEndpoints::Lowered> taken = shared ? shared->take(item.operation) : std::nullopt) {
      for (NamespacedType& definition : taken->definitions) namespaced.push_back(std::move(definition));
      lowered.endpoints = std::move(taken->endpoints);
    } else {
      lower_operation(inputs, item, lowered);
      if (shared) shared->keep(item.operation, lowered.endpoints, lowered.definitions);
      for (NamespacedType& definition : lowered.definitions) namespaced.push_back(std::move(definition));
    }
    for (Endpoint& endpoint : lowered.endpoints) endpoints.place(std::move(endpoint));
  }
  return endpoints.take();
}

std::vector<std::string> dedupe_namespaced_types(std::vector<NamespacedType>& namespaced) {
  // The first of each (group path, type name) is found over views of the types in place, before any is moved:
  // copying every name into an ordered set cost more than the rest, the names of deep inline types being long.
  std::unordered_map<std::pair<std::string_view, std::string_view>, std::size_t, base::ViewPairHash> seen;
  seen.reserve(namespaced.size());
  std::vector<bool> first(namespaced.size());
  std::vector<std::string> replaced;
  for (std::size_t i = 0; i < namespaced.size(); ++i) {
    const std::string& name = type_name_of(namespaced[i].definition);
    const auto [found, added] = seen.try_emplace({namespaced[i].group_path, name}, i);
    first[i] = added;
    const TypeDefinition& kept = namespaced[found->second].definition;
    if (added || !differ_beyond_documentation(kept, namespaced[i].definition)) continue;
    if (std::find(replaced.begin(), replaced.end(), name) == replaced.end()) replaced.push_back(name);
  }
  // The firsts close up in place: with no duplicate, nothing moves.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < namespaced.size(); ++i) {
    if (!first[i]) continue;
    if (kept != i) namespaced[kept] = std::move(namespaced[i]);
    ++kept;
  }
  namespaced.erase(namespaced.begin() + static_cast<std::ptrdiff_t>(kept), namespaced.end());
  return replaced;
}

}  // namespace tolvane::ir
