// The values one emission derives from the lowered API before it writes a file.
#include "emit/emission_plan.h"

#include <algorithm>
#include <variant>

#include "base/departure.h"
#include "ir/api/endpoint.h"

namespace tolvane::emit {
namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The body is an optional variant, so there are two ways to have no form: no body at all, or a
// body of another kind, for which get_if gives null. Both answer false.
bool sends_deep_object(const ir::Endpoint& endpoint) {
  const auto* form = endpoint.body ? std::get_if<ir::FormBody>(&*endpoint.body) : nullptr;
  return form != nullptr && std::any_of(form->properties.begin(), form->properties.end(),
                                        [](const ir::BodyProperty& property) { return property.is_deep_object; });
}

// Some parameter or form property is sent in a style of its own, which core/parameter_styles.py writes.
bool sends_styled_values(const ir::Endpoint& endpoint) {
  // A generic lambda, because path, query, header and form items are different types that share
  // only the wire_style member.
  const auto styled = [](const auto& items) {
    return std::any_of(items.begin(), items.end(), [](const auto& item) { return item.wire_style.has_value(); });
  };
  const auto* form = endpoint.body ? std::get_if<ir::FormBody>(&*endpoint.body) : nullptr;
  return styled(endpoint.path_parameters) || styled(endpoint.query_parameters) ||
         styled(endpoint.header_parameters) || (form != nullptr && styled(form->properties));
}

// Some query array is joined by commas (form, explode false), which core/parameter_styles.py joins apart from the
// commas inside its items.
bool joins_query_items(const ir::Endpoint& endpoint) {
  return std::any_of(endpoint.query_parameters.begin(), endpoint.query_parameters.end(),
                     [](const ir::QueryParameter& parameter) { return parameter.comma_separated; });
}

}  // namespace

// Paths are compared whole, so "a" does not pick up the endpoints of "a/b". The result points into
// api.endpoints, so the API must outlive it and that vector must not change meanwhile.
std::vector<const ir::Endpoint*> endpoints_of(const ir::LoweredApi& api, const std::string& path) {
  std::vector<const ir::Endpoint*> out;
  for (const ir::Endpoint& endpoint : api.endpoints) {
    if (endpoint.group_path == path) out.push_back(&endpoint);
  }
  return out;
}

std::vector<const ir::Endpoint*> written_endpoints_of(const ir::LoweredApi& api, const std::string& path) {
  std::vector<const ir::Endpoint*> out;
  for (const ir::Endpoint* endpoint : endpoints_of(api, path)) {
    if (endpoint->supported) out.push_back(endpoint);
  }
  return out;
}

const std::vector<const ir::NamespacedType*>& namespace_types(const EmissionPlan& plan, const std::string& path) {
  // Gives the unknown path something lasting to return by reference; a local empty vector would be
  // gone when the caller reads it.
  static const std::vector<const ir::NamespacedType*> kNone;
  auto found = plan.types_by_namespace.find(path);
  return found == plan.types_by_namespace.end() ? kNone : found->second;
}

// The plan keeps pointers into the API, so a temporary API would leave them dangling. The steps
// build on each other: the tree gives the namespace-only paths, which the type-only test needs,
// and the root children need the written sub-clients.
EmissionPlan plan_emission(const ir::LoweredApi& api) {
  EmissionPlan plan;
  for (const ir::NamespacedType& type : api.namespaced_types) {
    // When two types share a name, this map keeps one namespace for it, while the list below keeps
    // both types.
    plan.type_namespaces.insert_or_assign(ir::type_name_of(type.definition), type.group_path);
    plan.types_by_namespace[type.group_path].push_back(&type);
  }
  plan.client_tree = clients::build_client_tree(api.subclient_paths);
  plan.namespace_only_paths = clients::namespace_only_paths(plan.client_tree, api.subclient_paths);
  for (const auto& [path, types] : plan.types_by_namespace) {
    // The root namespace "" is skipped because it is no sub-package.
    if (!path.empty() && !contains(api.subclient_paths, path) && !contains(plan.namespace_only_paths, path)) {
      plan.type_only_namespaces.push_back(path);
    }
  }
  // The flags start false and are only ever raised, so one endpoint is enough to set each. They
  // are raised for unsupported endpoints too; only root_endpoints tests for support.
  for (const ir::Endpoint& endpoint : api.endpoints) {
    if (endpoint.pagination) plan.uses_pagination = true;
    if (sends_deep_object(endpoint)) plan.uses_form_encoder = true;
    if (sends_styled_values(endpoint)) plan.uses_parameter_styles = true;
    // Comma-joined queries count only under this departure; without it they do not raise the flag
    // by themselves.
    if (joins_query_items(endpoint) && departs(api.options.departures, base::Departure::kParameterValueText)) {
      plan.uses_parameter_styles = true;
    }
    const auto* form = endpoint.body ? std::get_if<ir::FormBody>(&*endpoint.body) : nullptr;
    if (ir::shares_wire_keys(endpoint.query_parameters) || (form != nullptr && ir::shares_wire_keys(form->properties))) {
      plan.uses_merged_fields = true;
    }
    if (endpoint.group_path.empty() && endpoint.supported) plan.root_endpoints.push_back(&endpoint);
  }
  // An endpoint the SDK cannot serve is left out alone: its sub-client is written with the others (the reference
  // leaves the whole sub-client out).
  const bool leaves_endpoints_out_alone = departs(api.options.departures, base::Departure::kEndpointLeftOutAlone);
  for (const std::string& path : api.subclient_paths) {
    const std::vector<const ir::Endpoint*> endpoints = endpoints_of(api, path);
    const auto supported = [](const ir::Endpoint* e) { return e->supported; };
    // With one supported endpoint out of two, any_of writes the sub-client and all_of leaves it
    // out. all_of is also true for an empty list, so the test for endpoints below is what keeps a
    // path without any from being written.
    const bool written = leaves_endpoints_out_alone ? std::any_of(endpoints.begin(), endpoints.end(), supported)
                                                    : std::all_of(endpoints.begin(), endpoints.end(), supported);
    // A path listed twice is written once.
    if (!endpoints.empty() && written && !contains(plan.written_subclient_paths, path)) {
      plan.written_subclient_paths.push_back(path);
    }
  }
  for (const std::string& child : clients::children_of(plan.client_tree, "")) {
    // A top-level child whose sub-client was left out above is dropped here as well, so the root
    // client does not refer to a module that is not written.
    if (contains(plan.written_subclient_paths, child) || contains(plan.namespace_only_paths, child)) {
      plan.root_children.push_back(child);
    }
  }
  return plan;
}

}  // namespace tolvane::emit
