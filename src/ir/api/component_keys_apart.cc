// Component schemas whose types cannot be written under the names their keys give, named apart.
#include "ir/api/component_keys_apart.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/text_display.h"
#include "ir/types/type_definition.h"
#include "naming/identifiers.h"
#include "openapi/passes/component_renames.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_places.h"

namespace tolvane::ir {
namespace {

std::string apart_key_type_name(std::string_view key) {
  return openapi::schema_ref_type_name(openapi::component_schema_ref(key));
}

// Every name a new key may not give: the types written and their modules, the keys and their type names.
struct ApartTakenNames {
  std::unordered_set<std::string> types;
  std::unordered_set<std::string> modules;
  std::unordered_set<std::string> keys;

  bool free(const std::string& name) const {
    return !types.contains(name) && !modules.contains(naming::snake_name(name)) && !keys.contains(name) &&
           apart_key_type_name(name) == name;
  }
  std::string untaken(const std::string& stem) {
    std::string name;
    // Spelled as a key gives its type (`AB2` gives `Ab2`), so that each candidate can be free.
    for (int n = 2;; ++n) {
      name = apart_key_type_name(stem + std::to_string(n));
      if (free(name)) break;
    }
    types.insert(name);
    modules.insert(naming::snake_name(name));
    keys.insert(name);
    return name;
  }
};

// A discriminator without a mapping to a component tells it by its key: once the key changes, the old key is
// mapped to it, so that the value sent and read stays.
void keep_discriminants_of_renamed_keys(openapi::OpenApi& document, const openapi::SchemaRenames& renames) {
  const auto refers_to = [](const openapi::Schema& schema, const std::string& key) {
    return schema.reference && openapi::component_schema_ref_name(*schema.reference) == std::string_view(key);
  };
  const auto keep = [&](openapi::Schema& schema, const std::string& old_key, const std::string& new_key) {
    auto& mapping = schema.discriminator->mapping;
    const std::string target = openapi::component_schema_ref(new_key);
    for (const auto& [value, reference] : mapping) {
      if (reference == target || reference == new_key) return;
    }
    if (!mapping.contains(old_key)) mapping.insert_or_assign(old_key, target);
  };
  // A union's discriminator over its members. Without any mapping the members' variants are told by their own
  // properties, whatever their keys: an entry for the renamed key alone would leave every other member out.
  openapi::walk_every_schema(document, [&](openapi::Schema& schema, const openapi::SchemaEdge&) {
    if (!schema.discriminator || schema.discriminator->mapping.empty()) return;
    for (const auto* members : {&schema.one_of, &schema.any_of}) {
      if (!*members) continue;
      for (const openapi::Schema& member : **members) {
        for (const auto& [old_key, new_key] : renames) {
          if (refers_to(member, new_key)) keep(schema, old_key, new_key);
        }
      }
    }
  });
  // A base's discriminator over the components that extend it.
  for (const auto& [old_key, new_key] : renames) {
    const openapi::Schema* renamed = document.components.schemas.get(new_key);
    if (renamed == nullptr || !renamed->all_of) continue;
    for (const openapi::Schema& member : *renamed->all_of) {
      if (!member.reference) continue;
      const std::optional<std::string_view> base = openapi::component_schema_ref_name(*member.reference);
      if (!base) continue;
      openapi::Schema* base_schema = document.components.schemas.get(std::string(*base));
      if (base_schema != nullptr && base_schema->discriminator) keep(*base_schema, old_key, new_key);
    }
  }
}

}  // namespace

std::vector<ComponentNamedApart> name_component_keys_apart(openapi::OpenApi& document, const LoweredApi& api,
                                                            const std::map<std::string, std::string>& taken_by_sdk) {
  std::vector<ComponentNamedApart> named;
  std::unordered_set<std::string> replaced(api.replaced_type_names.begin(), api.replaced_type_names.end());
  std::unordered_map<std::string, std::string> module_of;  // type name to its module, of the root types
  for (const TypeDefinition& definition : api.type_definitions) {
    module_of.try_emplace(type_name_of(definition), module_name_of(definition));
  }
  // The module each earlier key's type takes, with that key and type.
  struct Holder {
    std::string key;
    std::string type;
  };
  std::unordered_map<std::string, Holder> holders;
  std::optional<ApartTakenNames> taken;
  const auto taken_names = [&]() -> ApartTakenNames& {
    if (taken) return *taken;
    taken.emplace();
    for (const TypeDefinition& definition : api.type_definitions) {
      taken->types.insert(type_name_of(definition));
      taken->modules.insert(module_name_of(definition));
    }
    for (const NamespacedType& namespaced : api.namespaced_types) taken->types.insert(type_name_of(namespaced.definition));
    for (const auto& [key, schema] : document.components.schemas) {
      taken->keys.insert(key);
      taken->types.insert(apart_key_type_name(key));
    }
    for (const auto& [name, description] : taken_by_sdk) taken->types.insert(name);
    return *taken;
  };
  openapi::SchemaRenames renames;
  for (const auto& [key, schema] : document.components.schemas) {
    const std::string type = apart_key_type_name(key);
    std::string clash;
    if (const auto sdk = taken_by_sdk.find(type); sdk != taken_by_sdk.end()) {
      clash = sdk->second;
    } else if (const auto module = module_of.find(type); module != module_of.end()) {
      const auto [holder, first] = holders.try_emplace(module->second, Holder{key, type});
      // Keys of one type whose schemas lowered alike share it.
      if (!first && (holder->second.type != type || replaced.contains(type))) {
        clash = "component schema " + base::quoted_form(holder->second.key);
      }
    }
    if (clash.empty()) continue;
    std::string name = taken_names().untaken(type);
    renames.insert_or_assign(key, name);
    named.push_back({key, std::move(name), std::move(clash)});
  }
  if (renames.empty()) return named;
  openapi::rename_component_schemas(document, renames);
  keep_discriminants_of_renamed_keys(document, renames);
  return named;
}

base::Warnings component_keys_apart_warnings(const std::vector<ComponentNamedApart>& named) {
  base::Warnings warnings;
  for (const ComponentNamedApart& apart : named) {
    const std::string type = apart_key_type_name(apart.key);
    warnings.push_back({"components/schemas/" + apart.key,
                        "its type is written as " + apart.name + " (module " + naming::snake_name(apart.name) +
                            "), apart from " +
                            (apart.clash.starts_with("component schema ") ? apart.clash + "'s type " + type
                                                                           : type + ", the name of " + apart.clash),
                        base::WarningKind::TypeNamedApart});
  }
  return warnings;
}

}  // namespace tolvane::ir
