// What one emission derives from the lowered API before writing: namespaces of types, written sub-clients and
// the root's children.
#include "emit/emission_plan.h"

#include <gtest/gtest.h>

#include "ir/api/endpoint.h"

namespace tolvane::emit {
namespace {

ir::NamespacedType named(std::string name, std::string path) {
  ir::Model model;
  model.type_name = name;
  model.module_name = name;
  return {model, std::move(path)};
}

ir::Endpoint endpoint(std::string group_path, bool supported, bool paginated = false) {
  ir::Endpoint endpoint;
  endpoint.group_path = std::move(group_path);
  endpoint.supported = supported;
  if (paginated) endpoint.pagination = ir::EndpointPagination{};
  return endpoint;
}

TEST(EmissionPlan, NamespacesClientsAndRootChildren) {
  ir::LoweredApi api;
  api.namespaced_types = {named("A", "x"), named("B", "m/n"), named("A", "y"), named("C", "")};
  api.subclient_paths = {"y", "q/r", "x", "e", "u"};
  api.endpoints = {endpoint("y", true), endpoint("", true), endpoint("x", true), endpoint("x", false),
                   endpoint("q/r", true, true), endpoint("u", true), endpoint("", false)};
  const EmissionPlan plan = plan_emission(api);
  // The later of two types with one name decides its namespace.
  EXPECT_EQ(plan.type_namespaces, (python::TypeNamespaces{{"A", "y"}, {"B", "m/n"}, {"C", ""}}));
  std::vector<std::string> keys;
  for (const auto& entry : plan.types_by_namespace) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"", "m/n", "x", "y"}));
  EXPECT_EQ(plan.namespace_only_paths, (std::vector<std::string>{"q"}));
  EXPECT_EQ(plan.type_only_namespaces, (std::vector<std::string>{"m/n"}));
  EXPECT_TRUE(plan.uses_pagination);
  EXPECT_EQ(plan.root_endpoints.size(), 1u);
  EXPECT_EQ(plan.root_endpoints[0], &api.endpoints[1]);
  // x keeps its supported endpoint beside the one left out; e has none and gets no client modules.
  EXPECT_EQ(plan.written_subclient_paths, (std::vector<std::string>{"y", "q/r", "x", "u"}));
  EXPECT_EQ(plan.root_children, (std::vector<std::string>{"y", "x", "u", "q"}));
  // Under --vorn-strict x goes whole with its unsupported endpoint, as in the reference.
  api.options.departures.vorn_strict = true;
  const EmissionPlan strict = plan_emission(api);
  EXPECT_EQ(strict.written_subclient_paths, (std::vector<std::string>{"y", "q/r", "u"}));
  EXPECT_EQ(strict.root_children, (std::vector<std::string>{"y", "u", "q"}));
}

TEST(EmissionPlan, EmptyApi) {
  const EmissionPlan plan = plan_emission(ir::LoweredApi{});
  EXPECT_TRUE(plan.client_tree.empty());
  EXPECT_TRUE(plan.root_children.empty());
  EXPECT_FALSE(plan.uses_pagination);
}

}  // namespace
}  // namespace tolvane::emit
