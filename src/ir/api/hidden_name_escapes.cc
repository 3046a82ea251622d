// Generated names that would hide a name the generated code around them reads.
#include "ir/api/hidden_name_escapes.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace tolvane::ir {

namespace {

bool mentions_date(const TypeRef& type) {
  return std::visit(
      [](const auto& variant) {
        using V = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<V, PrimitiveType>) {
          return variant.kind == PrimitiveKind::Date || variant.kind == PrimitiveKind::DateTime;
        } else if constexpr (std::is_same_v<V, OptionalType> || std::is_same_v<V, ListType> ||
                             std::is_same_v<V, SetType>) {
          return mentions_date(*variant.inner);
        } else if constexpr (std::is_same_v<V, DictType>) {
          return mentions_date(*variant.key) || mentions_date(*variant.value);
        } else if constexpr (std::is_same_v<V, UnionType>) {
          return std::ranges::any_of(variant.members, [](const TypeRef& member) { return mentions_date(member); });
        } else {
          return false;
        }
      },
      type.value());
}

// A class body binds its fields in order, and a field's annotation is read as it is bound: a field named `dt`
// hides the datetime module from the date-typed fields after it, one named `typing_extensions` hides the module
// from the renamed fields after it (which it wraps in `typing_extensions.Annotated`). Walked from the last field,
// so that each test sees the final names of the fields after it. (`typing`, `pydantic` and `model_config`, which
// every class body reads or binds itself, are escaped by the field naming rule.)
void escape_fields(std::vector<ModelField>& fields) {
  bool later_date = false;
  bool later_renamed = false;
  for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
    if ((field->python_name == "dt" && later_date) || (field->python_name == "typing_extensions" && later_renamed)) {
      field->python_name += '_';
    }
    later_date = later_date || mentions_date(field->type_ref);
    later_renamed = later_renamed || field->python_name != field->wire_name;
  }
}

void escape_definition_fields(TypeDefinition& definition) {
  if (auto* model = std::get_if<Model>(&definition)) escape_fields(model->fields);
  if (auto* union_type = std::get_if<DiscriminatedUnion>(&definition)) {
    escape_fields(union_type->base_fields);
    for (DiscriminatedVariant& variant : union_type->variants) escape_fields(variant.fields);
  }
}

bool is_date_query(const QueryParameter& parameter) {
  const TypeRef* type = &parameter.type_ref;
  while (const auto* optional = type->get_if<OptionalType>()) type = &*optional->inner;
  return !parameter.comma_separated && !parameter.complex_value &&
         (type->is_primitive(PrimitiveKind::Date) || parameter.date_kind == PrimitiveKind::Date);
}

// The builtins and own parameters that the body of the endpoint's methods reads, as the method writers write
// them: every method passes `request_options` on and copies the response headers with `dict`; header values and
// date query values are sent through `str`, comma-joined lists are told apart with `isinstance` and `tuple`,
// offset pages and JSON lines are measured with `len`, and server-sent events report what they skip with the
// `warning` (and, without named events, `error`) functions of `logging` and errors with `type`.
std::set<std::string, std::less<>> names_method_reads(const Endpoint& endpoint) {
  std::set<std::string, std::less<>> names = {"self", "dict", "request_options"};
  const bool str_headers =
      !endpoint.idempotency_headers.empty() ||
      std::ranges::any_of(endpoint.header_parameters, [](const HeaderParameter& header) { return !header.is_enum; });
  if (str_headers || std::ranges::any_of(endpoint.query_parameters, is_date_query)) names.insert("str");
  const bool comma_joined = std::ranges::any_of(
      endpoint.query_parameters, [](const QueryParameter& parameter) { return parameter.comma_separated; });
  if (comma_joined) names.insert({"str", "isinstance", "tuple"});
  const bool offset_pages = endpoint.pagination && !endpoint.pagination->next_cursor;
  if (offset_pages || std::holds_alternative<JsonStream>(endpoint.stream)) names.insert("len");
  if (const auto* sse = std::get_if<SseStream>(&endpoint.stream); sse != nullptr && sse->events.empty()) {
    names.insert("type");
  }
  if (const auto* sse = std::get_if<SseStream>(&endpoint.stream); sse != nullptr && endpoint.streaming) {
    names.insert("warning");
    if (sse->events.empty()) names.insert("error");
  }
  return names;
}

void escape_arguments(Endpoint& endpoint) {
  const std::set<std::string, std::less<>> read = names_method_reads(endpoint);
  const auto escape = [&](std::string& name) {
    if (!read.contains(name)) return;
    if (endpoint.pagination && endpoint.pagination->parameter == name) endpoint.pagination->parameter += '_';
    name += '_';
  };
  for (PathParameter& parameter : endpoint.path_parameters) escape(parameter.python_name);
  for (QueryParameter& parameter : endpoint.query_parameters) escape(parameter.python_name);
  for (HeaderParameter& parameter : endpoint.header_parameters) escape(parameter.python_name);
  // An idempotency header named request_options is refused as the reference refuses it; its other names escape.
  for (HeaderParameter& parameter : endpoint.idempotency_headers) {
    if (parameter.python_name != "request_options") escape(parameter.python_name);
  }
  if (!endpoint.body) return;
  std::vector<BodyProperty>* properties = nullptr;
  if (auto* inline_body = std::get_if<InlineBody>(&*endpoint.body)) properties = &inline_body->properties;
  if (auto* form = std::get_if<FormBody>(&*endpoint.body)) properties = &form->properties;
  if (properties == nullptr) return;
  for (BodyProperty& property : *properties) escape(property.python_name);
}

}  // namespace

void escape_hiding_names(LoweredApi& api) {
  for (TypeDefinition& definition : api.type_definitions) escape_definition_fields(definition);
  for (NamespacedType& type : api.namespaced_types) escape_definition_fields(type.definition);
  for (Endpoint& endpoint : api.endpoints) escape_arguments(endpoint);
}

}  // namespace tolvane::ir
