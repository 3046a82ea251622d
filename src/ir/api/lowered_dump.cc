// The records of lowering as JSON values.
#include "ir/api/lowered_dump.h"

#include <string>
#include <type_traits>
#include <variant>

#include "ir/api/endpoint.h"
#include "settings/setting_words.h"

namespace tolvane::ir {

namespace {

using json::Value;

// An object built member by member, in the order the members are added.
class Fields {
 public:
  // A key added twice keeps one member holding the later value, since insert_or_assign overwrites.
  // Returning the object itself is what lets every dump below be written as one chain on a
  // temporary.
  Fields& add(std::string key, Value value) {
    object_.insert_or_assign(std::move(key), std::move(value));
    return *this;
  }
  // The view is copied into a string of its own, so the JSON value does not depend on the record
  // it was read from and may outlive it.
  Fields& text(std::string key, std::string_view value) { return add(std::move(key), Value::text(std::string(value))); }
  Fields& flag(std::string key, bool value) { return add(std::move(key), Value::boolean(value)); }
  Fields& number(std::string key, std::uint64_t value) { return add(std::move(key), Value::unsigned_integer(value)); }
  // The key is written even when there is no value, with null in its place. An absent text and an
  // empty one therefore stay apart: no docstring gives null, an empty docstring gives "".
  Fields& optional_text(std::string key, const std::optional<std::string>& value) {
    return add(std::move(key), value ? Value::text(*value) : Value::null());
  }
  // An example is shown by its Python text.
  Fields& optional_example(std::string key, const std::optional<ExampleLiteral>& value) {
    return add(std::move(key), value ? Value::text(value->python) : Value::null());
  }
  // A type is written as one line of text from debug_text, not as nested JSON, so a change to that
  // text changes the dump wherever a type is shown.
  Fields& type(std::string key, const TypeRef& value) { return text(std::move(key), debug_text(value)); }
  Fields& optional_type(std::string key, const std::optional<TypeRef>& value) {
    return add(std::move(key), value ? Value::text(debug_text(*value)) : Value::null());
  }
  // Dump is whatever can be called with an item and gives a Value, so named dump functions and
  // lambdas both fit. Items keep the order of the vector, and an empty vector gives an empty
  // array, never null.
  template <class T, class Dump>
  Fields& list(std::string key, const std::vector<T>& items, Dump dump) {
    json::Array array;
    for (const T& item : items) array.push_back(dump(item));
    return add(std::move(key), Value::array(std::move(array)));
  }
  Fields& texts(std::string key, const std::vector<std::string>& items) {
    return list(std::move(key), items, [](const std::string& item) { return Value::text(item); });
  }
  // Moves the collected members out, so it has to be the last call of a chain; the builder holds
  // nothing dependable afterwards.
  Value done() { return Value::object(std::move(object_)); }

 private:
  json::Object object_;
};

// The test is for presence, not for a non-zero number: an index of 0 is written as 0 and only a
// missing one as null. It returns a value instead of adding a member, so callers pass it to add().
Value optional_number(const std::optional<std::uint64_t>& value) {
  return value ? Value::unsigned_integer(*value) : Value::null();
}

// Shared by the client's own schemes and by client headers that carry a credential, so a new key
// here shows up in both. A parameter with no environment variable has null under "env".
Value dump_auth_param(const AuthParam& param) {
  return Fields().text("parameter", param.parameter).optional_text("env", param.env).done();
}

Value dump_enum_member(const EnumMember& member) {
  return Fields()
      .text("name", member.name)
      .text("value", member.value)
      .text("python_name", member.python_name)
      .optional_text("docstring", member.docstring)
      .done();
}

// The fields go through dump_model_field, which is defined further down outside the unnamed
// namespace, so this use relies on its declaration in the header. A variant's fields thus have the
// same shape as a model's.
Value dump_variant(const DiscriminatedVariant& variant) {
  return Fields()
      .add("discriminant_index", optional_number(variant.discriminant_index))
      .text("class_name", variant.class_name)
      .text("value", variant.value)
      .list("fields", variant.fields, dump_model_field)
      .optional_text("referenced_type", variant.referenced_type)
      .optional_text("docstring", variant.docstring)
      .flag("value_wrapper", variant.value_wrapper)
      .done();
}

// Serves the default environment, the other environments and the URL fields, so all three have the
// same two keys.
Value dump_environment_url(const EnvironmentUrl& url) {
  return Fields().text("name", url.name).text("url", url.url).done();
}

Value dump_url_variable(const UrlVariable& variable) {
  return Fields()
      .text("name", variable.name)
      .text("parameter", variable.parameter)
      .text("value", variable.value)
      .done();
}

// Writes no "required" flag, unlike the query and header parameter dumps.
Value dump_path_parameter(const PathParameter& parameter) {
  return Fields()
      .text("name", parameter.name)
      .text("python_name", parameter.python_name)
      .optional_text("description", parameter.description)
      .optional_example("example", parameter.example)
      .type("type_ref", parameter.type_ref)
      .flag("ref_has_pattern", parameter.ref_has_pattern)
      .flag("complex_value", parameter.complex_value)
      .done();
}

// The key "default" is filled from default_value, so the dump's keys are not always the member
// names. The kind of date is looked up by name only when there is one, because reading an empty
// optional is undefined; otherwise the key holds null.
Value dump_query_parameter(const QueryParameter& parameter) {
  return Fields()
      .text("name", parameter.name)
      .text("python_name", parameter.python_name)
      .optional_text("default", parameter.default_value)
      .optional_example("example", parameter.example)
      .optional_text("description", parameter.description)
      .type("type_ref", parameter.type_ref)
      .flag("required", parameter.required)
      .flag("nullable", parameter.nullable)
      .flag("complex_value", parameter.complex_value)
      .flag("comma_separated", parameter.comma_separated)
      .flag("non_null_array", parameter.non_null_array)
      .flag("array_or_scalar", parameter.array_or_scalar)
      .flag("primitive", parameter.primitive)
      .add("date_kind", parameter.date_kind ? Value::text(primitive_kind_name(*parameter.date_kind)) : Value::null())
      .done();
}

// Used for an endpoint's idempotency headers as well as its ordinary ones; only the key of the
// surrounding list tells them apart.
Value dump_header_parameter(const HeaderParameter& parameter) {
  return Fields()
      .text("name", parameter.name)
      .text("python_name", parameter.python_name)
      .optional_text("description", parameter.description)
      .optional_example("example", parameter.example)
      .type("type_ref", parameter.type_ref)
      .flag("required", parameter.required)
      .flag("is_enum", parameter.is_enum)
      .done();
}

Value dump_constant_header(const ConstantHeader& header) {
  return Fields().text("name", header.name).text("value", header.value).done();
}

// Gives null for an endpoint without a body. Otherwise "kind" says which other keys follow, so a
// reader of the dump has to look at it first: "Inline" comes with "properties", "RawBytes" with
// "content_type".
Value dump_body(const std::optional<EndpointBody>& body) {
  if (!body) return Value::null();
  // The lambda states its return type so that each branch yields the same Value, which std::visit
  // requires.
  return std::visit(
      [](const auto& value) -> Value {
        using T = std::decay_t<decltype(value)>;
        // The choice has to be made at compile time: each branch reads members that the other body
        // types need not have, and with a plain if every branch would have to compile for every
        // type.
        if constexpr (std::is_same_v<T, SingleBody>) {
          return Fields()
              .text("kind", "Single")
              .optional_text("content_type", value.content_type)
              .optional_example("example", value.example)
              .type("type_ref", value.type_ref)
              .flag("required", value.required)
              .flag("complex", value.complex)
              .flag("described", value.described)
              .done();
        } else if constexpr (std::is_same_v<T, InlineBody>) {
          return Fields().text("kind", "Inline").list("properties", value.properties, dump_body_property).done();
        } else if constexpr (std::is_same_v<T, RawBytesBody>) {
          return Fields().text("kind", "RawBytes").text("content_type", value.content_type).done();
        } else {
          // This branch takes every body type not named above. A new alternative that also has
          // properties and multipart would be written as "Form" without any compile error, so it
          // needs its own branch before this one.
          return Fields()
              .text("kind", "Form")
              .list("properties", value.properties, dump_body_property)
              .flag("multipart", value.multipart)
              .done();
        }
      },
      *body);
}

// There are two levels of absence: no pagination gives null for the whole record, while pagination
// without a next cursor gives an object whose "next_cursor" is null.
Value dump_pagination(const std::optional<EndpointPagination>& pagination) {
  if (!pagination) return Value::null();
  // Built ahead of the chain because the nested object exists only when there is a cursor; null
  // stands until then.
  Value next = Value::null();
  if (pagination->next_cursor) {
    // The cursor is written in two parts, the leading names as a list and the last one as a text,
    // so a cursor with no leading names has an empty list and still has its "last".
    next = Fields()
               .texts("leading", pagination->next_cursor->leading)
               .text("last", pagination->next_cursor->last)
               .done();
  }
  return Fields()
      .text("results_field", pagination->results_field)
      .add("next_cursor", std::move(next))
      .text("parameter", pagination->parameter)
      .type("item_type", pagination->item_type)
      .done();
}

// The alternatives are tested one by one and the last is taken without a test. If StreamMode gains
// another alternative, std::get throws std::bad_variant_access for it until a test is added above
// that line.
Value dump_stream(const StreamMode& stream) {
  if (std::holds_alternative<NotStreaming>(stream)) return Fields().text("kind", "NotStreaming").done();
  if (std::holds_alternative<JsonStream>(stream)) return Fields().text("kind", "Json").done();
  const SseStream& sse = std::get<SseStream>(stream);
  return Fields()
      .text("kind", "Sse")
      .list("events", sse.events,
            [](const EventVariant& event) {
              // Each event keeps only its name and the name of its type; the definition of that
              // type is not repeated here.
              return Fields().text("event_name", event.event_name).text("type_name", event.type_name).done();
            })
      .optional_text("terminator", sse.terminator)
      .done();
}

// Works like dump_stream: two alternatives without data are tested first, and std::get then
// expects OperationServer, throwing for anything else. Only that last kind has a "field" key.
Value dump_server_url_field(const ServerUrlField& field) {
  if (std::holds_alternative<NoEnvironments>(field)) return Fields().text("kind", "NoEnvironments").done();
  if (std::holds_alternative<DocumentServer>(field)) return Fields().text("kind", "DocumentServer").done();
  return Fields().text("kind", "OperationServer").text("field", std::get<OperationServer>(field).field).done();
}

Value dump_example_facts(const EndpointExampleFacts& facts) {
  // Indexed by the numeric value of property_order, so the names must stand in the order of the
  // enumerators: value 1 gives "Inheritance". An enumerator added without a name here would read
  // past the end of the array.
  static constexpr const char* kOrders[] = {"Body", "Inheritance", "Declaration"};
  // The two lists of facts are joined to their parameters and properties by "wire_name", the one
  // text in each item; everything else in an item is a flag.
  return Fields()
      .text("property_order", kOrders[static_cast<int>(facts.property_order)])
      .flag("examples_suppressed", facts.examples_suppressed)
      .flag("text_response", facts.text_response)
      .flag("binary_upload", facts.binary_upload)
      .optional_text("reference_method_name", facts.reference_method_name)
      .list("query_parameters", facts.query_parameters,
            [](const QueryParameterExampleFacts& parameter) {
              return Fields()
                  .text("wire_name", parameter.wire_name)
                  .flag("allow_multiple", parameter.allow_multiple)
                  .flag("single_item", parameter.single_item)
                  .flag("example_usable", parameter.example_usable)
                  .done();
            })
      .list("properties", facts.properties,
            [](const PropertyExampleFacts& property) {
              return Fields()
                  .text("wire_name", property.wire_name)
                  .flag("null_default", property.null_default)
                  .flag("sample_date", property.sample_date)
                  .flag("example_only", property.example_only)
                  .done();
            })
      .flag("digit_keyword", facts.digit_keyword)
      .flag("literal_conversion", facts.literal_conversion)
      .flag("path_arguments_suppressed", facts.path_arguments_suppressed)
      .flag("form_examples", facts.form_examples)
      .flag("upload_guard", facts.upload_guard)
      .optional_text("variant_enum_prefix", facts.variant_enum_prefix)
      .done();
}

}  // namespace

// Shared by the fields of models, of union variants and the base fields of unions, so a key added
// here appears in all three. "optional", "nullable" and "required" are written as three separate
// flags and none is worked out from another.
json::Value dump_model_field(const ModelField& field) {
  return Fields()
      .text("wire_name", field.wire_name)
      .text("python_name", field.python_name)
      .optional_text("description", field.description)
      .optional_example("example", field.example)
      .optional_text("name_override", field.name_override)
      .type("type_ref", field.type_ref)
      .flag("optional", field.optional)
      .flag("nullable", field.nullable)
      .flag("required", field.required)
      .flag("closed_empty_object", field.closed_empty_object)
      .flag("deprecated", field.deprecated)
      .done();
}

// Every kind writes "kind", "type_name", "module_name" and "docstring"; the rest depends on the
// kind. Root and namespaced types both come through here.
json::Value dump_type_definition(const TypeDefinition& definition) {
  return std::visit(
      [](const auto& value) -> Value {
        using T = std::decay_t<decltype(value)>;
        // The branches are chosen at compile time because each reads members that only its own
        // type has to provide.
        if constexpr (std::is_same_v<T, Model>) {
          // texts() takes a vector of strings, so the keys are copied into one first, in the order
          // their container gives them.
          std::vector<std::string> keys(value.example_keys.begin(), value.example_keys.end());
          return Fields()
              .text("kind", "Model")
              .text("type_name", value.type_name)
              .text("module_name", value.module_name)
              .texts("bases", value.bases)
              .texts("cyclic_bases", value.cyclic_bases)
              .list("fields", value.fields, dump_model_field)
              .optional_text("docstring", value.docstring)
              .texts("example_keys", keys)
              .done();
        } else if constexpr (std::is_same_v<T, Alias>) {
          // The target is a single text from debug_text. An alias of another named type is
          // therefore not followed, and the definition it leads to has to be found by name
          // elsewhere in the dump.
          return Fields()
              .text("kind", "Alias")
              .text("type_name", value.type_name)
              .text("module_name", value.module_name)
              .optional_text("docstring", value.docstring)
              .type("target", value.target)
              .done();
        } else if constexpr (std::is_same_v<T, Enum>) {
          // "example_member" is a number or null, and a present 0 stays 0, so it cannot be
          // mistaken for an enum without one.
          return Fields()
              .text("kind", "Enum")
              .add("example_member", optional_number(value.example_member))
              .list("members", value.members, dump_enum_member)
              .text("type_name", value.type_name)
              .text("module_name", value.module_name)
              .optional_text("docstring", value.docstring)
              .done();
        } else {
          // The last branch takes whatever is neither a model, an alias nor an enum. It reads
          // members such as discriminant and variants, so a new kind of definition without them
          // fails to compile here instead of being written under the wrong kind.
          return Fields()
              .text("kind", "DiscriminatedUnion")
              .text("type_name", value.type_name)
              .text("module_name", value.module_name)
              .text("discriminant", value.discriminant)
              .list("variants", value.variants, dump_variant)
              .texts("variant_models", value.variant_models)
              .list("base_fields", value.base_fields, dump_model_field)
              .optional_text("discriminant_property_name", value.discriminant_property_name)
              .optional_text("docstring", value.docstring)
              .done();
        }
      },
      definition);
}

// Used for the properties of both inline and form bodies, so the form-related flags are written
// for inline ones too. The three order values are written as plain numbers, and the list itself
// keeps the order it has in the body, not one sorted by them.
json::Value dump_body_property(const BodyProperty& property) {
  return Fields()
      .text("wire_name", property.wire_name)
      .text("python_name", property.python_name)
      .optional_text("description", property.description)
      .optional_text("content_type", property.content_type)
      .optional_text("collision_prefix", property.collision_prefix)
      .optional_example("example", property.example)
      .type("type_ref", property.type_ref)
      .number("order_a", property.order_a)
      .number("order_b", property.order_b)
      .number("order_c", property.order_c)
      .flag("is_optional", property.is_optional)
      .flag("is_nullable_read_only", property.is_nullable_read_only)
      .flag("is_required", property.is_required)
      .flag("is_complex", property.is_complex)
      .flag("is_file", property.is_file)
      .flag("is_json_part", property.is_json_part)
      .flag("from_inline_body", property.from_inline_body)
      .flag("is_closed_empty_object", property.is_closed_empty_object)
      .flag("is_deprecated", property.is_deprecated)
      .flag("example_applied", property.example_applied)
      .flag("example_from_schema", property.example_from_schema)
      .done();
}

// Used for the errors of one endpoint and for the error classes of the whole API, so a class can
// appear in both places with the same three keys.
json::Value dump_error_class(const ErrorClass& error) {
  return Fields()
      .text("class_name", error.class_name)
      .type("body_type", error.body_type)
      .number("status_code", error.status_code)
      .done();
}

// Credentials are nested objects from dump_auth_param, so the parameter name and its environment
// variable stay together. Basic credentials have two of them, the other schemes one.
json::Value dump_client_auth(const ClientAuth& auth) {
  return std::visit(
      [](const auto& value) -> Value {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, HeaderKeyAuth>) {
          return Fields()
              .text("kind", "HeaderKey")
              .text("header", value.header)
              .optional_text("prefix", value.prefix)
              .add("credential", dump_auth_param(value.credential))
              .flag("required", value.required)
              .done();
        } else if constexpr (std::is_same_v<T, BearerAuth>) {
          return Fields()
              .text("kind", "Bearer")
              .add("token", dump_auth_param(value.token))
              .flag("required", value.required)
              .done();
        } else if constexpr (std::is_same_v<T, BasicAuth>) {
          return Fields()
              .text("kind", "Basic")
              .add("username", dump_auth_param(value.username))
              .add("password", dump_auth_param(value.password))
              .flag("required", value.required)
              .done();
        } else {
          // Reads nothing from the value, so this branch compiles for any type. A new scheme added
          // to ClientAuth would be written as "None" without a compile error unless it gets its
          // own branch above.
          return Fields().text("kind", "None").done();
        }
      },
      auth);
}

// The credential is read only when there is one, and is null otherwise. Presence and scalar are
// written through their name functions, so the dump shows words instead of enumerator numbers.
json::Value dump_client_header(const ClientHeader& header) {
  return Fields()
      .text("header", header.header)
      .text("parameter", header.parameter)
      .add("credential", header.credential ? dump_auth_param(*header.credential) : Value::null())
      .text("presence", header_presence_name(header.presence))
      .optional_text("default_value", header.default_value)
      .text("scalar", header_scalar_name(header.scalar))
      .done();
}

// Used for the variables of one endpoint as well as for those of the client, which keeps the two
// lists comparable key by key.
json::Value dump_client_variable(const ClientVariable& variable) {
  return Fields()
      .text("name", variable.name)
      .text("parameter", variable.parameter)
      .optional_text("default_value", variable.default_value)
      .done();
}

// Null means that the API has no environments at all. Where there are some, the default stands
// under its own key and is not added to "other_environments" here.
json::Value dump_environments(const std::optional<Environments>& environments) {
  if (!environments) return Value::null();
  return Fields()
      .text("class_name", environments->class_name)
      .add("default_environment", dump_environment_url(environments->default_environment))
      .list("other_environments", environments->other_environments, dump_environment_url)
      .text("url_template", environments->url_template)
      .list("url_variables", environments->url_variables, dump_url_variable)
      .list("url_fields", environments->url_fields, dump_environment_url)
      .done();
}

// The nested records (body_declaration, body_schema, body_ref, response_kind) are flattened into
// one object, most with a prefix. Keys are literals and can differ from the members:
// response_kind.file becomes "returns_file". Renaming a member therefore leaves the dump as it is,
// while renaming a key changes it for every reader.
json::Value dump_endpoint(const Endpoint& endpoint) {
  // Both tables are indexed by the enumerator's numeric value and must keep the order of their
  // enums: inheritance 1 gives "ExtendsBase", shape 2 gives "UntitledUnion". A new enumerator
  // needs its name at the matching place, or the lookup reads beyond the array.
  static constexpr const char* kInheritances[] = {"None", "ExtendsBase", "ExtendsBaseAndIsExtended"};
  static constexpr const char* kShapes[] = {"Other", "Reference", "UntitledUnion"};
  // The body example is already a JSON value and goes in as it is, so an example that is itself
  // null looks the same as no example.
  return Fields()
      .text("group_path", endpoint.group_path)
      .text("method_name", endpoint.method_name)
      .text("path", endpoint.path)
      .text("request_method", endpoint.request_method)
      .list("path_parameters", endpoint.path_parameters, dump_path_parameter)
      .list("client_variables", endpoint.client_variables, dump_client_variable)
      .list("query_parameters", endpoint.query_parameters, dump_query_parameter)
      .list("header_parameters", endpoint.header_parameters, dump_header_parameter)
      .list("idempotency_headers", endpoint.idempotency_headers, dump_header_parameter)
      .add("server_url_field", dump_server_url_field(endpoint.server_url_field))
      .flag("retries_disabled", endpoint.retries_disabled)
      .flag("pagination_dropped", endpoint.pagination_dropped)
      .list("constant_headers", endpoint.constant_headers, dump_constant_header)
      .texts("declared_header_names", endpoint.declared_header_names)
      .add("body", dump_body(endpoint.body))
      .optional_type("body_type", endpoint.body_type)
      .optional_text("body_description", endpoint.body_description)
      .optional_text("body_schema_description", endpoint.body_schema_description)
      .optional_text("verbatim_content_type", endpoint.verbatim_content_type)
      .optional_text("content_type", endpoint.content_type)
      .add("body_example", endpoint.body_example ? *endpoint.body_example : Value::null())
      .optional_type("response_type", endpoint.response_type)
      .optional_text("response_description", endpoint.response_description)
      .list("errors", endpoint.errors, dump_error_class)
      .optional_text("description", endpoint.description)
      .text("description_tail", endpoint.description_tail)
      .optional_text("stream_condition_property", endpoint.stream_condition_property)
      .flag("is_stream_variant", endpoint.is_stream_variant)
      .optional_text("stream_method_name", endpoint.stream_method_name)
      .add("pagination", dump_pagination(endpoint.pagination))
      .optional_type("stream_item_type", endpoint.stream_item_type)
      .add("stream", dump_stream(endpoint.stream))
      .flag("openapi_31", endpoint.openapi_31)
      .flag("body_declared_required", endpoint.body_declaration.required)
      .flag("body_name_without_2xx", endpoint.body_declaration.named_without_2xx)
      .flag("body_undescribed", endpoint.body_declaration.undescribed)
      .flag("body_inlined_from_component", endpoint.body_declaration.inlined_from_component)
      .flag("body_media_types_several", endpoint.body_declaration.several_media_types)
      .flag("json_body_untitled", endpoint.body_schema.untitled)
      .flag("body_flattened", endpoint.body_schema.flattened)
      .flag("body_ref_shared", endpoint.body_ref.shared)
      .flag("body_ref_undocumented", endpoint.body_ref.undocumented)
      .flag("body_ref_has_example", endpoint.body_ref.has_example)
      .flag("body_ref_example_has_request_body", endpoint.body_ref.example_has_request_body)
      .flag("body_ref_example_covers_properties", endpoint.body_ref.example_covers_properties)
      .flag("body_ref_described", endpoint.body_ref.described)
      .flag("body_ref_titled", endpoint.body_ref.titled)
      .flag("body_ref_mostly_read_only", endpoint.body_ref.mostly_read_only)
      .flag("body_ref_closed", endpoint.body_ref.additional_properties_undeclared)
      .flag("shared_ref_without_key_auth", endpoint.body_ref.same_as_response_without_key_auth)
      .flag("body_shares_response_ref", endpoint.body_ref.same_as_response)
      .flag("response_discarded", endpoint.response_kind.discarded)
      .flag("response_ref_unconstrained", endpoint.response_kind.ref_unconstrained)
      .flag("streaming", endpoint.response_kind.streaming)
      .flag("response_text", endpoint.response_kind.text)
      .flag("returns_file", endpoint.response_kind.file)
      .flag("synthetic_examples", endpoint.synthetic_examples)
      .flag("binary_success_response", endpoint.response_kind.binary_success)
      .flag("supported", endpoint.supported)
      .text("body_schema_shape", kShapes[static_cast<int>(endpoint.body_schema.shape)])
      .text("body_inheritance", kInheritances[static_cast<int>(endpoint.body_schema.inheritance)])
      .add("example_facts", dump_example_facts(endpoint.example_facts))
      .done();
}

// Puts the whole API together from the dumps above. It writes a selection of LoweredApi:
// renamed_methods, replaced_type_names and api_key_names, for instance, have no key, so two APIs
// that differ only there give the same dump.
json::Value dump_lowered_api(const LoweredApi& api) {
  // Null stays for a document without a set of date scalars; a set that is present but empty gives
  // an empty array, so the two cases can be told apart.
  Value date_scalars = Value::null();
  if (api.date_scalars) {
    json::Array texts;
    // The set is ordered, so the texts come out in ascending order on each run.
    for (const std::string& text : *api.date_scalars) texts.push_back(Value::text(text));
    date_scalars = Value::array(std::move(texts));
  }
  json::Object titles;
  // The titles become one object keyed by group path rather than a list, which loses nothing
  // because the map holds each path once.
  for (const auto& [path, title] : api.subclient_titles) titles.insert_or_assign(path, Value::text(title));
  // The options are not grouped under a key of their own: the three names come near the start and
  // the remaining settings at the end, the enumerated ones as the words that settings::word gives.
  return Fields()
      .add("date_scalars", std::move(date_scalars))
      .text("package_name", api.options.package_name)
      .text("project_name", api.options.project_name)
      .text("client_class_name", api.options.client_class_name)
      .list("type_definitions", api.type_definitions, dump_type_definition)
      .list("namespaced_types", api.namespaced_types,
            [](const NamespacedType& pair) {
              // The definition is nested whole under its own key, so it has the same shape as an
              // entry of "type_definitions", with the group path beside it.
              return Fields()
                  .add("definition", dump_type_definition(pair.definition))
                  .text("group_path", pair.group_path)
                  .done();
            })
      .texts("subclient_paths", api.subclient_paths)
      .list("endpoints", api.endpoints, dump_endpoint)
      .list("replaced_endpoints", api.replaced_endpoints,
            [](const ReplacedEndpoint& replaced) {
              // Both operations are kept, since group path and method name are the same for the
              // two and could not tell which one was replaced.
              return Fields()
                  .text("group_path", replaced.group_path)
                  .text("method_name", replaced.method_name)
                  .text("earlier_operation", replaced.earlier_operation)
                  .text("later_operation", replaced.later_operation)
                  .done();
            })
      .list("errors", api.errors, dump_error_class)
      .list("client_headers", api.client_headers, dump_client_header)
      .list("client_variables", api.client_variables, dump_client_variable)
      .add("environments", dump_environments(api.environments))
      .add("auth", dump_client_auth(api.auth))
      .add("subclient_titles", Value::object(std::move(titles)))
      .number("default_max_retries", api.options.default_max_retries)
      .text("enum_type", settings::word(api.options.enum_type))
      .text("layout", settings::word(api.options.layout))
      .text("extra_fields", settings::word(api.options.extra_fields))
      .done();
}

}  // namespace tolvane::ir
