// The type name refusals.
#include "name_refusals/type_name_refusals.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "base/departure.h"
#include "base/join.h"
#include "base/text_display.h"
#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/method_names.h"
#include "ir/api/operations_forming_type.h"
#include "ir/api/parameter_types.h"
#include "ir/api/request_type_name.h"
#include "ir/types/type_definition.h"
#include "name_refusals/inlined_body_reference.h"
#include "naming/words.h"
#include "openapi/model/extension_pair.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/operation_groups.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::name_refusals {

using document_refusals::NameRefusal;
using document_refusals::RefusalFinding;
using document_refusals::Refused;

namespace {

using openapi::Schema;
constexpr std::size_t kLongestModuleName = 252;  // with ".py", 255 bytes: the usual file name limit

Refused collision(const std::string& message) {
  return RefusalFinding(NameRefusal::kTypeNameCollision, message);
}

// Every type definition with its namespace, the root ones first.
std::vector<std::pair<const ir::TypeDefinition*, std::string_view>> all_definitions(const ir::LoweredApi& api) {
  std::vector<std::pair<const ir::TypeDefinition*, std::string_view>> out;
  for (const ir::TypeDefinition& definition : api.type_definitions) out.emplace_back(&definition, "");
  for (const ir::NamespacedType& namespaced : api.namespaced_types) {
    out.emplace_back(&namespaced.definition, namespaced.group_path);
  }
  return out;
}

// Every type so met is named (the first twenty, then their count), so that one pass shortens them all.
Refused check_module_names(const ir::LoweredApi& api) {
  std::vector<std::string> found;
  for (const auto& [definition, space] : all_definitions(api)) {
    const std::string& module = ir::module_name_of(*definition);
    if (module.size() <= kLongestModuleName) continue;
    // An operation's own types are named after its group and method, which the author does not see written.
    const std::string& type = ir::type_name_of(*definition);
    const bool from_component = std::any_of(api.component_schema_keys.begin(), api.component_schema_keys.end(),
                                            [&](const std::string& key) {
                                              const std::string name = naming::pascal_case(key);
                                              return !name.empty() && type.starts_with(name);
                                            });
    constexpr std::size_t kNamed = 21;  // the first, then twenty more
    if (found.size() >= kNamed) {
      found.emplace_back();
      continue;
    }
    const std::vector<std::string> operations =
        from_component ? std::vector<std::string>{} : ir::operations_forming_type(api, type, 1);
    const std::string origin = operations.empty() ? "" : " (from the operation " + operations.front() + ")";
    found.push_back("type " + type + origin + (found.empty() ? " would write " : ", ") + module + ".py");
  }
  if (found.empty()) return std::nullopt;
  std::string text = found.front() + ", exceeding the filename limit";
  if (found.size() > 1) {
    std::vector<std::string> others;
    for (std::size_t i = 1; i < found.size() && !found[i].empty(); ++i) others.push_back(found[i]);
    text += "; so do " + base::join_listed(others);
    if (others.size() + 1 < found.size()) text += " and " + std::to_string(found.size() - 1 - others.size()) + " more";
  }
  return RefusalFinding(NameRefusal::kGeneratedFileNameTooLong,
                        text + "; shorten " + (found.size() > 1 ? "each" : "its") +
                            " declared name (`x-tolvane-type-name` on the schema that gives it) or nested property "
                            "names");
}

// The name after its first character, when that character is one byte long.
std::optional<std::string_view> remainder(std::string_view name) {
  if (name.empty() || static_cast<unsigned char>(name.front()) >= 0x80) return std::nullopt;
  return name.substr(1);
}

// The PascalCase type name of every component schema, in the components' order: formed once for the steps below.
std::vector<std::string> component_type_names(const openapi::OpenApi& document) {
  std::vector<std::string> types;
  types.reserve(document.components.schemas.size());
  for (const auto& [name, schema] : document.components.schemas) types.push_back(naming::pascal_case(name));
  return types;
}

// Every two component schemas so met are named, the first as the message begins, so that one pass over the
// document parts them all.
Refused check_component_declarations(const openapi::OpenApi& document, const std::vector<std::string>& types) {
  // The latest component of each type, by views of the texts: the refusal does not depend on an order.
  std::unordered_map<std::string_view, const std::string*> declarations;
  declarations.reserve(types.size());
  std::vector<std::string> pairs;
  std::size_t position = 0;
  for (const auto& [name, schema] : document.components.schemas) {
    const std::string& type = types[position++];
    if (!openapi::declares_own_type(schema)) continue;
    const auto [found, added] = declarations.try_emplace(type, &name);
    if (added) continue;
    const std::string& earlier = *found->second;
    found->second = &name;
    if (remainder(earlier) != remainder(name)) continue;
    pairs.push_back(base::quoted_form(earlier) + " and " + base::quoted_form(name) +
                    (pairs.empty() ? " both declare type " : " (type ") + type + (pairs.empty() ? "" : ")"));
  }
  if (pairs.empty()) return std::nullopt;
  const std::string others(pairs.size() > 1 ? "; so do " + base::join_listed({pairs.begin() + 1, pairs.end()}) : "");
  return collision("component schemas " + pairs.front() + others + "; give them distinct names: an " +
                   "`x-tolvane-type-name` on one of " + (pairs.size() > 1 ? "each two" : "them"));
}

struct OperationSteps {
  const openapi::OpenApi& document;
  const ir::LoweredApi& api;
  base::DepartureOptions departures;
  // Views of the component type names formed once by component_type_names.
  std::unordered_set<std::string_view> component_types;
  std::map<std::string, std::string> operation_groups;

  Refused referenced_body_enums(std::string_view method, const std::string& path,
                                const openapi::Operation& operation) const {
    if (!operation.request_body) return std::nullopt;
    // Whether the endpoint inlines its body is asked (a search of the endpoints) only for a body that refers to
    // a component.
    std::optional<bool> inlined;
    for (const auto& [media_type, entry] : operation.request_body->content) {
      if (!entry.schema || !entry.schema->reference) continue;
      if (!entry.schema->reference->starts_with(openapi::kComponentSchemasPrefix)) continue;
      if (!inlined) inlined = inlines_body_reference(api, method, path);
      if (!*inlined) return std::nullopt;
      const std::string component = entry.schema->reference->substr(openapi::kComponentSchemasPrefix.size());
      const Schema* target = openapi::find_component_schema(document.components.schemas, component);
      if (target == nullptr) continue;
      for (const auto& [key, property] : target->properties.values) {
        if (!property.enum_values || property.enum_values->size() < 2) continue;
        bool all_text = true;
        for (const json::Value& value : *property.enum_values) all_text = all_text && value.is_text();
        if (!all_text) continue;
        const std::string name = naming::pascal_words(component + naming::pascal_case(key));
        if (!component_types.contains(name)) continue;
        return collision(std::string(method) + " " + path + " body property " + base::quoted_form(key) +
                         " declares enum " + name +
                         ", already declared by a component schema; give the declarations distinct names");
      }
    }
    return std::nullopt;
  }

  const std::string* component_named(const std::string& type) const {
    for (const auto& [name, schema] : document.components.schemas) {
      if (naming::pascal_case(name) == type) return &name;
    }
    return nullptr;
  }

  Refused stream_condition_types(std::string_view method, const std::string& path,
                                 const openapi::Operation& operation) const {
    if (!operation.request_body) return std::nullopt;
    const auto& streaming = operation.streaming.pick();
    if (!streaming) return std::nullopt;
    const auto* config = std::get_if<openapi::StreamingConfig>(&*streaming);
    if (config == nullptr || !config->stream_condition) return std::nullopt;
    const std::string& condition = *config->stream_condition;
    const std::size_t dot = condition.find('.');
    if ((dot == std::string::npos ? condition : condition.substr(dot + 1)).empty()) return std::nullopt;
    const std::string stem = ir::operation_name_stem(operation, method, path, api.options.own_naming_extensions);
    for (const std::string& type : {stem + "Request", stem + "StreamRequest"}) {
      const std::string* component = component_named(type);
      if (component == nullptr) continue;
      return collision(std::string(method) + " " + path + " stream-condition request type " + type +
                       " collides with component schema " + base::quoted_form(*component) +
                       "; give the schema another name, or the method another x-vorn-sdk-method-name");
    }
    return std::nullopt;
  }

  static bool has_inline_object_body(const openapi::Operation& operation) {
    for (const auto& [media_type, entry] : operation.request_body->content) {
      if (entry.schema && !entry.schema->reference && openapi::has_properties(*entry.schema)) return true;
    }
    return false;
  }

  // A multipart form whose one inline schema refers to the component of the request type's name.
  static bool is_form_of_component(const openapi::Operation& operation, const std::string& type) {
    const auto& content = operation.request_body->content;
    if (content.size() != 1) return false;
    const auto& [media_type, entry] = *content.begin();
    if (media_type != "multipart/form-data" || !entry.schema || entry.schema->reference ||
        !openapi::has_properties(*entry.schema)) {
      return false;
    }
    for (const auto& [key, property] : entry.schema->properties.values) {
      if (property.reference == openapi::component_schema_ref(type)) return true;
    }
    return false;
  }

  // Whether a type of this name is defined besides the component's own.
  bool body_type_named(const std::string& type) const {
    std::size_t count = 0;
    for (const auto& [definition, space] : all_definitions(api)) count += ir::type_name_of(*definition) == type;
    return count > 1;
  }

  Refused request_types(std::string_view method, const std::string& path, const openapi::Operation& operation) {
    const bool inline_body = operation.request_body && has_inline_object_body(operation);
    const bool parameters_only = !operation.request_body && !operation.parameters.empty();
    if (!inline_body && !parameters_only) return std::nullopt;
    const openapi::OwnNamingExtensions& own = api.options.own_naming_extensions;
    const std::string type = departs(departures, base::Departure::kInlineTypeTwinNamedApart)
                                 ? ir::request_type_name(document, operation, method, path, own)
                                 : ir::operation_name_stem(operation, method, path, own) + "Request";
    bool duplicate = false;
    const std::optional<std::string>& method_name = openapi::read_sdk_method_name(operation, own);
    if ((!method_name || openapi::is_blank(*method_name)) && operation.operation_id) {
      // The group is formed only here: most operations name their method and need none.
      std::string group = openapi::operation_group_path(operation, path, own);
      const auto [found, added] = operation_groups.try_emplace(*operation.operation_id, group);
      duplicate = !added && found->second != group;
      found->second = std::move(group);
    }
    const auto refusal = [&] {
      return collision(std::string(method) + " " + path + " request type " + type +
                       " collides with another declaration; give the types distinct declared names");
    };
    if (inline_body && component_types.contains(type)) {
      bool named = false;
      bool model = false;
      for (const ir::TypeDefinition& definition : api.type_definitions) {
        if (ir::type_name_of(definition) != type) continue;
        named = true;
        model = model || std::holds_alternative<ir::Model>(definition);
      }
      // An inline body's properties become the method's arguments, and its name only prefixes the types
      // inside it (which the module checks compare with the component's); nothing of that name is written
      // unless the body itself is lowered to a type, which would then meet the component's.
      if (named && (!model || !is_form_of_component(operation,
                                                    type)) && (!departs(departures, base::Departure::kVornOnlyRefusalsLifted) || body_type_named(type))) {
        return refusal();
      }
    }
    if (duplicate) return refusal();
    return std::nullopt;
  }

  Refused run(const std::vector<std::string>& types) {
    component_types.insert(types.begin(), types.end());
    for (const auto& [path, item] : document.paths) {
      for (const auto& [method, operation] : openapi::path_item_operations(item)) {
        TOLVANE_RETURN_REFUSAL(referenced_body_enums(method, path, *operation));
        TOLVANE_RETURN_REFUSAL(stream_condition_types(method, path, *operation));
        TOLVANE_RETURN_REFUSAL(request_types(method, path, *operation));
      }
    }
    return std::nullopt;
  }
};

std::set<std::string> header_enum_names(const openapi::OpenApi& document, const openapi::OwnNamingExtensions& own) {
  std::set<std::string> names;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      // The request type's name is formed only for an operation with a header parameter.
      std::optional<std::string> request;
      for (const openapi::Parameter& parameter : operation->parameters) {
        if (parameter.location != openapi::ParameterLocation::Header) continue;
        if (!request) {
          request = ir::request_type_name(document, *operation, method, path, own);
        }
        names.insert(ir::prefixed_pascal_name(*request, parameter.name));
      }
    }
  }
  return names;
}

std::string_view first_segment(std::string_view space) { return space.substr(0, space.find('/')); }

Refused check_namespaces(const ir::LoweredApi& api, const std::unordered_set<std::string_view>& component_types,
                         const std::set<std::string>& header_enums) {
  for (const ir::NamespacedType& namespaced : api.namespaced_types) {
    const auto* enumeration = std::get_if<ir::Enum>(&namespaced.definition);
    const std::string& space = namespaced.group_path;
    if (enumeration == nullptr || space.empty() || space.find('/') != std::string::npos) continue;
    if (!component_types.contains(enumeration->type_name) || header_enums.contains(enumeration->type_name)) continue;
    return collision("enum " + enumeration->type_name + " in namespace " + space +
                     " collides with a schema declaration; give the types distinct declared names");
  }
  // The latest namespace of each type name, as views of the lowered API's texts: copying every long inline type
  // name into an ordered map cost more than the rest of these checks.
  std::unordered_map<std::string_view, std::string_view> spaces;
  spaces.reserve(api.type_definitions.size() + api.namespaced_types.size());
  for (const auto& [definition, space] : all_definitions(api)) {
    const std::string& name = ir::type_name_of(*definition);
    const auto [found, added] = spaces.try_emplace(name, space);
    if (added) continue;
    const std::string earlier(found->second);
    found->second = space;
    if (earlier == space) continue;
    if (header_enums.contains(name) && (earlier.empty() || space.empty())) continue;
    if (first_segment(earlier) != first_segment(space)) continue;
    return collision("type " + name + " is declared in namespaces " + base::quoted_form(earlier) + " and " +
                     base::quoted_form(space) + "; give the types distinct declared names");
  }
  return std::nullopt;
}

}  // namespace

Refused check_type_name_refusals(const openapi::OpenApi& document, const ir::LoweredApi& api,
                                 const base::DepartureOptions& departures,
                                 const document_refusals::ReportedRules* reported_rules) {
  using document_refusals::reported;
  if (!reported(reported_rules, NameRefusal::kGeneratedFileNameTooLong)) {
    TOLVANE_RETURN_REFUSAL(check_module_names(api));
  }
  // Every other finding is a type-name collision.
  if (reported(reported_rules, NameRefusal::kTypeNameCollision)) return std::nullopt;
  const std::vector<std::string> types = component_type_names(document);
  // Two keys of one type name whose types are both written are named apart after lowering; a key whose schema is
  // written as no type of its own (a request body spread into arguments) takes no module, so nothing clashes. Only
  // the reference refuses the two keys themselves.
  if (!departs_in_full(departures, base::Departure::kComponentTypesNamedApart)) {
    TOLVANE_RETURN_REFUSAL(check_component_declarations(document, types));
  }
  OperationSteps steps{document, api, departures, {}, {}};
  TOLVANE_RETURN_REFUSAL(steps.run(types));
  return check_namespaces(api, steps.component_types, header_enum_names(document, api.options.own_naming_extensions));
}

}  // namespace tolvane::name_refusals
