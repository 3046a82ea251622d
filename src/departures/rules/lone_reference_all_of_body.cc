// A JSON request body whose schema is an allOf of one reference beside texts, sent as that reference, and a body
// sent as what its schema admits (a polymorphic base as the union of its mapping, a union through an alias, a
// form beside a multipart entry without a schema): the reference generator leaves its operation out, and with
// it every other method of its sub-client. What tolvane
// writes in addition (the methods, the sub-client modules, their error classes, their documentation) and what it
// no longer writes (the modules of the component types that the bodies now flatten into arguments) is
// recognised here against the lowering of the document.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "departures/line_helpers.h"
#include "departures/rules/lowered_document.h"
#include "departures/rules/method_sections.h"
#include "departures/rules/rule_hooks.h"
#include "departures/rules/rule_text.h"
#include "departures/tree_reader.h"
#include "ir/api/endpoint.h"
#include "ir/api/lowering.h"
#include "naming/identifiers.h"

namespace tolvane::departures {

namespace {

// Which endpoints a rule explains: their body was unwrapped from an allOf beside texts (or its shape recovered),
// sent as what its schema admits, or is a member of a discriminated union (which the reference refuses; its tree
// of the document without such bodies has no such methods).
// LeftOutAlone explains no method: the sub-clients that keep their other methods beside one left out.
enum class RecoveredBodies { LoneReference, Admitted, DiscriminatedMember, LeftOutAlone };

// The component types that some discriminated union's variant stands on.
std::set<std::string> variant_components(const ir::LoweredApi& api) {
  std::set<std::string> names;
  const auto add = [&](const ir::TypeDefinition& definition) {
    if (const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition)) {
      for (const ir::DiscriminatedVariant& variant : union_type->variants) {
        if (variant.referenced_type) names.insert(*variant.referenced_type);
      }
    }
  };
  for (const ir::TypeDefinition& definition : api.type_definitions) add(definition);
  for (const ir::NamespacedType& type : api.namespaced_types) add(type.definition);
  return names;
}

bool recovered(const ir::Endpoint& endpoint, RecoveredBodies which, const std::set<std::string>& variants) {
  if (which == RecoveredBodies::Admitted) return endpoint.body_schema.shape_admitted;
  if (which == RecoveredBodies::DiscriminatedMember) {
    const auto* named = endpoint.body_type ? endpoint.body_type->get_if<ir::NamedType>() : nullptr;
    return named != nullptr && variants.contains(named->name);
  }
  return endpoint.body_schema.all_of_unwrapped || endpoint.body_schema.shape_recovered;
}

const LazyFact<AllOfBodyMethods>& cell_of(const DepartureFacts& facts, RecoveredBodies which) {
  switch (which) {
    case RecoveredBodies::Admitted: return facts.admitted_body_methods;
    case RecoveredBodies::DiscriminatedMember: return facts.member_body_methods;
    case RecoveredBodies::LeftOutAlone: return facts.kept_subclients;
    case RecoveredBodies::LoneReference: break;
  }
  return facts.all_of_body_methods;
}

const AllOfBodyMethods& methods_of(const DepartureFacts& facts, RecoveredBodies which) {
  return cell_of(facts, which).get([&] {
    AllOfBodyMethods found;
    if (!facts.document) return found;
    const ir::LoweredApi* lowered = lowered_document(facts);
    if (lowered == nullptr) return found;
    const ir::LoweredApi& api = *lowered;
    if (which == RecoveredBodies::LeftOutAlone) {
      std::map<std::string, std::pair<bool, bool>> served;  // per sub-client: some endpoint served, some left out
      for (const ir::Endpoint& endpoint : api.endpoints) {
        if (endpoint.group_path.empty()) continue;
        (endpoint.supported ? served[endpoint.group_path].first : served[endpoint.group_path].second) = true;
      }
      for (const auto& [path, both] : served) {
        if (!both.first || !both.second) continue;
        found.subclients.insert(path);
        found.names.insert(path.substr(path.rfind('/') + 1));
      }
      return found;
    }
    const std::set<std::string> variants =
        which == RecoveredBodies::DiscriminatedMember ? variant_components(api) : std::set<std::string>();
    std::set<std::string> other_errors;
    std::set<std::string> recovered_errors;
    for (const ir::Endpoint& endpoint : api.endpoints) {
      if (!recovered(endpoint, which, variants)) {
        for (const ir::ErrorClass& error : endpoint.errors) other_errors.insert(error.class_name);
        continue;
      }
      found.methods.emplace(endpoint.group_path, endpoint.method_name);
      if (!endpoint.group_path.empty()) {
        found.subclients.insert(endpoint.group_path);
        found.names.insert(endpoint.group_path.substr(endpoint.group_path.rfind('/') + 1));
      }
      for (const ir::ErrorClass& error : endpoint.errors) recovered_errors.insert(error.class_name);
      if (endpoint.body_type) {
        if (const auto* named = endpoint.body_type->get_if<ir::NamedType>()) {
          std::string module = naming::snake_name(named->name);
          for (const ir::TypeDefinition& definition : api.type_definitions) {
            if (ir::type_name_of(definition) == named->name) module = ir::module_name_of(definition);
          }
          found.type_modules.insert(module);
          found.names.insert(named->name);
        }
      }
      const auto* single = endpoint.body ? std::get_if<ir::SingleBody>(&*endpoint.body) : nullptr;
      const auto* sent = single != nullptr ? single->type_ref.get_if<ir::NamedType>() : nullptr;
      if (which == RecoveredBodies::Admitted && sent != nullptr && !endpoint.body_type) {
        for (const ir::NamespacedType& type : api.namespaced_types) {
          if (ir::type_name_of(type.definition) != sent->name) continue;
          found.union_modules.insert(ir::module_name_of(type.definition));
          found.names.insert(sent->name);
        }
        for (const ir::TypeDefinition& definition : api.type_definitions) {
          if (ir::type_name_of(definition) != sent->name) continue;
          found.union_modules.insert(ir::module_name_of(definition));
          found.names.insert(sent->name);
        }
      }
    }
    for (const std::string& error : recovered_errors) {
      if (other_errors.contains(error)) continue;
      found.error_modules.insert(naming::snake_name(error));
      found.names.insert(error);
    }
    return found;
  });
}

// A package initialiser whose __all__ lists names, all of them among those given.
bool lists_only(const std::filesystem::path& initialiser, const std::set<std::string>& names) {
  if (names.empty()) return false;
  auto text = read_tree_file(initialiser);
  if (!text.ok()) return false;
  const std::string& all = text.value();
  const std::size_t from = all.find("\n__all__ = [");
  if (from == std::string::npos) return false;
  const std::size_t to = all.find(']', from);
  if (to == std::string::npos) return false;
  bool listed = false;
  for (std::size_t at = all.find('"', from); at != std::string::npos && at < to; at = all.find('"', at + 1)) {
    const std::size_t close = all.find('"', at + 1);
    if (close == std::string::npos || close > to) return false;
    if (!names.contains(all.substr(at + 1, close - at - 1))) return false;
    listed = true;
    at = close;
  }
  return listed;
}

LocateResult locate_recovered_body_methods(const FileView& view, RecoveredBodies which) {
  const AllOfBodyMethods& methods = methods_of(view.facts, which);
  if (methods.methods.empty() && methods.subclients.empty()) return std::monostate{};
  bool explained = false;
  const std::string_view path = view.path;
  if (path.ends_with("client.py") && (is_path(path, "client.py") || path.ends_with("/client.py") ||
                                      path.ends_with("/raw_client.py") || path == "raw_client.py")) {
    const std::string group = group_of(path);
    std::set<std::string> names;
    for (const auto& [method_group, method] : methods.methods) {
      if (method_group == group) names.insert(method);
    }
    std::set<std::string> children;
    for (const std::string& subclient : methods.subclients) {
      const std::size_t slash = subclient.rfind('/');
      const std::string parent = slash == std::string::npos ? std::string() : subclient.substr(0, slash);
      if (parent == group) children.insert(subclient.substr(slash == std::string::npos ? 0 : slash + 1));
    }
    explained = client_without(view.tolvane_lines, names, children) == client_without(view.reference_lines, {}, {});
  } else if (path.ends_with("__init__.py")) {
    explained = initialiser_without(view.tolvane_lines, methods.names) ==
                initialiser_without(view.reference_lines, methods.names);
  } else if (path == "reference.md") {
    explained = reference_without(view.tolvane_lines, methods.methods) == reference_without(view.reference_lines, {});
  } else if (path == "README.md") {
    explained = calls_any_method(view.tolvane_lines, methods.methods) &&
                readme_prose(view.tolvane_lines) == readme_prose(view.reference_lines);
  }
  if (!explained) return std::monostate{};
  const std::optional<LineWindow> window = differing_window(view.reference_lines, view.tolvane_lines);
  if (!window) return std::monostate{};
  return *window;
}

bool accept_recovered_body_file(const DepartureFacts& facts, std::string_view path, bool only_in_tolvane,
                                RecoveredBodies which) {
  if (!path.ends_with(".py")) return false;
  const AllOfBodyMethods& methods = methods_of(facts, which);
  if (only_in_tolvane) {
    // A body sent as a union of what it admits has a type module of its own.
    for (const std::string& module : methods.union_modules) {
      if (is_path(path, "types/" + module + ".py")) return true;
    }
    for (const std::string& subclient : methods.subclients) {
      if (is_path(path, subclient + "/client.py") || is_path(path, subclient + "/raw_client.py")) return true;
    }
    for (const std::string& module : methods.error_modules) {
      if (is_path(path, "errors/" + module + ".py")) return true;
    }
    // The errors package itself, when every error class it holds is one of those.
    return is_path(path, "errors/__init__.py") && lists_only(facts.tolvane_root / std::string(path), methods.names);
  }
  for (const std::string& module : methods.type_modules) {
    if (is_path(path, "types/" + module + ".py")) return true;
  }
  // The types package itself, when every type it held was one of those.
  return is_path(path, "types/__init__.py") && lists_only(facts.reference_root / std::string(path), methods.names);
}

}  // namespace

const DepartureRule kLoneReferenceAllOfBodyRule{
    .locate = [](const FileView& view) { return locate_recovered_body_methods(view, RecoveredBodies::LoneReference); },
    .accept_unpaired_file = [](const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
      return accept_recovered_body_file(facts, path, only_in_tolvane, RecoveredBodies::LoneReference);
    }};

const DepartureRule kDiscriminatedMemberSentAloneRule{
    .locate = [](const FileView& view) {
      return locate_recovered_body_methods(view, RecoveredBodies::DiscriminatedMember);
    },
    .accept_unpaired_file = [](const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
      return accept_recovered_body_file(facts, path, only_in_tolvane, RecoveredBodies::DiscriminatedMember);
    }};

const DepartureRule kEndpointLeftOutAloneRule{
    .locate = [](const FileView& view) { return locate_recovered_body_methods(view, RecoveredBodies::LeftOutAlone); },
    .accept_unpaired_file = [](const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
      return accept_recovered_body_file(facts, path, only_in_tolvane, RecoveredBodies::LeftOutAlone);
    }};

const DepartureRule kBodySentAsAdmittedRule{
    .locate = [](const FileView& view) { return locate_recovered_body_methods(view, RecoveredBodies::Admitted); },
    .accept_unpaired_file = [](const DepartureFacts& facts, std::string_view path, bool only_in_tolvane) {
      return accept_recovered_body_file(facts, path, only_in_tolvane, RecoveredBodies::Admitted);
    }};

}  // namespace tolvane::departures
