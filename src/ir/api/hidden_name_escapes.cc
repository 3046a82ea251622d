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

#include "ir/api/endpoint.h"
#include "ir/types/multipart_item_parts.h"

namespace tolvane::ir {

namespace {

// Calls `use` with each lower-case name a field's annotation reads besides `typing`: the builtins of its primitive
// types, the datetime module's alias, and the names of the types it mentions (views into the type).
template <typename Use>
void for_each_annotation_name(const TypeRef& type, const Use& use) {
  std::visit(
      [&](const auto& variant) {
        using V = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<V, PrimitiveType>) {
          if (variant.kind == PrimitiveKind::Str) use(std::string_view("str"));
          if (variant.kind == PrimitiveKind::Bytes) use(std::string_view("bytes"));
          if (variant.kind == PrimitiveKind::Date || variant.kind == PrimitiveKind::DateTime) {
            use(std::string_view("dt"));
          }
        } else if constexpr (std::is_same_v<V, NamedType>) {
          use(std::string_view(variant.name));
        } else if constexpr (std::is_same_v<V, OptionalType> || std::is_same_v<V, ListType> ||
                             std::is_same_v<V, SetType>) {
          for_each_annotation_name(*variant.inner, use);
        } else if constexpr (std::is_same_v<V, DictType>) {
          for_each_annotation_name(*variant.key, use);
          for_each_annotation_name(*variant.value, use);
        } else if constexpr (std::is_same_v<V, UnionType>) {
          for (const TypeRef& member : variant.members) for_each_annotation_name(member, use);
        }
      },
      type.value());
}

// The names a field's annotation reads.
void collect_annotation_names(const TypeRef& type, std::set<std::string, std::less<>>& names) {
  for_each_annotation_name(type, [&](std::string_view name) { names.emplace(name); });
}

bool renamed(const ModelField& field) { return field.python_name != field.wire_name; }

// A field with a default binds its name in the class body; one without binds nothing there.
bool has_default(const ModelField& field) {
  return field.optional || (!renamed(field) && field.description.has_value());
}

// Whether a field's declaration reads `name` once its name is bound: its annotation's names when it has a default
// (the class body binds the default first, then evaluates the annotation); a renamed field's annotation also reads
// `typing_extensions` for its `Annotated` wrapper.
bool read_after_binding(const ModelField& field, std::string_view name) {
  if (!has_default(field)) return false;
  if (renamed(field) && name == "typing_extensions") return true;
  bool read = false;
  for_each_annotation_name(field.type_ref, [&](std::string_view annotation_name) {
    read = read || annotation_name == name;
  });
  return read;
}

// A class body binds its fields in order and evaluates each annotation as it goes: a field named like a name
// that its own annotation reads after the default is bound, or that a later field's annotation reads, hides it
// (`str` before a string field, `dt` before a date field, `typing_extensions` before a renamed field). Walked
// from the last field, so that each test sees the final names of the fields after it. (`typing`, `pydantic` and
// `model_config`, which every class body reads or binds itself, are escaped by the field naming rule.)
void escape_fields(std::vector<ModelField>& fields) {
  // Views into the fields' types, which the walk leaves as they are.
  std::set<std::string_view> read_later;
  for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
    if (read_later.contains(field->python_name) || read_after_binding(*field, field->python_name)) {
      field->python_name += '_';
    }
    for_each_annotation_name(field->type_ref, [&](std::string_view name) { read_later.insert(name); });
    if (renamed(*field)) read_later.insert("typing_extensions");
  }
}

// The names every annotation of the class reads.
std::set<std::string, std::less<>> names_read_by_annotations(const std::vector<ModelField>& fields) {
  std::set<std::string, std::less<>> read;
  for (const ModelField& field : fields) {
    collect_annotation_names(field.type_ref, read);
    if (renamed(field)) read.insert("typing_extensions");
  }
  return read;
}

// Each escape may rename a field, whose annotation then reads `typing_extensions`: repeated until none is left.
void escape_fields_read_after_the_body(std::vector<ModelField>& fields) {
  for (bool escaped = true; escaped;) {
    escaped = false;
    const std::set<std::string, std::less<>> read = names_read_by_annotations(fields);
    for (ModelField& field : fields) {
      if (!has_default(field) || !read.contains(field.python_name)) continue;
      field.python_name += '_';
      escaped = true;
    }
  }
}

// Each variant class binds the discriminant too, with its value as default unless the payload must carry it: named
// like a type its fields read (a discriminant `str` beside a string field), it would hide that type. Escaped like a
// field, once for every variant, since all of them share its name.
void escape_discriminant(DiscriminatedUnion& union_type) {
  ModelField discriminant;
  discriminant.wire_name = union_type.discriminant;
  discriminant.python_name = discriminant_python_name(union_type);
  discriminant.type_ref = TypeRef::literal({""});
  discriminant.optional = !union_type.discriminant_required;
  const std::string declared = discriminant.python_name;
  for (bool escaped = true; escaped;) {
    escaped = false;
    for (DiscriminatedVariant& variant : union_type.variants) {
      // The discriminant joins the variant's fields for the pass and leaves them with the name it was given.
      variant.fields.push_back(discriminant);
      escape_fields_read_after_the_body(variant.fields);
      escaped = escaped || variant.fields.back().python_name != discriminant.python_name;
      discriminant.python_name = std::move(variant.fields.back().python_name);
      variant.fields.pop_back();
    }
  }
  union_type.discriminant_escape += discriminant.python_name.substr(declared.size());
}

void escape_definition_fields(TypeDefinition& definition) {
  if (auto* model = std::get_if<Model>(&definition)) escape_fields(model->fields);
  // A union's module holds its annotations as texts that pydantic reads only after each class body has run.
  if (auto* union_type = std::get_if<DiscriminatedUnion>(&definition)) {
    escape_fields(union_type->base_fields);
    escape_fields_read_after_the_body(union_type->base_fields);
    for (DiscriminatedVariant& variant : union_type->variants) {
      escape_fields(variant.fields);
      escape_fields_read_after_the_body(variant.fields);
    }
    escape_discriminant(*union_type);
  }
}

bool is_date_query(const QueryParameter& parameter) {
  const TypeRef* type = &parameter.type_ref;
  while (const auto* optional = type->get_if<OptionalType>()) type = &*optional->inner;
  return !parameter.comma_separated && !parameter.complex_value &&
         (type->is_primitive(PrimitiveKind::Date) || parameter.date_kind == PrimitiveKind::Date);
}

bool is_date_time_query(const QueryParameter& parameter) {
  const TypeRef* type = &parameter.type_ref;
  while (const auto* optional = type->get_if<OptionalType>()) type = &*optional->inner;
  return !parameter.comma_separated && !parameter.complex_value &&
         (type->is_primitive(PrimitiveKind::DateTime) || parameter.date_kind == PrimitiveKind::DateTime);
}

// The properties of a body flattened into arguments, or none.
template <typename EndpointOrConst>
auto* body_properties(EndpointOrConst& endpoint) {
  using Properties = std::conditional_t<std::is_const_v<EndpointOrConst>, const std::vector<BodyProperty>,
                                        std::vector<BodyProperty>>;
  Properties* none = nullptr;
  if (!endpoint.body) return none;
  if (auto* inline_body = std::get_if<InlineBody>(&*endpoint.body)) return &inline_body->properties;
  if (auto* form = std::get_if<FormBody>(&*endpoint.body)) return &form->properties;
  return none;
}

// What a type written inside a method body reads when it runs: `typing` and the names of its annotation.
void collect_names_run(const TypeRef& type, std::set<std::string, std::less<>>& names) {
  names.insert("typing");
  collect_annotation_names(type, names);
}

// The module-level names and builtins that the body of the endpoint's methods reads once its arguments are bound,
// as the method writers write them: every method passes `request_options` on, copies the response headers with
// `dict` and ends in the handling of `_response` that fails (`ApiError`, `ParsingError` and the errors they
// catch); a body is sent leaving out `OMIT`; path values go through `encode_path_param`; a parsed response, error
// body or stream item runs its type through `typing.cast` and `parse_obj_as`; values that are converted run their
// annotation; header values and date query values are sent through `str`, comma-joined lists are told apart with
// `isinstance` and `tuple`, offset pages and JSON lines are measured with `len`, and server-sent events report
// what they skip with the `warning` (and, without named events, `error`) functions of `logging` and errors with
// `type`.
std::set<std::string, std::less<>> names_method_reads(const Endpoint& endpoint) {
  std::set<std::string, std::less<>> names = {"self",         "dict",          "request_options",  "_response",
                                              "_response_json", "ApiError",    "ParsingError",     "JSONDecodeError",
                                              "ValidationError"};
  if (endpoint.body) names.insert("OMIT");
  if (!endpoint.path_parameters.empty() || !endpoint.client_variables.empty()) names.insert("encode_path_param");
  const auto parsed = [&](const TypeRef& type) {
    names.insert("parse_obj_as");
    collect_names_run(type, names);
  };
  const ResponseKind& kind = endpoint.response_kind;
  const bool parses_response =
      !kind.streaming && !kind.file && !kind.reads_text() && (endpoint.pagination || endpoint.response_type);
  if (parses_response && endpoint.response_type) {
    names.insert({"_data", "_parsed_response", "_items"});
    parsed(*endpoint.response_type);
  }
  for (const ErrorClass& error : endpoint.errors) {
    names.insert(error.class_name);
    parsed(error.body_type);
  }
  if (kind.streaming || kind.file) names.insert({"typing", "bytes"});
  if (kind.streaming && endpoint.stream_item_type) parsed(*endpoint.stream_item_type);
  if (const auto* sse = std::get_if<SseStream>(&endpoint.stream); sse != nullptr && kind.streaming) {
    names.insert({"EventSource", "parse_sse_obj"});
    for (const EventVariant& event : sse->events) parsed(TypeRef::named(event.type_name));
  }
  if (endpoint.retries_disabled) names.insert({"typing", "RequestOptions"});
  const auto converted = [&](const TypeRef& type) {
    names.insert("convert_and_respect_annotation_metadata");
    collect_names_run(type, names);
  };
  for (const PathParameter& parameter : endpoint.path_parameters) {
    if (parameter.complex_value) converted(parameter.type_ref);
  }
  for (const QueryParameter& parameter : endpoint.query_parameters) {
    if (parameter.complex_value) converted(parameter.type_ref);
  }
  if (std::ranges::any_of(endpoint.query_parameters, is_date_time_query)) names.insert("serialize_datetime");
  if (const auto* single = endpoint.body ? std::get_if<SingleBody>(&*endpoint.body) : nullptr;
      single != nullptr && single->complex) {
    converted(single->type_ref);
  }
  if (const auto* properties = body_properties(endpoint)) {
    const auto* form = std::get_if<FormBody>(&*endpoint.body);
    const bool multipart = form != nullptr && form->multipart;
    for (const BodyProperty& property : *properties) {
      if (property.is_complex) converted(property.type_ref);
      if (property.is_json_part || sends_item_parts(property, multipart)) names.insert("jsonable_encoder");
      if (property.content_type && !property.is_json_part) names.insert("core");
      // Scalar items of a declared type that is no JSON go through core as fields too.
      if (property.content_type && property.is_json_part && !property.is_file && !declares_json_content_type(property) &&
          (property.type_ref.is<ListType>() ||
           (property.type_ref.is<OptionalType>() && property.type_ref.get_if<OptionalType>()->inner->is<ListType>()))) {
        names.insert("core");
      }
    }
  }
  const bool str_headers =
      !endpoint.idempotency_headers.empty() ||
      std::ranges::any_of(endpoint.header_parameters, [](const HeaderParameter& header) { return !header.is_enum; });
  if (str_headers || std::ranges::any_of(endpoint.query_parameters, is_date_query)) names.insert("str");
  const bool comma_joined = std::ranges::any_of(
      endpoint.query_parameters, [](const QueryParameter& parameter) { return parameter.comma_separated; });
  if (comma_joined) names.insert({"str", "isinstance", "tuple", "join_form_items"});
  const bool offset_pages = endpoint.pagination && !endpoint.pagination->next_cursor;
  if (offset_pages || std::holds_alternative<JsonStream>(endpoint.stream)) names.insert("len");
  if (const auto* sse = std::get_if<SseStream>(&endpoint.stream); sse != nullptr && sse->events.empty()) {
    names.insert("type");
  }
  if (const auto* sse = std::get_if<SseStream>(&endpoint.stream); sse != nullptr && kind.streaming) {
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
  if (auto* properties = body_properties(endpoint)) {
    for (BodyProperty& property : *properties) escape(property.python_name);
  }
}

}  // namespace

void escape_fields_read_after_the_body(Model& model) { escape_fields_read_after_the_body(model.fields); }

void escape_hiding_names(LoweredApi& api) {
  for (TypeDefinition& definition : api.type_definitions) escape_definition_fields(definition);
  for (NamespacedType& type : api.namespaced_types) escape_definition_fields(type.definition);
  for (Endpoint& endpoint : api.endpoints) escape_arguments(endpoint);
}

}  // namespace tolvane::ir
