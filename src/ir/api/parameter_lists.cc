// An operation's parameters as the parameters of one SDK method.
#include "ir/api/parameter_lists.h"

#include <string_view>

#include "base/departure.h"
#include "ir/api/client_headers.h"
#include "ir/api/parameter_styles.h"
#include "ir/api/parameter_types.h"
#include "ir/types/body_properties.h"
#include "ir/types/docstrings.h"
#include "ir/types/lowering_state.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "naming/identifiers.h"
#include "naming/spelled_enum_names.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

namespace {

using openapi::Parameter;
using openapi::ParameterLocation;
using openapi::Schema;

// Turns an operation's path, query and header parameters into the typed, named argument records of
// one method, and fixed header values into constants. Each lowering walks the operation's
// parameters in document order, skips other locations and fills one record per parameter it keeps.
// Types come from `lower_parameter_type`; the helpers then look names up in the context's
// definitions to tell scalar values from complex ones, so the type is lowered before its flags are
// set. `lower_constant_headers` has to run before `lower_header_parameters`, which takes its
// result and leaves those headers out. Several fields are filled only when the context's
// departures allow it.
bool is_at(const Parameter& parameter, ParameterLocation location) {
  return parameter.location && *parameter.location == location;
}

bool is_required(const Parameter& parameter) { return parameter.required.value_or(false); }

// A schema stands for the component its reference's last segment names, when there is one.
const Schema& resolved(const EndpointScope& scope, const Schema& schema) {
  // Follows one reference only: a component that is itself a reference comes back as it stands,
  // and an unknown name gives back the schema passed in.
  if (!schema.reference) return schema;
  const Schema* component =
      openapi::component_by_last_segment(&scope.document.components.schemas, *schema.reference);
  return component != nullptr ? *component : schema;
}

// A name of ASCII marks alone (`...`, `$`) gives no identifier: the argument is named with its marks spelled
// (`dot_dot_dot`, `dollar`), and the name sent stays.
std::string argument_name(const Parameter& parameter, const base::DepartureOptions& departures) {
  const auto& override_name = parameter.parameter_name.pick();
  std::string name = naming::snake_identifier(override_name ? *override_name : parameter.name);
  // Marks are spelled out only when the document's own name gave nothing; an explicit override
  // that yields an empty identifier stays empty.
  if (name.empty() && !override_name && !parameter.name.empty() &&
      departs(departures, base::Departure::kParameterNamedFromMarks)) {
    name = naming::spelled_field_name(parameter.name);
  }
  return name;
}

// Looks through one list or set, and not through an optional or a named alias, so
// `Optional[List[str]]` comes back whole.
const TypeRef& element_type(const TypeRef& type) {
  if (const auto* list = type.get_if<ListType>()) return *list->inner;
  if (const auto* set = type.get_if<SetType>()) return *set->inner;
  return type;
}

const TypeRef& without_optional(const TypeRef& type) {
  const TypeRef* current = &type;
  while (const auto* optional = current->get_if<OptionalType>()) current = &*optional->inner;
  return *current;
}

// Calls `visit` on each definition of that name until one returns true, first among the
// operation's own and then among the earlier ones, where there are some. A name with no definition
// gives false.
template <class Visit>
bool any_definition(const OperationLoweringContext& context, std::string_view name, Visit visit) {
  for (const TypeDefinition& definition : context.definitions) {
    if (type_name_of(definition) == name && visit(definition)) return true;
  }
  if (context.earlier_definitions != nullptr) {
    for (const TypeDefinition& definition : *context.earlier_definitions) {
      if (type_name_of(definition) == name && visit(definition)) return true;
    }
  }
  return false;
}

// Decides by structure: a union is scalar when all its members are, a name when it leads to an
// enum or to an alias of a scalar. Lists, `Any` and names without a definition are not.
bool is_scalar_in(const TypeRef& type, const OperationLoweringContext& context, std::vector<std::string>& visited) {
  const TypeRef& bare = without_optional(type);
  if (const auto* primitive = bare.get_if<PrimitiveType>()) return primitive->kind != PrimitiveKind::Any;
  if (bare.is<LiteralType>()) return true;
  if (const auto* union_type = bare.get_if<UnionType>()) {
    for (const TypeRef& member : union_type->members) {
      if (!is_scalar_in(member, context, visited)) return false;
    }
    return true;
  }
  const auto* named = bare.get_if<NamedType>();
  if (named == nullptr) return false;
  for (const std::string& name : visited) {
    // A name already being resolved counts as scalar, so that a recursive alias is settled by its
    // other members: `A = Union[str, A]` is scalar, and the recursion ends.
    if (name == named->name) return true;
  }
  visited.push_back(named->name);
  const bool scalar = any_definition(context, named->name, [&](const TypeDefinition& definition) {
    if (std::holds_alternative<Enum>(definition)) return true;
    if (const auto* alias = std::get_if<Alias>(&definition)) return is_scalar_in(alias->target, context, visited);
    return false;
  });
  visited.pop_back();
  return scalar;
}

// Finds a date or date-time that is a member of a union, through aliases and nested unions.
// `inside_union` carries the fact through an alias: with `When = datetime`, `Union[When, str]`
// counts, while `When` or `Optional[datetime]` alone does not. Lists are not entered.
bool date_member_in(const TypeRef& type, const OperationLoweringContext& context, bool inside_union,
                    std::vector<std::string>& visited) {
  const TypeRef& bare = without_optional(type);
  if (const auto* union_type = bare.get_if<UnionType>()) {
    for (const TypeRef& member : union_type->members) {
      if (date_member_in(member, context, true, visited)) return true;
    }
    return false;
  }
  if (const auto* named = bare.get_if<NamedType>()) {
    for (const std::string& name : visited) {
      // Here a repeated name answers false, the neutral answer for a search: the other members
      // still decide.
      if (name == named->name) return false;
    }
    visited.push_back(named->name);
    const bool found = any_definition(context, named->name, [&](const TypeDefinition& definition) {
      const auto* alias = std::get_if<Alias>(&definition);
      return alias != nullptr && date_member_in(alias->target, context, inside_union, visited);
    });
    visited.pop_back();
    return found;
  }
  if (const auto* primitive = bare.get_if<PrimitiveType>()) {
    return inside_union && (primitive->kind == PrimitiveKind::DateTime || primitive->kind == PrimitiveKind::Date);
  }
  return false;
}

bool complex_and_not_scalar(const OperationLoweringContext& context, const TypeRef& type) {
  return is_complex_type(context, type) && !is_scalar_type(element_type(type), context);
}

// Both header lowerings apply this same test, so a header skipped here becomes neither a constant
// nor an argument.
bool skipped_header(const EndpointScope& scope, const Parameter& parameter,
                    const std::set<std::string>& client_header_names) {
  return client_header_names.contains(parameter.name) || is_excluded_common_header(parameter.name) ||
         is_auth_header(scope.document, parameter.name);
}

std::optional<ExampleLiteral> query_example(const EndpointScope& scope, const Parameter& parameter) {
  bool exists = parameter_example_value(scope.document, parameter) != nullptr;
  if (!exists && parameter.schema && openapi::first_non_null_type(*parameter.schema) == "array" &&
      parameter.schema->items) {
    const Schema& items = *parameter.schema->items;
    // Mirrors the item fallback of `parameter_example_literal`, so that `exists` is true whenever
    // that function has a value to write.
    exists = items.example || !items.examples.empty();
  }
  if (parameter.schema && openapi::string_enum_values(resolved(scope, *parameter.schema))) return std::nullopt;
  // A required parameter falls back to a placeholder when its example cannot be written, and when
  // the document gives none and synthetic examples are on. An optional one shows the document's
  // example or nothing.
  if (is_required(parameter)) {
    if (!exists && !scope.synthetic_examples) return std::nullopt;
    if (auto literal = parameter_example_literal(scope.document, parameter, scope.literal)) return literal;
    return placeholder_string_literal(parameter, scope.literal);
  }
  if (!exists) return std::nullopt;
  return parameter_example_literal(scope.document, parameter, scope.literal);
}

}  // namespace

bool is_scalar_type(const TypeRef& type, const OperationLoweringContext& context) {
  std::vector<std::string> visited;
  return is_scalar_in(type, context, visited);
}

bool union_has_date_member(const TypeRef& type, const OperationLoweringContext& context) {
  std::vector<std::string> visited;
  return date_member_in(type, context, false, visited);
}

// Recognises a `oneOf` or `anyOf` of a value and a list of such values, and returns the array
// member; a null result means the schema does not have that shape. For an optional parameter that
// is not nullable, a string beside an array of strings gives the array, while a string beside an
// array of integers gives null because the lowered types differ.
const Schema* array_or_scalar_member(const Schema& schema, bool required) {
  if (schema.reference) return nullptr;
  const std::vector<Schema>* members = schema.one_of ? &*schema.one_of : schema.any_of ? &*schema.any_of : nullptr;
  if (members == nullptr) return nullptr;
  std::vector<const Schema*> non_null;
  for (const Schema& member : *members) {
    if (!openapi::is_null_typed(member)) non_null.push_back(&member);
  }
  // A null member is accepted only on a required parameter; without one, the parameter must be
  // both required and nullable, or neither. Both branches leave exactly two entries in `non_null`,
  // which the indexing below relies on.
  if (non_null.size() < members->size()) {
    if (non_null.size() != 2 || !required) return nullptr;
  } else if (members->size() != 2 || required != schema.nullable.value_or(false)) {
    return nullptr;
  }
  const auto first = openapi::first_non_null_type(*non_null[0]);
  const auto second = openapi::first_non_null_type(*non_null[1]);
  if (!first || !second || (*first == "array") == (*second == "array")) return nullptr;
  const Schema* array = *first == "array" ? non_null[0] : non_null[1];
  const Schema* other = *first == "array" ? non_null[1] : non_null[0];
  if (!array->items) return nullptr;
  if (openapi::string_enum_values(*other) || openapi::string_enum_values(*array->items)) return nullptr;
  return lower_schema_type(*array->items) == lower_schema_type(*other) ? array : nullptr;
}

std::vector<PathParameter> lower_path_parameters(EndpointScope& scope, const std::vector<ClientVariable>& variables) {
  std::vector<PathParameter> parameters;
  for (const Parameter& parameter : scope.operation.parameters) {
    if (!is_at(parameter, ParameterLocation::Path)) continue;
    bool is_variable = false;
    // A path parameter that shares its name with a client variable is no argument of the method.
    for (const ClientVariable& variable : variables) is_variable = is_variable || variable.name == parameter.name;
    if (is_variable) continue;
    PathParameter path;
    path.name = parameter.name;
    if (!parameter.schema) {
      path.type_ref = TypeRef::primitive(parameter.content.empty() ? PrimitiveKind::Any : PrimitiveKind::Str);
    } else {
      path.type_ref = lower_parameter_type(scope.context, scope.request_name, parameter.name, *parameter.schema);
    }
    path.python_name = argument_name(parameter, scope.context.departures);
    path.description = trim_trailing_newlines(parameter.description);
    // With synthetic examples on, the document's example is not consulted: the placeholder is the
    // only source.
    path.example = scope.synthetic_examples ? placeholder_string_literal(parameter, scope.literal)
                                            : parameter_example_literal(scope.document, parameter, scope.literal);
    if (parameter.schema && parameter.schema->reference) {
      const Schema* component =
          openapi::component_by_last_segment(&scope.document.components.schemas, *parameter.schema->reference);
      path.ref_has_pattern = component != nullptr && component->pattern.has_value();
    }
    path.complex_value = complex_and_not_scalar(scope.context, path.type_ref);
    if (departs(scope.context.departures, base::Departure::kDeclaredStylesSent)) {
      path.wire_style = path_wire_style(&scope.document.components.schemas, parameter);
    }
    parameters.push_back(std::move(path));
  }
  return parameters;
}

std::vector<QueryParameter> lower_query_parameters(EndpointScope& scope) {
  std::vector<QueryParameter> parameters;
  std::vector<std::vector<std::string>> keys;  // what each parameter may send, so that a key sent twice is marked
  for (const Parameter& parameter : scope.operation.parameters) {
    if (!is_at(parameter, ParameterLocation::Query)) continue;
    QueryParameter query;
    query.name = parameter.name;
    const Schema* effective = nullptr;
    if (parameter.schema) {
      // When the schema is a value-or-list union, `effective` is its array member and the type and
      // style flags below describe that array; `array_or_scalar` keeps the fact that a single
      // value is accepted as well.
      effective = array_or_scalar_member(*parameter.schema, is_required(parameter));
      query.array_or_scalar = effective != nullptr;
      if (effective == nullptr) effective = parameter.schema.get();
    }
    if (effective == nullptr || constrains_nothing(*effective)) {
      query.type_ref = TypeRef::primitive(PrimitiveKind::Str);
    } else {
      query.type_ref = lower_parameter_type(scope.context, scope.request_name, parameter.name, *effective);
    }
    // Decided while the type may still be a name. `element_type` does not look into a named list,
    // so moving this below the step that swaps such a name for its list could change the flag.
    if (is_complex_type(scope.context, query.type_ref)) {
      query.complex_value = !is_scalar_type(element_type(query.type_ref), scope.context) ||
                            union_has_date_member(query.type_ref, scope.context);
    }
    query.example = query_example(scope, parameter);
    if (effective != nullptr) {
      const Schema& resolved_effective = resolved(scope, *effective);
      const auto word = openapi::first_non_null_type(resolved_effective);
      query.primitive = openapi::first_type_is_primitive(resolved_effective) ||
                        (word == "array" && resolved_effective.items &&
                         openapi::first_type_is_primitive(*resolved_effective.items));
      const bool form_style = !parameter.style || *parameter.style == "form";
      // An absent `explode` is not equal to false, so only an explicit `explode: false` joins the
      // values; an absent `style` counts as `form`.
      query.comma_separated = parameter.explode == false && form_style && word == "array" &&
                              !openapi::schema_declares_null(resolved_effective);
      query.non_null_array = word == "array" && !resolved_effective.nullable.value_or(false);
      if (query.non_null_array) {
        // A named alias of a list is replaced by the list itself, taken from
        // `finished_definitions`. `named` points into `query.type_ref`, so it must not be read
        // after the assignment, and the loop ends there.
        if (const auto* named = query.type_ref.get_if<NamedType>()) {
          for (const TypeDefinition& definition : scope.finished_definitions) {
            const auto* alias = std::get_if<Alias>(&definition);
            if (alias == nullptr || alias->type_name != named->name || !alias->target.is<ListType>()) continue;
            query.type_ref = alias->target;
            break;
          }
        }
      }
      // The component is lowered by itself to see whether the reference leads to a date or a
      // date-time; without a reference `date_kind` is not set here.
      if (effective->reference) {
        const Schema* component =
            openapi::component_by_last_segment(&scope.document.components.schemas, *effective->reference);
        if (component != nullptr) {
          const TypeRef lowered = lower_schema_type(*component);
          if (lowered.is_primitive(PrimitiveKind::DateTime)) query.date_kind = PrimitiveKind::DateTime;
          if (lowered.is_primitive(PrimitiveKind::Date)) query.date_kind = PrimitiveKind::Date;
        }
      }
    }
    query.python_name = argument_name(parameter, scope.context.departures);
    query.description = trim_trailing_newlines(parameter.description);
    query.required = is_required(parameter);
    query.nullable = parameter.schema && openapi::schema_declares_null(*parameter.schema);
    if (effective != nullptr && !constrains_nothing(*effective) &&
        departs(scope.context.departures, base::Departure::kDeclaredStylesSent)) {
      query.wire_style = query_wire_style(&scope.document.components.schemas, parameter, query.comma_separated);
    }
    if (const auto& value = parameter.default_value.pick()) {
      if (std::optional<ExampleLiteral> literal = scope.literal(*value, false)) query.default_value = literal->python;
    }
    // One entry per parameter kept, in the same order, because the marks below are assigned by
    // index. It must come before the move of `query`, whose wire style it reads.
    keys.push_back(
        wire_keys(&scope.document.components.schemas, parameter.name, parameter.schema.get(), query.wire_style));
    parameters.push_back(std::move(query));
  }
  if (departs(scope.context.departures, base::Departure::kCollidingFieldKeysSent)) {
    // Sharing can be told only once the keys of all query parameters are known, hence the second
    // pass.
    const std::vector<bool> shared = shared_wire_keys(keys);
    for (std::size_t i = 0; i < parameters.size(); ++i) parameters[i].shares_wire_key = shared[i];
  }
  return parameters;
}

std::vector<ConstantHeader> lower_constant_headers(const EndpointScope& scope,
                                                   const std::set<std::string>& client_header_names) {
  std::vector<ConstantHeader> headers;
  for (const Parameter& parameter : scope.operation.parameters) {
    if (!is_at(parameter, ParameterLocation::Header) || skipped_header(scope, parameter, client_header_names)) {
      continue;
    }
    if (!parameter.schema || !parameter.schema->default_value) continue;
    // An optional one is an argument defaulting to that value: the caller may send another or none.
    if (departs(scope.context.departures, base::Departure::kHeaderDefaultArgument) && !is_required(parameter)) {
      continue;
    }
    const json::Value& value = *parameter.schema->default_value;
    // A number, a boolean or an empty text makes no constant; such a header is left for
    // `lower_header_parameters`.
    if (value.is_text() && !value.as_text().empty()) headers.push_back(ConstantHeader{parameter.name, value.as_text()});
  }
  return headers;
}

std::vector<HeaderParameter> lower_header_parameters(EndpointScope& scope,
                                                     const std::set<std::string>& client_header_names,
                                                     const std::vector<ConstantHeader>& constants) {
  std::vector<HeaderParameter> headers;
  for (const Parameter& parameter : scope.operation.parameters) {
    if (!is_at(parameter, ParameterLocation::Header) || skipped_header(scope, parameter, client_header_names)) {
      continue;
    }
    // Headers with a fixed value take no argument, so `constants` must be the result of
    // `lower_constant_headers` for the same scope and client header names.
    bool constant = false;
    for (const ConstantHeader& header : constants) constant = constant || header.name == parameter.name;
    if (constant) continue;
    HeaderParameter header;
    header.name = parameter.name;
    if (!parameter.schema) {
      header.type_ref = TypeRef::primitive(parameter.content.empty() ? PrimitiveKind::Any : PrimitiveKind::Str);
    } else {
      header.type_ref = lower_parameter_type(scope.context, scope.request_name, parameter.name, *parameter.schema);
    }
    header.python_name = header_parameter_name(parameter.name);
    header.description = trim_trailing_newlines(parameter.description);
    header.example = parameter_example_literal(scope.document, parameter, scope.literal);
    header.required = is_required(parameter);
    header.is_enum = parameter.schema && openapi::string_enum_values(*parameter.schema).has_value();
    if (departs(scope.context.departures, base::Departure::kDeclaredStylesSent)) {
      header.wire_style = header_wire_style(&scope.document.components.schemas, parameter);
    }
    // The counterpart of the skip in `lower_constant_headers`: an optional header with the default
    // `v1` is no constant there and becomes an argument here that defaults to the literal for
    // `v1`. Without the departure it is a constant and does not get this far.
    if (departs(scope.context.departures, base::Departure::kHeaderDefaultArgument) && !header.required &&
        parameter.schema && parameter.schema->default_value) {
      const json::Value& value = *parameter.schema->default_value;
      if (value.is_text() && !value.as_text().empty()) {
        if (std::optional<ExampleLiteral> literal = scope.literal(value, false)) header.default_value = literal->python;
      }
    }
    headers.push_back(std::move(header));
  }
  return headers;
}

}  // namespace tolvane::ir
