// Operations whose types are named after their methods, apart from another operation's types of the same name.
#include "ir/api/operation_types_after_methods.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "ir/api/call_path.h"
#include "ir/api/endpoint.h"
#include "ir/api/type_ref_names.h"
#include "ir/types/type_definition.h"
#include "naming/words.h"
#include "openapi/query/operation_place.h"
#include "openapi/query/path_item_operations.h"

namespace tolvane::ir {

namespace {

using TypeNames = std::set<std::string, std::less<>>;

// The names written once for different definitions that an operation type the endpoint names, or one nested in it
// (whose name begins with it), forms.
std::vector<std::string> replaced_types_formed(const Endpoint& endpoint, const TypeNames& replaced,
                                               const TypeNames& operation_types) {
  // A set, so a type that both the body and a parameter name is looked up once below.
  std::set<std::string> names;
  for (const std::optional<TypeRef>* type : {&endpoint.body_type, &endpoint.response_type}) {
    if (*type) collect_type_ref_names(**type, names);
  }
  for (const QueryParameter& parameter : endpoint.query_parameters) collect_type_ref_names(parameter.type_ref, names);
  for (const HeaderParameter& parameter : endpoint.header_parameters) collect_type_ref_names(parameter.type_ref, names);
  for (const PathParameter& parameter : endpoint.path_parameters) collect_type_ref_names(parameter.type_ref, names);
  std::vector<std::string> formed;
  for (const std::string& name : names) {
    // A component's type may be shared by operations on purpose, so only an operation's own types
    // can clash. An empty name has to go too, as every string starts with it.
    if (name.empty() || !operation_types.contains(name)) continue;
    // The set is sorted, so the names that begin with `name` stand together from its lower bound
    // on. With `GetXResponse` and the replaced names `GetXResponse`, `GetXResponseItem` and
    // `GetY`, the walk takes the first two and stops at `GetY`. If the endpoint names
    // `GetXResponseItem` as well, that name is pushed twice, which the caller tolerates because
    // both come from one endpoint.
    for (auto at = replaced.lower_bound(name); at != replaced.end() && at->starts_with(name); ++at) {
      formed.push_back(*at);
    }
  }
  return formed;
}

std::string operation_of(const Endpoint& endpoint) {
  return std::string(endpoint.request_method) + " " + endpoint.path;
}

}  // namespace

// Walks the endpoints in order: the first to form a replaced name holds it, and a later one that
// forms it too has its method name recorded under its operation. The result's map points into
// `document`, which must outlive it.
OperationTypesNamed name_operation_types_after_methods(const openapi::OpenApi& document, const LoweredApi& api) {
  OperationTypesNamed named;
  if (api.replaced_operation_type_names.empty()) return named;
  const TypeNames replaced(api.replaced_operation_type_names.begin(), api.replaced_operation_type_names.end());
  // The types that no component schema's key names: an operation's own, wherever its group put them.
  TypeNames component_types;
  // The keys are put in the case of type names, so that they can be compared with the definitions'
  // names below.
  for (const std::string& key : api.component_schema_keys) component_types.insert(naming::pascal_case(key));
  TypeNames operation_types;
  for (const TypeDefinition& definition : api.type_definitions) {
    if (!component_types.contains(type_name_of(definition))) operation_types.insert(type_name_of(definition));
  }
  for (const NamespacedType& type : api.namespaced_types) operation_types.insert(type_name_of(type.definition));
  std::unordered_map<std::string, const openapi::Operation*> operations;
  // Points into `api.endpoints`, which stays unchanged throughout.
  std::map<std::string, const Endpoint*, std::less<>> first_forming;
  for (const Endpoint& endpoint : api.endpoints) {
    const Endpoint* earlier = nullptr;
    std::string met;
    for (const std::string& type : replaced_types_formed(endpoint, replaced, operation_types)) {
      // The loop goes on after a clash, so that the endpoint still claims its remaining names. If
      // A forms T1, B forms T1 and T2, and C forms T2, then B meets A over T1 yet holds T2, and C
      // in turn meets B. Only the first clash is kept for the warning.
      const auto [holder, first] = first_forming.try_emplace(type, &endpoint);
      if (!first && holder->second != &endpoint && earlier == nullptr) {
        earlier = holder->second;
        met = type;
      }
    }
    if (earlier == nullptr || endpoint.method_name.empty()) continue;
    // Filled at the first clash, so that a document without one is not walked.
    if (operations.empty()) {
      for (auto& [path, item] : document.paths) {
        for (const auto& [method, operation] : openapi::path_item_operations(item)) {
          operations.emplace(openapi::operation_place(path, method), operation);
        }
      }
    }
    // The last condition below also does the work: it records the method name, and only once the
    // operation is found and declares none itself. It fails when the operation was given a name
    // already, so a second endpoint of the same operation adds no second rename or warning.
    const auto found = operations.find(endpoint.place);
    if (found == operations.end() || found->second->sdk_method_name.pick() ||
        !named.method_names.try_emplace(found->second, endpoint.method_name).second) {
      continue;
    }
    // A method already recorded as renamed has that record copied and marked instead of getting a
    // warning of its own. One marked `hidden_read` takes the warning below.
    const auto renamed = std::ranges::find(api.renamed_methods, endpoint.place, &RenamedMethod::place);
    if (renamed != api.renamed_methods.end() && !renamed->hidden_read) {
      named.renames.push_back(*renamed);
      named.renames.back().types_named_after = true;
      continue;
    }
    named.warnings.push_back({endpoint.place,
                              "its own types are named after its method `" +
                                  method_call_path(endpoint.group_path, endpoint.method_name) +
                                  "`, apart from the types of " + operation_of(*earlier) + ", whose name (" + met +
                                  ") they would take too; choose the method's name with x-tolvane-sdk-method-name",
                              base::WarningKind::MethodRenamed});
  }
  return named;
}

void keep_renames(LoweredApi& api, std::vector<RenamedMethod> renames) {
  for (RenamedMethod& renamed : renames) api.renamed_methods.push_back(std::move(renamed));
  // Sorts by the index of the endpoint with the same place. A rename whose place matches no
  // endpoint gets the end index and goes last, and renames of one place keep their order.
  std::ranges::stable_sort(api.renamed_methods, {}, [&](const RenamedMethod& renamed) {
    return std::distance(api.endpoints.begin(), std::ranges::find(api.endpoints, renamed.place, &Endpoint::place));
  });
}

}  // namespace tolvane::ir
