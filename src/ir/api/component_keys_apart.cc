// Component schemas whose types cannot be written under the names their keys give, named apart.
#include "ir/api/component_keys_apart.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/text_display.h"
#include "ir/types/formed_inline_types.h"
#include "ir/types/type_definition.h"
#include "naming/identifiers.h"
#include "openapi/passes/component_renames.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_places.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {
namespace {

std::string apart_key_type_name(std::string_view key) { return openapi::component_key_type_name(key); }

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

// Whether an inline schema is written as a type of its own, rather than read as a value, a list or a map.
bool forms_own_type(const openapi::Schema& schema) {
  return has_properties(schema) || schema.all_of || schema.one_of || schema.any_of ||
         openapi::string_enum_values(schema).has_value();
}

// The type names formed below `schema` when its own is `name`, in the walk's order.
std::vector<std::string> names_formed_below(openapi::Schema& schema, const std::string& name) {
  std::vector<std::string> names;
  std::string place;
  for_each_formed_inline_type(
      schema, name, place, [&](openapi::Schema&, const std::string& formed, const std::string&) {
        names.push_back(formed);
      },
      [] { return true; });
  return names;
}

// An inline schema below a component whose type the SDK's own name would hide.
struct HiddenInlineType {
  openapi::Schema* schema;
  std::string place;
  std::string type;
  std::string clash;
};

// Each inline schema named as `name_component_keys_apart` says becomes a component under a name of its own, its
// place referring to it; the deepest first, so that a schema moved out of another one is moved whole.
void name_inline_types_apart(openapi::OpenApi& document, const LoweredApi& api,
                             const std::map<std::string, std::string>& taken_by_sdk, ApartTakenNames& taken,
                             std::vector<ComponentNamedApart>& named) {
  std::unordered_set<std::string> component_types;
  for (const auto& [key, schema] : document.components.schemas) component_types.insert(apart_key_type_name(key));
  std::unordered_set<std::string> written;
  for (const TypeDefinition& definition : api.type_definitions) written.insert(type_name_of(definition));
  for (const NamespacedType& namespaced : api.namespaced_types) written.insert(type_name_of(namespaced.definition));
  std::vector<HiddenInlineType> hidden;
  for (auto& [key, schema] : document.components.schemas) {
    std::string place = "components/schemas/" + key;
    for_each_formed_inline_type(
        schema, apart_key_type_name(key), place,
        [&](openapi::Schema& child, const std::string& formed, const std::string& at) {
          const auto sdk = taken_by_sdk.find(formed);
          if (sdk == taken_by_sdk.end() || component_types.contains(formed) || !written.contains(formed) ||
              !forms_own_type(child)) {
            return;
          }
          hidden.push_back({&child, at, formed, sdk->second});
        },
        [] { return true; });
  }
  const std::size_t first = named.size();
  for (HiddenInlineType& found : hidden) {
    std::string name = taken.untaken(found.type);
    named.push_back({name, name, std::move(found.clash), std::move(found.place), std::move(found.type), {}});
  }
  std::vector<openapi::Schema> moved(hidden.size());
  for (std::size_t i = hidden.size(); i-- > 0;) {
    openapi::Schema& schema = *hidden[i].schema;
    ComponentNamedApart& apart = named[first + i];
    const std::vector<std::string> before = names_formed_below(schema, apart.type);
    const std::vector<std::string> after = names_formed_below(schema, apart.name);
    for (std::size_t at = 0; at < before.size() && at < after.size(); ++at) {
      if (before[at] != after[at]) apart.formed_below.emplace_back(after[at], before[at]);
    }
    openapi::Schema reference;
    reference.reference = openapi::component_schema_ref(apart.key);
    reference.property_name = schema.property_name;
    moved[i] = std::move(schema);
    schema = std::move(reference);
  }
  for (std::size_t i = 0; i < moved.size(); ++i) {
    document.components.schemas.insert_or_assign(named[first + i].key, std::move(moved[i]));
  }
}

}  // namespace

bool differ_in_first_character_only(std::string_view first, std::string_view second) {
  const auto ascii_led = [](std::string_view key) {
    return !key.empty() && static_cast<unsigned char>(key.front()) < 0x80;
  };
  return ascii_led(first) && ascii_led(second) && first.substr(1) == second.substr(1);
}

void rename_component_keys(openapi::OpenApi& document, const openapi::SchemaRenames& renames) {
  if (renames.empty()) return;
  openapi::rename_component_schemas(document, renames);
  keep_discriminants_of_renamed_keys(document, renames);
}

bool ApartTakenNames::free(const std::string& name) const {
  return !types.contains(name) && !modules.contains(naming::snake_name(name)) && !keys.contains(name) &&
         apart_key_type_name(name) == name;
}

std::string ApartTakenNames::untaken(const std::string& stem) {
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

KeysApartFacts::KeysApartFacts(const LoweredApi& lowered)
    : api(&lowered), replaced(lowered.replaced_type_names.begin(), lowered.replaced_type_names.end()) {
  for (const TypeDefinition& definition : lowered.type_definitions) {
    module_of.try_emplace(type_name_of(definition), module_name_of(definition));
  }
}

std::vector<ComponentNamedApart> name_component_keys_apart(openapi::OpenApi& document, KeysApartFacts& facts,
                                                            const std::map<std::string, std::string>& taken_by_sdk,
                                                            KeysApartScope scope) {
  std::vector<ComponentNamedApart> named;
  const LoweredApi& api = *facts.api;
  const std::unordered_set<std::string>& replaced = facts.replaced;
  std::unordered_map<std::string, std::string>& module_of = facts.module_of;
  // The module each earlier key's type takes, with that key and type.
  struct Holder {
    std::string key;
    std::string type;
    bool declares_own_type = false;
  };
  std::unordered_map<std::string, Holder> holders;
  std::optional<ApartTakenNames>& taken = facts.taken;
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
  // Two keys of one type name, each declaring a type of its own, that differ only in their first character: the
  // type-name refusal names them.
  const auto refused_by_name = [](const Holder& earlier, const std::string& key, const std::string& type,
                                  bool declares_own_type) {
    return earlier.type == type && earlier.declares_own_type && declares_own_type &&
           differ_in_first_character_only(earlier.key, key);
  };
  openapi::SchemaRenames renames;
  for (const auto& [key, schema] : document.components.schemas) {
    const std::string type = apart_key_type_name(key);
    std::string clash;
    if (const auto sdk = taken_by_sdk.find(type); sdk != taken_by_sdk.end()) {
      clash = sdk->second;
    } else if (const auto module = module_of.find(type); module != module_of.end()) {
      const bool declares_own_type = openapi::declares_own_type(schema);
      const auto [holder, first] = holders.try_emplace(module->second, Holder{key, type, declares_own_type});
      // Keys of one type whose schemas lowered alike share it.
      if (!first && (holder->second.type != type || replaced.contains(type)) &&
          (scope.first_character_pairs || !refused_by_name(holder->second, key, type, declares_own_type))) {
        clash = "component schema " + base::quoted_form(holder->second.key);
      }
    }
    if (clash.empty()) continue;
    std::string name = taken_names().untaken(type);
    renames.insert_or_assign(key, name);
    named.push_back({key, std::move(name), std::move(clash), "components/schemas/" + key, type, {}});
  }
  // An inline type's name is judged once the keys are apart, on the lowering that follows their renames.
  if (renames.empty()) {
    if (scope.inline_types && !taken_by_sdk.empty()) {
      name_inline_types_apart(document, api, taken_by_sdk, taken_names(), named);
    }
    return named;
  }
  rename_component_keys(document, renames);
  // A root type of its own, as the next lowering would write it.
  for (const ComponentNamedApart& apart : named) module_of.try_emplace(apart.name, naming::snake_name(apart.name));
  return named;
}

base::Warnings component_keys_apart_warnings(const std::vector<ComponentNamedApart>& named) {
  base::Warnings warnings;
  for (const ComponentNamedApart& apart : named) {
    const std::string& type = apart.type;
    warnings.push_back({apart.place,
                        "its type is written as " + apart.name + " (module " + naming::snake_name(apart.name) +
                            "), apart from " +
                            (apart.clash.starts_with("component schema ") ? apart.clash + "'s type " + type
                                                                           : type + ", the name of " + apart.clash),
                        base::WarningKind::TypeNamedApart});
  }
  return warnings;
}

}  // namespace tolvane::ir
