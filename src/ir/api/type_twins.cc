// Inline schemas that form the type name of another, different schema, parted by a name of their own.
#include "ir/api/type_twins.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "ir/api/request_type_name.h"
#include "ir/types/formed_inline_types.h"
#include "ir/types/type_definition.h"
#include "naming/words.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_place_names.h"
#include "openapi/query/schema_walker.h"

namespace tolvane::ir {
namespace {

struct InlinePlace {
  openapi::Schema* schema;
  std::string place;
};

// The inline schemas below `schema` (whose type name is `name`) whose formed type name is `wanted`.
void collect(openapi::Schema& schema, const std::string& name, const std::string& wanted, std::string& place,
             std::vector<InlinePlace>& out) {
  for_each_inline_type_named(
      schema, name, wanted, place,
      [&](openapi::Schema& child, const std::string& at) { out.push_back({&child, at}); }, [] { return true; });
}

// Of the names, how many component keys give each as their type name, and the inline schemas below the components
// whose formed type name it is, in document order: one walk over the components for all the names.
struct ComponentTwins {
  std::size_t keys = 0;
  std::vector<InlinePlace> places;
};

std::unordered_map<std::string, ComponentTwins> component_twins(openapi::OpenApi& document,
                                                                const std::vector<std::string>& names) {
  std::unordered_map<std::string, ComponentTwins> twins;
  for (const std::string& name : names) twins.try_emplace(name);
  for (auto& [key, schema] : document.components.schemas) {
    const std::string type = openapi::schema_ref_type_name(openapi::component_schema_ref(key));
    if (const auto named = twins.find(type); named != twins.end()) ++named->second.keys;
    std::string place = "components/schemas/" + key;
    for_each_formed_inline_type(
        schema, type, place,
        [&](openapi::Schema& child, const std::string& formed, const std::string& at) {
          if (const auto named = twins.find(formed); named != twins.end()) named->second.places.push_back({&child, at});
        },
        [] { return true; });
  }
  return twins;
}

// The names that a new type may not take: every type that `api` writes, every component schema's key and type name.
std::unordered_set<std::string> taken_names(const openapi::OpenApi& document, const LoweredApi& api) {
  std::unordered_set<std::string> taken;
  for (const TypeDefinition& definition : api.type_definitions) taken.insert(type_name_of(definition));
  for (const NamespacedType& namespaced : api.namespaced_types) taken.insert(type_name_of(namespaced.definition));
  for (const auto& [key, schema] : document.components.schemas) {
    taken.insert(key);
    taken.insert(openapi::schema_ref_type_name(openapi::component_schema_ref(key)));
  }
  return taken;
}

std::string untaken_name(std::unordered_set<std::string>& taken, const std::string& stem) {
  std::string name = stem;
  for (int n = 2; taken.contains(name); ++n) name = stem + std::to_string(n);
  taken.insert(name);
  return name;
}

bool is_inline_object(const openapi::MediaTypeDecl& entry) {
  return entry.schema && !entry.schema->reference && has_properties(*entry.schema);
}

// A multipart form whose one inline schema refers to the component of the request type's name: its types are
// the component's.
bool is_form_of_component(const openapi::Operation& operation, const std::string& type) {
  const auto& content = operation.request_body->content;
  if (content.size() != 1) return false;
  const auto& [media_type, entry] = *content.begin();
  if (media_type != "multipart/form-data" || !is_inline_object(entry)) return false;
  for (const auto& [key, property] : entry.schema->properties.values) {
    if (property.reference == openapi::component_schema_ref(type)) return true;
  }
  return false;
}

}  // namespace

std::vector<PartedTwin> name_request_bodies_apart(openapi::OpenApi& document, const LoweredApi& api) {
  std::vector<PartedTwin> named;
  std::unordered_set<std::string> component_types;
  for (const auto& [key, schema] : document.components.schemas) {
    component_types.insert(openapi::schema_ref_type_name(openapi::component_schema_ref(key)));
  }
  std::optional<std::unordered_set<std::string>> taken;
  for (auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (!operation->request_body) continue;
      auto& content = operation->request_body->content;
      if (std::none_of(content.begin(), content.end(), [](const auto& entry) { return is_inline_object(entry.second); })) {
        continue;
      }
      const std::string type =
          request_type_name(document, *operation, method, path, openapi::OwnNamingExtensions::Read);
      if (!component_types.contains(type)) continue;
      bool written = false;
      bool model = false;
      for (const TypeDefinition& definition : api.type_definitions) {
        if (type_name_of(definition) != type) continue;
        written = true;
        model = model || std::holds_alternative<Model>(definition);
      }
      if (!written || (model && is_form_of_component(*operation, type))) continue;
      if (!taken) taken = taken_names(document, api);
      std::string name = untaken_name(*taken, type + "Body");
      for (auto& [media_type, entry] : content) {
        if (is_inline_object(entry)) entry.schema->type_name.tolvane = name;
      }
      named.push_back({"paths/" + path + "/" + std::string(method) + "/requestBody", std::move(name)});
    }
  }
  return named;
}

std::vector<PartedTwin> part_type_twins(openapi::OpenApi& document, const LoweredApi& api) {
  std::vector<PartedTwin> parted;
  if (api.replaced_type_names.empty() && api.replaced_operation_type_names.empty()) return parted;
  std::unordered_set<std::string> taken = taken_names(document, api);
  std::vector<openapi::Schema*> moved;
  const std::unordered_map<std::string, ComponentTwins> twins = component_twins(document, api.replaced_type_names);
  for (const std::string& type : api.replaced_type_names) {
    const auto& [keys, places] = twins.at(type);
    if (keys >= 2) continue;
    if (places.size() + keys < 2) continue;
    // Without a component of the name, the first inline schema keeps it.
    for (std::size_t i = keys == 0 ? 1 : 0; i < places.size(); ++i) {
      std::string name = untaken_name(taken, type + "Inline");
      moved.push_back(places[i].schema);
      parted.push_back({places[i].place, std::move(name)});
    }
  }
  // As a type name written on the inline schema would do: the schema becomes a component of that name and the
  // place refers to it. The deepest first, so that a schema moved out of another one is moved whole.
  std::vector<std::pair<std::string, openapi::Schema>> components;
  components.reserve(moved.size());
  for (std::size_t i = moved.size(); i-- > 0;) {
    openapi::Schema reference;
    reference.reference = openapi::component_schema_ref(parted[i].name);
    reference.property_name = moved[i]->property_name;
    components.emplace_back(parted[i].name, std::move(*moved[i]));
    *moved[i] = std::move(reference);
  }
  for (std::size_t i = components.size(); i-- > 0;) {
    document.components.schemas.insert_or_assign(components[i].first, std::move(components[i].second));
  }
  // In an inline request body the later schemas are named where they are, as the type name written on them would
  // name them (an operation's inline types are written beside its sub-client).
  for (const std::string& type : api.replaced_operation_type_names) {
    for (auto& [path, item] : document.paths) {
      for (const auto& [method, operation] : openapi::path_item_operations(item)) {
        if (!operation->request_body) continue;
        const std::string root =
            request_type_name(document, *operation, method, path, openapi::OwnNamingExtensions::Read);
        std::vector<InlinePlace> places;
        for (auto& [media_type, entry] : operation->request_body->content) {
          if (!entry.schema || entry.schema->reference) continue;
          std::string place = "paths/" + path + "/" + std::string(method) + "/requestBody/content/" + media_type;
          collect(*entry.schema, root, type, place, places);
        }
        for (std::size_t i = 1; i < places.size(); ++i) {
          std::string name = untaken_name(taken, type + "Inline");
          places[i].schema->type_name.tolvane = name;
          parted.push_back({std::move(places[i].place), std::move(name)});
        }
      }
    }
  }
  return parted;
}

}  // namespace tolvane::ir
