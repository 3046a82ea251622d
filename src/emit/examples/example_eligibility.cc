// Which endpoints can be shown with a usage example.
#include "emit/examples/example_eligibility.h"

#include <algorithm>
#include <set>
#include <variant>

#include "ir/api/endpoint.h"

namespace tolvane::emit::examples {
namespace {

// All nested Optionals come off, so Optional[Optional[T]] gives T. The result refers into the
// argument, so it must not outlive it.
const ir::TypeRef& without_optional(const ir::TypeRef& type) {
  const ir::TypeRef* current = &type;
  while (const auto* optional = current->get_if<ir::OptionalType>()) current = &*optional->inner;
  return *current;
}

// The definition of a name: the root types first, then the namespaced ones.
const ir::TypeDefinition* lookup(const std::string& name, const ir::LoweredApi& api) {
  // The returned pointer goes into the api's own lists, so it holds only while they are alive and
  // unchanged. A root type hides a namespaced one of the same name.
  for (const ir::TypeDefinition& definition : api.type_definitions) {
    if (ir::type_name_of(definition) == name) return &definition;
  }
  for (const ir::NamespacedType& namespaced : api.namespaced_types) {
    if (ir::type_name_of(namespaced.definition) == name) return &namespaced.definition;
  }
  return nullptr;
}

// The definition a type names, followed through aliases; `seen` stops a cycle of aliases.
const ir::TypeDefinition* named_definition(const ir::TypeRef& type, const ir::LoweredApi& api) {
  const ir::TypeRef* current = &without_optional(type);
  std::set<std::string> seen;
  while (const auto* named = current->get_if<ir::NamedType>()) {
    // With A an alias of B and B an alias of A, the third step meets A again and gives null
    // instead of looping.
    if (!seen.insert(named->name).second) return nullptr;
    const ir::TypeDefinition* definition = lookup(named->name, api);
    if (definition == nullptr) return nullptr;
    const auto* alias = std::get_if<ir::Alias>(definition);
    if (alias == nullptr) return definition;
    // Optionals come off at every step, so an alias of Optional[Model] still leads to the model.
    current = &without_optional(alias->target);
  }
  return nullptr;
}

// Looks at the outermost type only: an Optional list or an alias of a list does not count.
bool is_list(const ir::TypeRef& type) { return type.is<ir::ListType>(); }

// A Typed body that shows nothing: not required, no example, and Any under its Optionals.
bool empty_looking_body(const ir::EndpointBody& body) {
  const auto* single = std::get_if<ir::SingleBody>(&body);
  return single != nullptr && !single->required && !single->example &&
         without_optional(single->type_ref).is_primitive(ir::PrimitiveKind::Any);
}

void collect_required_fields(const ir::Model& model, const ir::LoweredApi& api, std::set<std::string>& visiting,
                             std::vector<std::pair<std::string, ir::TypeRef>>& out) {
  // `visiting` holds only the models on the current path from the starting model, since each is
  // erased on the way out. A base reached along two separate paths therefore adds its fields both
  // times.
  if (!visiting.insert(model.type_name).second) return;  // a base cycle adds its fields once
  for (const std::string& base : model.bases) {
    const ir::TypeDefinition* definition = lookup(base, api);
    // A base name that has no definition, or whose definition is not itself a model, adds nothing;
    // aliases are not followed here.
    if (const auto* base_model = definition == nullptr ? nullptr : std::get_if<ir::Model>(definition)) {
      collect_required_fields(*base_model, api, visiting, out);
    }
  }
  for (const ir::ModelField& field : model.fields) {
    if (field.required) out.emplace_back(field.python_name, field.type_ref);
  }
  visiting.erase(model.type_name);
}

}  // namespace

bool usage_snippet_allowed(const ir::Endpoint& endpoint) {
  // all_of is true for an empty list, so a GET without any parameters is trivial too. One query
  // parameter that is not a list, even an optional one, makes it non-trivial.
  const bool trivial_get =
      endpoint.request_method == "GET" && endpoint.path_parameters.empty() && endpoint.header_parameters.empty() &&
      !endpoint.body &&
      std::all_of(endpoint.query_parameters.begin(), endpoint.query_parameters.end(),
                  [](const ir::QueryParameter& parameter) { return is_list(parameter.type_ref); });
  // Every path parameter is required; one that is there counts.
  const bool has_path_parameter = !endpoint.path_parameters.empty();
  bool upload_block = false;
  if (endpoint.example_facts.upload_guard && endpoint.body) {
    if (const auto* form = std::get_if<ir::FormBody>(&*endpoint.body)) {
      upload_block = std::any_of(form->properties.begin(), form->properties.end(),
                                 [](const ir::BodyProperty& property) { return property.is_file; });
    }
  }
  // A list in the path matters only beside a body that shows something; with no body, or an
  // empty-looking one, it does not block the snippet.
  const bool list_in_path =
      endpoint.body && !empty_looking_body(*endpoint.body) &&
      std::any_of(endpoint.path_parameters.begin(), endpoint.path_parameters.end(),
                  [](const ir::PathParameter& parameter) { return is_list(parameter.type_ref); });
  if (!endpoint.response_kind.file) return !upload_block && !list_in_path;
  if (has_path_parameter || trivial_get || upload_block) return false;
  // With examples suppressed, a file endpoint still gets its snippet when it declares at least one
  // error.
  if (endpoint.example_facts.examples_suppressed && endpoint.errors.empty()) return false;
  return !list_in_path;
}

const ir::Model* resolve_model(const ir::TypeRef& type, const ir::LoweredApi& api) {
  const ir::TypeDefinition* definition = named_definition(type, api);
  return definition == nullptr ? nullptr : std::get_if<ir::Model>(definition);
}

std::vector<std::pair<std::string, ir::TypeRef>> required_model_fields(const ir::Model& model,
                                                                       const ir::LoweredApi& api) {
  std::vector<std::pair<std::string, ir::TypeRef>> out;
  std::set<std::string> visiting;
  collect_required_fields(model, api, visiting, out);
  return out;
}

ValueShape value_shape(const ir::TypeRef& type, const ir::LoweredApi& api) {
  const ir::TypeRef& bare = without_optional(type);
  if (const auto* primitive = bare.get_if<ir::PrimitiveType>()) {
    const bool complex = primitive->kind == ir::PrimitiveKind::Bytes || primitive->kind == ir::PrimitiveKind::Any;
    return complex ? ValueShape::Complex : ValueShape::Scalar;
  }
  // Item types are not looked at, so a list of models is a Sequence as well.
  if (bare.is<ir::ListType>() || bare.is<ir::SetType>()) return ValueShape::Sequence;
  if (bare.is<ir::DictType>()) return ValueShape::Mapping;
  if (!bare.is<ir::NamedType>()) return ValueShape::Complex;
  const ir::TypeDefinition* definition = named_definition(bare, api);
  if (definition != nullptr && std::holds_alternative<ir::Enum>(*definition)) return ValueShape::Scalar;
  // An alias whose target is no name ends the walk on that target.
  if (definition == nullptr) {
    // named_definition gives null for an unknown name, a cycle and an alias of an unnamed type
    // alike. This second walk tells them apart: the first two are Complex, the last goes on with
    // its target.
    const ir::TypeRef* current = &bare;
    std::set<std::string> seen;
    while (const auto* named = current->get_if<ir::NamedType>()) {
      if (!seen.insert(named->name).second) return ValueShape::Complex;
      const ir::TypeDefinition* found = lookup(named->name, api);
      const auto* alias = found == nullptr ? nullptr : std::get_if<ir::Alias>(found);
      if (alias == nullptr) return ValueShape::Complex;
      current = &without_optional(alias->target);
    }
    // The recursion goes one level deep, because `current` is now neither an Optional nor a name.
    // An alias of list[str] ends here as Sequence.
    return value_shape(*current, api);
  }
  return ValueShape::Complex;
}

bool path_models_exemplifiable(const std::vector<ir::PathParameter>& parameters, const ir::LoweredApi& api) {
  for (const ir::PathParameter& parameter : parameters) {
    const ir::Model* model = resolve_model(parameter.type_ref, api);
    if (model == nullptr) continue;
    for (const auto& [name, type] : required_model_fields(*model, api)) {
      // One required field that is itself a model, Any or bytes rejects the whole list of
      // parameters. A model without required fields passes.
      if (value_shape(type, api) == ValueShape::Complex) return false;
    }
  }
  return true;
}

}  // namespace tolvane::emit::examples
