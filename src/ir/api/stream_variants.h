// An operation whose streaming extension carries a stream condition becomes two methods: a streaming one and a
// plain one, each lowered from its own copy of the operation.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ir/api/endpoint_fwd.h"
#include "ir/api/lowered_api.h"
#include "openapi/model/open_api.h"
#include "openapi/query/operation_groups.h"

namespace tolvane::ir {

// One half of a split operation.
struct StreamVariant {
  openapi::Operation operation;  // the copy to lower
  std::string method_name;
  std::string stream_method_name;
  std::string condition_property;
  bool is_stream_variant = false;
};

// The condition property (the stream condition after its first ".") when the operation is split; none when
// its streaming extension is no object, has no condition, or the property is empty.
std::optional<std::string> stream_condition_property(const openapi::Operation& operation);

// The two halves, streaming half first; empty when the operation is not split.
std::vector<StreamVariant> split_stream_variants(const openapi::Operation& operation, std::string_view method,
                                                 std::string_view path_key, openapi::OwnNamingExtensions own);

// Sets the half's names and variant data on its endpoint; a single body typed by a root union alias gets an
// alias of its own named after the method ("{}Request"), appended to `namespaced` under the group path.
void place_stream_variant(const StreamVariant& variant, const std::vector<TypeDefinition>& root_definitions,
                          Endpoint& endpoint, std::vector<NamespacedType>& namespaced);

}  // namespace tolvane::ir
