// The response half of an endpoint.
#include "ir/api/endpoint_responses.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/departure.h"
#include "ir/api/endpoint.h"
#include "ir/api/event_variants.h"
#include "ir/api/request_body_helpers.h"
#include "ir/api/responses.h"
#include "ir/api/success_responses.h"
#include "ir/types/all_of_lowering.h"
#include "ir/types/docstrings.h"
#include "ir/types/enum_members.h"
#include "ir/types/inline_schema.h"
#include "ir/types/lowering_state.h"
#include "ir/types/model_fields.h"
#include "ir/types/null_admission.h"
#include "ir/types/nullable_schema_type.h"
#include "ir/types/schema_type.h"
#include "ir/types/type_definition.h"
#include "ir/types/type_ref.h"
#include "ir/types/union_variants.h"
#include "naming/identifiers.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/media_types.h"
#include "openapi/query/reference_text.h"
#include "openapi/query/reference_type_names.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_shapes.h"
#include "openapi/query/schema_type_words.h"

namespace tolvane::ir {

namespace {

using openapi::Schema;

// A declared `false` still gives a non-null pointer. Callers that only test for null therefore
// treat it as a declaration, which switches off the detection by media type in stream_beside_json,
// bytes_beside_json and streams_json_lines_by_media_type.
const openapi::Streaming* declaration(const openapi::Operation& operation) {
  const auto& picked = operation.streaming.pick();
  return picked ? &*picked : nullptr;
}

// The condition's text after its first "." is not empty.
bool condition_set(const openapi::StreamingConfig& config) {
  if (!config.stream_condition) return false;
  const std::string& condition = *config.stream_condition;
  // "$request.stream" leaves "stream" and counts as set, while "$request." leaves nothing and
  // counts as unset.
  const std::size_t dot = condition.find('.');
  return !(dot == std::string::npos ? condition : condition.substr(dot + 1)).empty();
}

bool declared_streaming(const openapi::Streaming* streaming) {
  if (streaming == nullptr) return false;
  if (const bool* flag = std::get_if<bool>(streaming)) return *flag;
  const auto& config = std::get<openapi::StreamingConfig>(*streaming);
  // The object form streams unconditionally only with a format and without a condition. A config
  // with a condition gives false here, and endpoint_streams then goes on to judge the media types.
  return !condition_set(config) && config.format.has_value();
}

const std::vector<Schema>* composition_of(const Schema& schema) {
  // `oneOf` wins where a schema has both. The pointer reaches into the schema, and an empty list
  // still counts as a composition.
  if (schema.one_of) return &*schema.one_of;
  if (schema.any_of) return &*schema.any_of;
  return nullptr;
}

const Schema* component_reference(const openapi::OpenApi& document, const Schema* schema) {
  // Accepts null so that the result of success_response_schema can be passed straight in. An
  // inline schema gives null as well, so a null result does not mean that there is no schema.
  if (schema == nullptr || !schema->reference) return nullptr;
  return openapi::component_by_last_segment(&document.components.schemas, *schema->reference);
}

std::optional<TypeRef> lower_union_response(EndpointScope& scope, std::string_view stem, const Schema& schema,
                                            const openapi::Operation& working) {
  // The caller has to have checked composition_of first, since its result is dereferenced here
  // unchecked.
  const std::vector<Schema>& members = *composition_of(schema);
  // A union of one reference adds nothing to its target, so `oneOf: [Pet]` is typed as Pet and no
  // response alias is created. Properties, a discriminator or an admitted null beside the member
  // turn this shortcut off.
  if (members.size() == 1 && !schema.reference && schema.properties.values.empty() && !schema.discriminator &&
      !openapi::schema_is_nullable(schema) && members.front().reference) {
    return TypeRef::named(openapi::schema_ref_type_name(*members.front().reference));
  }
  if (schema.reference) return response_type(working);
  const std::string name = std::string(stem) + "Response";
  const std::optional<std::string> docstring = docstring_text(schema.description);
  // The scoped union is tried under the same name first; the plain alias below is added only where
  // that gives no type.
  if (auto type = lower_scoped_union(scope.context, name, schema, docstring)) return type;
  // Null is kept out of the alias and put back around its name. For the members A, B and null,
  // with the stem ListPets, ListPetsResponse is the union of A and B, and the response is an
  // optional ListPetsResponse.
  const bool null_member = has_null_variant(members);
  std::vector<TypeRef> types = lower_variants_without_null(scope.context, name, members, true);
  scope.context.definitions.emplace_back(
      Alias{name, naming::snake_name(name), docstring, TypeRef::union_of(std::move(types))});
  TypeRef named = TypeRef::named(name);
  return null_member ? make_optional(std::move(named)) : named;
}

std::optional<TypeRef> lower_plain_response(EndpointScope& scope, std::string_view stem, const Schema& schema,
                                            const openapi::Operation& working) {
  // An `allOf` of one reference, with neither properties nor additionalProperties beside it, takes
  // the referenced type instead of a new model with the same content. This has to come before the
  // object test, which could otherwise claim the schema.
  if (schema.properties.values.empty() && !schema.additional_properties && schema.all_of &&
      schema.all_of->size() == 1 && schema.all_of->front().reference) {
    return named_or_optional(schema, *schema.all_of->front().reference);
  }
  if (openapi::schema_is_object_model(schema)) {
    const std::string name = std::string(stem) + "Response";
    std::optional<std::string> docstring;
    if (schema.description) {
      // An empty description is kept as an empty docstring instead of going through
      // docstring_text; a missing one leaves no docstring at all.
      docstring = schema.description->empty() ? std::string() : docstring_text(schema.description);
    }
    lower_inline_object(scope.context, name, schema, docstring);
    return TypeRef::named(name);
  }
  if (is_map_schema(schema)) {
    // Index 1 of the variant is the schema form of additionalProperties. It is held through a
    // pointer, so both the alternative and the pointer are tested before use.
    const auto* values = schema.additional_properties ? std::get_if<1>(&*schema.additional_properties) : nullptr;
    const Schema* value_schema = values != nullptr && *values ? &**values : nullptr;
    const std::vector<Schema>* members = value_schema != nullptr ? composition_of(*value_schema) : nullptr;
    // Only a map whose values are a union needs a type name of its own; the other maps are typed
    // by response_type.
    if (members == nullptr) return response_type(working);
    const std::string name = std::string(stem) + "ResponseValue";
    std::vector<TypeRef> types = lower_variant_list(scope.context, name, *members);
    // The union of the values gets its own alias. With the stem ListPets, values of A or B give a
    // dict from str to ListPetsResponseValue.
    scope.context.definitions.emplace_back(Alias{name, naming::snake_name(name),
                                                 docstring_text(value_schema->description),
                                                 TypeRef::union_of(std::move(types))});
    return TypeRef::dict(TypeRef::primitive(PrimitiveKind::Str), TypeRef::named(name));
  }
  // The three array rules form a chain: each later one returns an earlier result untouched, so the
  // first that fits wins. The order is inline enum items, union items, object items, and each rule
  // that creates a definition does so only when it is reached.
  std::optional<TypeRef> items =
      lower_array_of_inline_enum(scope.context, std::string(stem) + "Response", schema);
  items = union_response_items(std::move(items), scope.context, stem, schema);
  items = object_response_items(std::move(items), scope.context, stem, schema);
  if (!items) return response_type(working);
  // This is the null of the array itself. Null items are handled inside the item rules, so the two
  // do not mix.
  return openapi::schema_is_nullable(schema) ? make_optional(std::move(*items)) : std::move(*items);
}

// The success response lists text/event-stream and a file media type (audio, an octet stream) beside it.
bool offers_file_beside_events(const openapi::Operation& operation) {
  const openapi::Response* success = success_response(operation);
  if (success == nullptr || !success->content.contains("text/event-stream")) return false;
  for (const auto& [key, entry] : success->content) {
    if (is_file_media_type(key)) return true;
  }
  return false;
}

// What the success response lists beside application/json, of the same schema (or where neither constrains
// anything), that its method may stream: an event stream, or JSON lines. Nothing when the operation declares its
// streaming, or lists a text or file media type as well.
enum class StreamBesideJson { None, Events, Lines };

bool same_item_schema(const openapi::MediaTypeDecl& json, const openapi::MediaTypeDecl& stream) {
  const bool json_free = !json.schema || openapi::constrains_nothing(*json.schema);
  const bool stream_free = !stream.schema || openapi::constrains_nothing(*stream.schema);
  // A missing schema and one that constrains nothing count as equal, but either of them against a
  // constraining schema does not. Otherwise the stream would be given items of a type that only
  // the JSON answer declares.
  if (json_free || stream_free) return json_free && stream_free;
  return *json.schema == *stream.schema;
}

StreamBesideJson stream_beside_json(const openapi::Operation& operation) {
  if (declaration(operation) != nullptr) return StreamBesideJson::None;
  const openapi::Response* success = success_response(operation);
  if (success == nullptr) return StreamBesideJson::None;
  const Content& content = success->content;
  const openapi::MediaTypeDecl* json = content.get("application/json");
  if (json == nullptr) return StreamBesideJson::None;
  const openapi::MediaTypeDecl* stream = content.get("text/event-stream");
  StreamBesideJson kind = StreamBesideJson::Events;
  // The loop runs even when an event stream was found, because a text or file media type anywhere
  // in the list rules the pairing out. JSON lines are considered only without an event stream, and
  // the first such entry is kept.
  for (const auto& [key, entry] : content) {
    if (is_text_media_type(key) || is_file_media_type(key)) return StreamBesideJson::None;
    if (stream == nullptr && is_json_lines_media_type(key)) {
      stream = &entry;
      kind = StreamBesideJson::Lines;
    }
  }
  if (stream == nullptr || !same_item_schema(*json, *stream)) return StreamBesideJson::None;
  return kind;
}

// A media type whose answers are a file's bytes: a file or binary media type, or "*/*" of binary strings.
bool answers_with_bytes(const openapi::OpenApi& document, std::string_view key, const openapi::MediaTypeDecl& media) {
  if (is_file_media_type(key) || openapi::is_binary_media_type(key)) return true;
  if (key != "*/*" || !media.schema) return false;
  const Schema* target = component_reference(document, media.schema.get());
  return openapi::is_binary_format_string(target != nullptr ? *target : *media.schema);
}

// The success response lists JSON beside a file's bytes, and neither a stream nor text: its method reads a JSON
// answer whole and yields any other answer's bytes. Nothing when the operation declares its streaming, when its
// method reads every answer's bytes already, or for HEAD, whose answers have no body.
bool bytes_beside_json(const openapi::OpenApi& document, const openapi::Operation& operation,
                       std::string_view method) {
  if (method == "HEAD" || declaration(operation) != nullptr) return false;
  const openapi::Response* success = success_response(operation);
  if (success == nullptr) return false;
  bool json = false;
  bool bytes = false;
  for (const auto& [key, entry] : success->content) {
    if (is_text_media_type(key) || is_json_lines_media_type(key) || key == "text/event-stream") return false;
    if (answers_with_bytes(document, key, entry)) {
      bytes = true;
    } else if (key == "*/*" || openapi::is_json_media_type(key)) {
      json = true;
    }
  }
  return json && bytes;
}

bool has_text_media(const Content& content) {
  for (const auto& [key, entry] : content) {
    if (is_text_media_type(key)) return true;
  }
  return false;
}

}  // namespace

bool endpoint_streams(const openapi::OpenApi& document, const openapi::Operation& operation) {
  const openapi::Response* success = success_response(operation);
  if (success == nullptr) return false;
  // A declaration that streams unconditionally wins over the media types, even beside
  // application/json. One that does not is no veto: an event stream without application/json can
  // still make the endpoint stream.
  if (declared_streaming(declaration(operation))) return true;
  if (success->content.contains("application/json")) return false;
  const openapi::MediaTypeDecl* events = success->content.get("text/event-stream");
  if (events == nullptr) return false;
  // An event stream without a schema still streams; only a schema that is_binary_string_ref
  // accepts keeps the method from being a stream.
  return !events->schema || !is_binary_string_ref(document, *events->schema);
}

bool streams_json_lines_by_media_type(const openapi::Operation& operation) {
  if (declaration(operation) != nullptr) return false;
  const openapi::Response* success = success_response(operation);
  if (success == nullptr) return false;
  const Content& content = success->content;
  if (content.contains("application/json") || content.contains("*/*") || content.contains("text/event-stream")) {
    return false;
  }
  std::optional<std::string_view> first_json;
  // Only the first JSON media type in listing order decides: JSON lines listed before another JSON
  // type give true, listed after it false. A text or file type anywhere in the list gives false,
  // so the loop cannot stop at the first JSON entry.
  for (const auto& [key, entry] : content) {
    if (is_text_media_type(key) || is_file_media_type(key)) return false;
    if (!first_json && openapi::is_json_media_type(key)) first_json = key;
  }
  return first_json && is_json_lines_media_type(*first_json);
}

std::optional<TypeRef> union_response_items(std::optional<TypeRef> previous, OperationLoweringContext& context,
                                            std::string_view stem, const Schema& schema) {
  // An earlier rule's result passes through before anything is lowered, so no definition is added
  // for a response that already has its type.
  if (previous) return previous;
  const std::string name = std::string(stem) + "ResponseItem";
  if (openapi::first_non_null_type(schema) != "array" || !schema.items) return std::nullopt;
  const Schema& items = *schema.items;
  const std::vector<Schema>* members = composition_of(items);
  if (members == nullptr) return std::nullopt;
  // One real variant needs no alias: items of A or null become a list of optional A.
  if (const Schema* variant = sole_non_null_variant(items)) {
    TypeRef type = variant->reference ? TypeRef::named(openapi::schema_ref_type_name(*variant->reference))
                                      : lower_schema_type(*variant);
    return TypeRef::list(make_optional(std::move(type)));
  }
  const std::optional<std::string> docstring = docstring_text(items.description);
  if (lower_scoped_union(context, name, items, docstring)) return TypeRef::list(TypeRef::named(name));
  // The null belongs to the item, not to the list. Items of A, B or null give an alias of A and B,
  // and the response becomes a list of optionals of that alias.
  const bool null_member = has_null_variant(*members);
  std::vector<TypeRef> types = lower_non_null_variants(context, name, *members);
  context.definitions.emplace_back(
      Alias{name, naming::snake_name(name), docstring, TypeRef::union_of(std::move(types))});
  TypeRef item = TypeRef::named(name);
  return TypeRef::list(null_member ? make_optional(std::move(item)) : std::move(item));
}

std::optional<TypeRef> object_response_items(std::optional<TypeRef> previous, OperationLoweringContext& context,
                                             std::string_view stem, const Schema& schema) {
  if (previous) return previous;
  // Referenced items are left out because they already have a named component type; only an inline
  // object needs a model named after the endpoint.
  if (openapi::first_non_null_type(schema) != "array" || !schema.items || schema.items->reference ||
      !openapi::schema_is_object_model(*schema.items)) {
    return std::nullopt;
  }
  const std::string name = std::string(stem) + "ResponseItem";
  lower_inline_object_documented(context, name, *schema.items);
  return TypeRef::list(TypeRef::named(name));
}

void lower_response(EndpointScope& scope, std::string_view stem, Endpoint& endpoint) {
  const openapi::Operation& operation = scope.operation;
  // The flags are set before any type is lowered, since they decide which copy of the operation is
  // read and which field receives the type. set_response_fields reads them too, so it has to run
  // after this function.
  endpoint.response_kind.json_lines_media =
      departs(scope.context.departures, base::Departure::kJsonLinesMediaTypeStream) &&
      streams_json_lines_by_media_type(operation);
  endpoint.response_kind.json_beside_stream =
      departs(scope.context.departures, base::Departure::kJsonBesideStreamByContentType) &&
      stream_beside_json(operation) != StreamBesideJson::None;
  // This reads `endpoint.request_method`, which has to be set before the call: a HEAD method is
  // told apart only by it.
  endpoint.response_kind.bytes_beside_json =
      departs(scope.context.departures, base::Departure::kJsonBesideStreamByContentType) &&
      bytes_beside_json(scope.document, operation, endpoint.request_method);
  // JSON beside bytes is folded into the JSON-beside-stream flag, so it also turns `streaming` on
  // below. `bytes_beside_json` stays set and is what tells the two cases apart afterwards.
  endpoint.response_kind.json_beside_stream =
      endpoint.response_kind.json_beside_stream || endpoint.response_kind.bytes_beside_json;
  endpoint.response_kind.streaming = endpoint.response_kind.json_lines_media ||
                                     endpoint.response_kind.json_beside_stream ||
                                     endpoint_streams(scope.document, operation);
  // Only an event stream reads a changed copy; a copy of the others would copy every inline schema. A JSON-lines
  // media type is a JSON one already.
  std::optional<openapi::Operation> events_view;
  if (endpoint.response_kind.streaming && !endpoint.response_kind.json_lines_media &&
      !endpoint.response_kind.bytes_beside_json) {
    events_view = with_event_stream_as_json(operation);
  }
  // `working` and the schema pointer taken from it may point into `events_view`, so the copy has
  // to live until the end of the function.
  const openapi::Operation& working = events_view ? *events_view : operation;
  const Schema* schema = success_response_schema(working);
  std::optional<TypeRef> type;
  if (schema == nullptr) {
    type = response_type(working);
  } else if (const Schema* member = sole_non_null_variant(*schema)) {
    // A union of one type and null is settled before the general union rule, so Pet or null
    // becomes an optional Pet without an alias.
    type = member->reference ? TypeRef::optional(TypeRef::named(openapi::schema_ref_type_name(*member->reference)))
                             : make_optional(lower_schema_type(*member));
  } else if (composition_of(*schema) != nullptr) {
    type = lower_union_response(scope, stem, *schema, working);
  } else if (schema->reference) {
    // A plain reference is left to response_type. It is tested after the compositions, so
    // lower_union_response also has to handle a schema with both.
    type = response_type(working);
  } else {
    type = lower_plain_response(scope, stem, *schema, working);
  }
  // A null that the inline schema admits (its own `nullable`, a null member, null items or values) must parse,
  // whichever rule above chose the type.
  if (type && schema != nullptr) type = admit_null(*schema, std::move(*type), scope.context.definitions);
  if (type) {
    if (const Schema* component = component_reference(scope.document, schema)) {
      // The reference is marked where the component admits null without declaring it (an allOf of a member
      // that admits null).
      if (openapi::schema_declares_null(*component) || is_null_only_schema(*component) || schema->reference_nullable) {
        type = make_optional(std::move(*type));
      }
    }
    // Where the operation may answer with no body, the type has to admit None. Two cases keep
    // their type unchanged: a text-only response without a schema, and a success response whose
    // key is 204.
    if (returns_nothing(working)) {
      const auto* success = success_response_by_key(working);
      const Content* content = success != nullptr ? &success->second.content : nullptr;
      // A schema picked from a JSON media type beside the text one is parsed, so an empty body must be admitted.
      const bool text_only = content != nullptr && schema == nullptr && !content->contains("application/json") &&
                             !content->contains("*/*") && has_text_media(*content);
      const bool is_204 = working.responses.contains("204") && success != nullptr && success->first == "204";
      if (!text_only && !is_204) {
        // An Any that comes from a schema is wrapped with TypeRef::optional directly; every other
        // type, including an Any without a schema, goes through make_optional.
        if (schema != nullptr && type->is_primitive(PrimitiveKind::Any)) {
          type = TypeRef::optional(std::move(*type));
        } else {
          type = make_optional(std::move(*type));
        }
      }
    }
  }
  // The same lowered type lands in one of two fields. For a stream it is the type of one item, and
  // `response_type` is not written here.
  if (endpoint.response_kind.streaming) {
    endpoint.stream_item_type = std::move(type);
  } else {
    endpoint.response_type = std::move(type);
  }
}

void set_response_fields(const EndpointScope& scope, Endpoint& endpoint) {
  const openapi::Operation& operation = scope.operation;
  const openapi::Streaming* streaming = declaration(operation);
  // Relies on the `response_kind` flags that lower_response has set; called before it, this would
  // choose the stream form from unset flags.
  if (!endpoint.response_kind.streaming) {
    endpoint.stream = NotStreaming{};
  } else if (endpoint.response_kind.json_lines_media || endpoint.response_kind.bytes_beside_json ||
             (endpoint.response_kind.json_beside_stream &&
              stream_beside_json(operation) == StreamBesideJson::Lines) ||
             (streaming != nullptr &&
             (std::get_if<bool>(streaming) != nullptr
                  ? std::get<bool>(*streaming)
                  : (!condition_set(std::get<openapi::StreamingConfig>(*streaming)) &&
                     std::get<openapi::StreamingConfig>(*streaming).format == openapi::StreamFormat::Json)))) {
    // JSON streaming covers JSON lines by media type, alone or beside JSON, bytes beside JSON, a
    // declared `true`, and a config without a condition whose format is Json. A declared `false`
    // does not lead here, so an endpoint that streams by its event-stream media type gets the SSE
    // form.
    endpoint.stream = JsonStream{
        .unreadable_line_raises = departs(scope.context.departures, base::Departure::kUnreadableJsonLineRaises)};
  } else {
    SseStream sse;
    if (streaming != nullptr) {
      // Only the object form of the declaration can carry a terminator; a bare flag leaves it
      // unset.
      if (const auto* config = std::get_if<openapi::StreamingConfig>(streaming)) sse.terminator = config->terminator;
    }
    // success_response_schema has to find the schema of the events, so it reads the copy in which
    // the event stream stands as JSON. The component it leads to belongs to the document, not to
    // this copy.
    const openapi::Operation events_view = with_event_stream_as_json(operation);
    const Schema* component = component_reference(scope.document, success_response_schema(events_view));
    // Typed events need a component with a `oneOf` that is discriminated by the property "event".
    // An inline schema or an `anyOf` leaves `sse.events` as it was.
    if (component != nullptr && component->one_of && component->discriminator &&
        component->discriminator->property_name == "event") {
      // Every member has to be an event envelope; a single other member leaves the variants out
      // altogether. The discriminator's mapping names the events where it has entries, else the
      // names come from the members.
      if (all_event_envelopes(*component->one_of, scope.document)) {
        sse.events = !component->discriminator->mapping.empty()
                         ? event_variants_from_mapping(component->discriminator->mapping)
                         : event_variants_from_members(*component->one_of, scope.document);
      }
    }
    endpoint.stream = std::move(sse);
  }

  ResponseKind& kind = endpoint.response_kind;
  // From here on the operation is read as declared, not through the events copy, so these facts
  // describe the document's own media types and schemas.
  const Schema* s0 = success_response_schema(operation);
  const auto* success = success_response_by_key(operation);
  const Schema* component = component_reference(scope.document, s0);
  kind.ref_unconstrained = component != nullptr && constrains_nothing(*component);
  // Any one of these is enough: no content, a success response given by reference, a schema that
  // constrains nothing, directly or through its component, or a reference that did not resolve.
  kind.discarded = returns_nothing(operation) || (success != nullptr && success->second.reference) ||
                   kind.ref_unconstrained || (s0 != nullptr && constrains_nothing(*s0)) ||
                   (s0 != nullptr && s0->unresolved_reference);
  if (success != nullptr) {
    const Content& content = success->second.content;
    kind.text = !content.contains("application/json") && !content.contains("*/*") && has_text_media(content);
    kind.json_beside_text = departs(scope.context.departures, base::Departure::kJsonBesideTextResponse) &&
                            kind.text && s0 != nullptr;
  }
  // A response of JSON beside bytes is no plain file, since its JSON answers are read whole;
  // without this exclusion both flags could be set.
  kind.file = !kind.bytes_beside_json && returns_file(scope.document, operation.responses);
  // Tests the stream form chosen above, so it has to follow the assignment of `endpoint.stream`.
  kind.bytes_beside_events = departs(scope.context.departures, base::Departure::kFileOrEventStreamByContentType) && std::holds_alternative<SseStream>(endpoint.stream) &&
                             offers_file_beside_events(operation);
  for (const auto& [key, response] : operation.responses) {
    // Every key that starts with "2" counts, including a range such as "2XX", while "default" does
    // not. The empty test has to come first because front() needs a character.
    if (key.empty() || key.front() != '2') continue;
    for (const auto& [media, entry] : response.content) {
      if (!entry.schema) continue;
      const Schema* target = component_reference(scope.document, entry.schema.get());
      // One binary string among all media types of all 2xx responses is enough: a 200 of JSON and
      // a 206 of binary strings set the flag. The schema is read through its component where it is
      // a reference.
      if (is_binary_format_string(target != nullptr ? *target : *entry.schema)) kind.binary_success = true;
    }
  }
}

}  // namespace tolvane::ir
