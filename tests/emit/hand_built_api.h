// Test support for emission: endpoints built by hand and the lowered API that holds them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/api/endpoint.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit::hand_built {

inline ir::TypeRef str() { return ir::TypeRef::primitive(ir::PrimitiveKind::Str); }

// A documented endpoint of the group `group` ("" for the root client, "users/admin" for a nested one).
inline ir::Endpoint endpoint(std::string group, std::string method, std::string_view http_method = "GET") {
  ir::Endpoint out;
  out.group_path = std::move(group);
  out.method_name = std::move(method);
  out.request_method = http_method;
  out.supported = true;
  return out;
}

// The names the SDK is written under.
struct SdkNames {
  std::string package;
  std::string project;
  std::string client_class;
};

// The lowered API of `endpoints`, with the sub-client paths `paths`.
inline ir::LoweredApi api_with(const SdkNames& names, std::vector<ir::Endpoint> endpoints,
                               std::vector<std::string> paths = {}) {
  ir::LoweredApi api;
  api.options.package_name = names.package;
  api.options.project_name = names.project;
  api.options.client_class_name = names.client_class;
  api.endpoints = std::move(endpoints);
  api.subclient_paths = std::move(paths);
  return api;
}

}  // namespace tolvane::emit::hand_built
