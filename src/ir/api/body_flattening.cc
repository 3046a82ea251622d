#include "ir/api/body_flattening.h"

#include <algorithm>
#include <cstddef>
#include <array>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/departure.h"
#include "ir/api/body_namespacing.h"
#include "ir/api/error_body_types.h"
#include "ir/api/responses.h"
#include "ir/api/stream_variants.h"
#include "ir/api/type_ref_names.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/media_types.h"
#include "openapi/query/path_item_operations.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_keys.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

namespace {

constexpr std::array<std::string_view, 3> kFormMediaTypes = {"multipart/form-data", "multipart/related",
                                                             "application/x-www-form-urlencoded"};

using NameSet = std::set<std::string>;

void add_names(const TypeRef& type, NameSet& names) { collect_type_ref_names(type, names); }

void add_field_names(const std::vector<ModelField>& fields, NameSet& names) {
  for (const ModelField& field : fields) add_names(field.type_ref, names);
}

// A model uses its bases, at the root or in a sub-client's types: a body that an inline response extends stays
// the model it imports.
void add_definition_names(const TypeDefinition& definition, NameSet& names) {
  if (const auto* model = std::get_if<Model>(&definition)) {
    names.insert(model->bases.begin(), model->bases.end());
    add_field_names(model->fields, names);
  } else if (const auto* alias = std::get_if<Alias>(&definition)) {
    add_names(alias->target, names);
  } else if (const auto* union_definition = std::get_if<DiscriminatedUnion>(&definition)) {
    for (const DiscriminatedVariant& variant : union_definition->variants) add_field_names(variant.fields, names);
  }
}

void add_endpoint_names(const Endpoint& endpoint, NameSet& names) {
  if (endpoint.response_type) add_names(*endpoint.response_type, names);
  for (const PathParameter& parameter : endpoint.path_parameters) add_names(parameter.type_ref, names);
  for (const QueryParameter& parameter : endpoint.query_parameters) add_names(parameter.type_ref, names);
  for (const HeaderParameter& parameter : endpoint.header_parameters) add_names(parameter.type_ref, names);
  for (const ErrorClass& error : endpoint.errors) add_names(error.body_type, names);
  if (!endpoint.body) return;
  if (const auto* single = std::get_if<SingleBody>(&*endpoint.body)) {
    add_names(single->type_ref, names);
  } else if (const auto* inline_body = std::get_if<InlineBody>(&*endpoint.body)) {
    for (const BodyProperty& property : inline_body->properties) add_names(property.type_ref, names);
  } else if (const auto* form = std::get_if<FormBody>(&*endpoint.body)) {
    for (const BodyProperty& property : form->properties) add_names(property.type_ref, names);
  }
}

// Every type name the lowered API refers to so far.
NameSet used_type_names(const LoweringWork& work) {
  NameSet names;
  for (const TypeDefinition& definition : work.types.definitions) add_definition_names(definition, names);
  for (const Endpoint& endpoint : work.endpoints) add_endpoint_names(endpoint, names);
  for (const NamespacedType& pair : work.namespaced) add_definition_names(pair.definition, names);
  return names;
}

const openapi::MediaTypeDecl* first_form_media(const Content& content) {
  for (const std::string_view key : kFormMediaTypes) {
    if (const openapi::MediaTypeDecl* entry = content.get(key)) return entry;
  }
  return nullptr;
}

// The media type a body use is counted by: "application/json"; else, beside "*/*", a form type; else the
// first JSON-like key, or a form type when there is none.
const openapi::MediaTypeDecl* counted_body_media(const Content& content) {
  if (const openapi::MediaTypeDecl* json = content.get("application/json")) return json;
  if (!content.contains("*/*")) {
    for (const auto& [key, entry] : content) {
      if (openapi::is_json_media_type(key)) return &entry;
    }
  }
  return first_form_media(content);
}

// Component shapes that stay a type of their own whatever their uses: enums, unions, a lone allOf reference,
// nullable schemas and free-form maps.
bool never_flattened(const openapi::Schema& component) {
  if (openapi::string_enum_values(component)) return true;
  if (first_type_is(component, "integer") && component.enum_values) return true;
  if (component.one_of || component.any_of) return true;
  if (!component.properties.declared && component.all_of && component.all_of->size() == 1 &&
      (*component.all_of)[0].reference) {
    return true;
  }
  if (openapi::schema_is_nullable(component)) return true;
  return !has_properties(component) && object_like(component) && additional_open(component) && !component.all_of;
}

const openapi::Schema* first_schema(const Content& content) {
  for (const auto& entry : content) {
    if (entry.second.schema) return &*entry.second.schema;
  }
  return nullptr;
}

bool has_json_media(const Content& content) {
  if (content.contains("application/json") || content.contains("*/*")) return true;
  return std::any_of(content.begin(), content.end(),
                     [](const auto& entry) { return openapi::is_json_media_type(entry.first); });
}

std::string lowered_key(std::string_view path, std::string_view method) {
  std::string key(method);
  key += ' ';
  key += path;
  return key;
}

// The body uses that may flatten a component: one per operation of a lowered endpoint that is not a GET or
// HEAD and does not stream on condition, counted under the component's type name. Only 0, 1 and more matter.
struct BodyUses {
  std::unordered_map<std::string, unsigned> counts;
  OrderedNames first_seen;
};

BodyUses body_uses(const openapi::OpenApi& document, const LoweringWork& work) {
  std::unordered_set<std::string> lowered_keys;
  for (const Endpoint& endpoint : work.endpoints) {
    lowered_keys.insert(lowered_key(endpoint.path, endpoint.request_method));
  }
  BodyUses uses;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (!lowered_keys.contains(lowered_key(path, method)) || method == "GET" || method == "HEAD") continue;
      if (stream_condition_property(*operation) || !operation->request_body) continue;
      const openapi::MediaTypeDecl* media = counted_body_media(operation->request_body->content);
      if (media == nullptr || !media->schema || !media->schema->reference) continue;
      const std::string& reference = *media->schema->reference;
      const openapi::Schema* component =
          openapi::component_by_last_segment(&document.components.schemas, reference);
      if (component == nullptr || never_flattened(*component)) continue;
      if (!component->properties.declared && !component->all_of) continue;
      std::string name = openapi::schema_ref_type_name(reference);
      ++uses.counts[name];
      uses.first_seen.add(name);
    }
  }
  return uses;
}

// Components sent as an urlencoded form by an operation without a JSON media type.
NameSet form_body_names(const openapi::OpenApi& document) {
  NameSet names;
  for (const auto& [path, item] : document.paths) {
    for (const auto& [method, operation] : openapi::path_item_operations(item)) {
      if (!operation->request_body) continue;
      const Content& content = operation->request_body->content;
      if (has_json_media(content)) continue;
      const openapi::MediaTypeDecl* form = content.get("application/x-www-form-urlencoded");
      if (form != nullptr && form->schema && form->schema->reference) {
        names.insert(openapi::schema_ref_type_name(*form->schema->reference));
      }
    }
  }
  return names;
}

// Components that only operations streaming on condition send as their body.
NameSet condition_only_body_names(const openapi::OpenApi& document) {
  NameSet condition;
  NameSet plain;
  for (const auto* operations : {&document.paths, &document.webhooks}) {
    for (const auto& [path, item] : *operations) {
      for (const auto& [method, operation] : openapi::path_item_operations(item)) {
        if (!operation->request_body) continue;
        const openapi::Schema* schema = first_schema(operation->request_body->content);
        if (schema == nullptr || !schema->reference) continue;
        NameSet& names = stream_condition_property(*operation) ? condition : plain;
        names.insert(openapi::schema_ref_type_name(*schema->reference));
      }
    }
  }
  std::erase_if(condition, [&](const std::string& name) { return plain.contains(name); });
  return condition;
}

const openapi::Operation* operation_of(const openapi::PathItem& item, std::string_view method) {
  for (const openapi::OperationSlot& slot : openapi::kOperationSlots) {
    if (slot.method == method) return (item.*slot.operation).get();
  }
  return nullptr;
}

// Whether the first declaration of the property among the schema's allOf members (through components, at any
// depth) is read-only: a request never sends it.
std::optional<bool> inherited_read_only(const openapi::OpenApi& document, const openapi::Schema& schema,
                                        std::string_view name, std::set<const openapi::Schema*>& visited) {
  const openapi::Schema* own = &schema;
  if (schema.reference) {
    own = openapi::component_by_last_segment(&document.components.schemas, *schema.reference);
    if (own == nullptr) return std::nullopt;
  }
  if (!visited.insert(own).second) return std::nullopt;
  if (own->properties.values.get(name) != nullptr) return !prop_not_read_only(document, *own, name);
  if (!own->all_of) return std::nullopt;
  for (const openapi::Schema& member : *own->all_of) {
    if (std::optional<bool> found = inherited_read_only(document, member, name, visited)) return found;
  }
  return std::nullopt;
}

bool inherited_read_only(const openapi::OpenApi& document, const openapi::Schema& component, std::string_view name) {
  std::set<const openapi::Schema*> visited;
  return inherited_read_only(document, component, name, visited).value_or(false);
}

// Marks the endpoints whose body is a flattened component and drops the read-only properties from their
// inline bodies.
void mark_flattened_endpoints(const openapi::OpenApi& document, const OrderedNames& flattened,
                              std::vector<Endpoint>& endpoints) {
  for (Endpoint& endpoint : endpoints) {
    const openapi::PathItem* item = document.paths.get(endpoint.path);
    const openapi::Operation* operation = item == nullptr ? nullptr : operation_of(*item, endpoint.request_method);
    if (operation == nullptr || !operation->request_body) continue;
    const openapi::Schema* schema = first_schema(operation->request_body->content);
    if (schema == nullptr || !schema->reference) continue;
    endpoint.body_schema.flattened = flattened.contains(openapi::schema_ref_type_name(*schema->reference));
    if (!endpoint.body_schema.flattened) continue;
    const openapi::Schema* component =
        openapi::component_by_last_segment(&document.components.schemas, *schema->reference);
    auto* inline_body = endpoint.body ? std::get_if<InlineBody>(&*endpoint.body) : nullptr;
    if (component == nullptr || inline_body == nullptr) continue;
    std::erase_if(inline_body->properties, [&](const BodyProperty& property) {
      if (property.inherited_through_lowered_base) return inherited_read_only(document, *component, property.wire_name);
      return !prop_not_read_only(document, *component, property.wire_name);
    });
    for (BodyProperty& property : inline_body->properties) property.collision_prefix.reset();
  }
}

}  // namespace

bool prop_not_read_only(const openapi::OpenApi& document, const openapi::Schema& component,
                        std::string_view property_name) {
  const openapi::Schema* property = component.properties.values.get(property_name);
  if (property == nullptr) return true;
  if (read_only_true(*property)) return false;
  if (!property->reference) return true;
  const openapi::Schema* target =
      openapi::component_by_last_segment(&document.components.schemas, *property->reference);
  return target == nullptr || !read_only_true(*target);
}

bool is_kept_definition(const OrderedNames& flattened_body_names, const std::unordered_set<std::string>& removed,
                        const TypeDefinition& definition) {
  const std::string& name = type_name_of(definition);
  return !flattened_body_names.contains(name) && !removed.contains(name);
}

OrderedNames flattened_body_names(const openapi::OpenApi& document, const LoweringWork& work) {
  const BodyUses uses = body_uses(document, work);
  const NameSet forms = form_body_names(document);
  const NameSet condition_only = condition_only_body_names(document);
  std::vector<const std::string*> candidates;
  for (const std::string& name : uses.first_seen.in_order()) {
    if (uses.counts.at(name) == 1 && !forms.contains(name) && !condition_only.contains(name)) {
      candidates.push_back(&name);
    }
  }
  OrderedNames flattened;
  // Every name the API refers to is gathered only when some body could be flattened: an API of many types and
  // no such body would gather them all for nothing.
  if (candidates.empty()) return flattened;
  const NameSet used = used_type_names(work);
  for (const std::string* name : candidates) {
    if (!used.contains(*name)) flattened.add(*name);
  }
  return flattened;
}

void flatten_request_bodies(const openapi::OpenApi& document, LoweringWork& work,
                            openapi::OwnNamingExtensions own) {
  const OrderedNames flattened = flattened_body_names(document, work);
  mark_flattened_endpoints(document, flattened, work.endpoints);

  // A component that an inline error body refers to stays a type of its own (the error body lowered later
  // imports it), although its method takes its properties as arguments.
  OrderedNames removed_bodies;
  if (!flattened.empty()) {
    const std::set<std::string> error_uses = error_body_reference_names(document);
    for (const std::string& name : flattened.in_order()) {
      if (departs(work.types.departures, base::Departure::kErrorBodyFlattenedComponentModule) &&
          error_uses.contains(name)) {
        work.unexported_type_names.insert(name);
      } else {
        removed_bodies.add(name);
      }
    }
  }

  std::vector<TypeDefinition>& root = work.types.definitions;
  const std::unordered_set<std::string> removed =
      namespace_body_types(document, root, removed_bodies, work.namespaced, own);
  // Without a flattened body or a moved type every definition stays, and the long names need not be looked up.
  if (!removed_bodies.empty() || !removed.empty()) {
    std::erase_if(root, [&](const TypeDefinition& definition) {
      return !is_kept_definition(removed_bodies, removed, definition);
    });
  }

  // Pairs of the root client belong to the root types package: their definitions move to the root ones, the
  // others close up, each in their order, in one pass over the pairs.
  // A pair equal to a root definition of its name (an inline body enum that a component schema also declares)
  // shares that definition's module rather than writing it a second time.
  std::vector<NamespacedType>& pairs = work.namespaced;
  std::unordered_map<std::string_view, std::size_t> root_by_name;
  const bool any_root_pair =
      std::ranges::any_of(pairs, [](const NamespacedType& pair) { return pair.group_path.empty(); });
  if (any_root_pair) {
    root_by_name.reserve(root.size());
    for (std::size_t i = 0; i < root.size(); ++i) root_by_name.try_emplace(type_name_of(root[i]), i);
  }
  std::vector<TypeDefinition> moved;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].group_path.empty()) {
      const auto same = root_by_name.find(type_name_of(pairs[i].definition));
      if (same == root_by_name.end() || root[same->second] != pairs[i].definition) {
        moved.push_back(std::move(pairs[i].definition));
      }
    } else {
      if (kept != i) pairs[kept] = std::move(pairs[i]);
      ++kept;
    }
  }
  pairs.erase(pairs.begin() + static_cast<std::ptrdiff_t>(kept), pairs.end());
  root.insert(root.end(), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
}

}  // namespace tolvane::ir
