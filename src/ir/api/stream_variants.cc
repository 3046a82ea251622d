// An operation split by its stream condition.
#include "ir/api/stream_variants.h"

#include "ir/api/endpoint.h"
#include "ir/api/method_names.h"
#include "ir/api/responses.h"
#include "naming/identifiers.h"
#include "naming/words.h"
#include "openapi/query/operation_groups.h"

namespace tolvane::ir {

namespace {

// Splits an operation that has a stream condition into a streaming copy and a plain copy, and
// later puts each copy's names on the endpoint lowered from it. stream_condition_property decides
// whether there is a split at all. split_stream_variants then gives each copy its own streaming
// config and has keep_media narrow its success response to one media type. place_stream_variant
// comes after lowering, because it writes to the finished endpoint and may give its body a
// separate request type.
const openapi::StreamingConfig* streaming_config(const openapi::Operation& operation) {
  const auto& picked = operation.streaming.pick();
  return picked ? std::get_if<openapi::StreamingConfig>(&*picked) : nullptr;
}

// Keeps only the entries keyed `media`; a single one left takes `schema` when given.
void keep_media(openapi::Operation& copy, std::string_view media, const std::optional<openapi::Schema>& schema) {
  const auto* success = success_response_by_key(copy);
  if (success == nullptr) return;
  // Fetched again by its key to get a response that can be written to.
  openapi::Response* response = copy.responses.get(success->first);
  Content kept;
  for (const auto& [key, entry] : response->content) {
    // Keys are compared as whole text, so `application/json; charset=utf-8` is dropped when
    // `media` is `application/json`. With no match the content ends up empty and `schema` goes
    // unused.
    if (key == media) kept.insert_or_assign(key, entry);
  }
  if (kept.size() == 1 && schema) kept.get(std::string(media))->schema = openapi::Box<openapi::Schema>(*schema);
  response->content = std::move(kept);
}

}  // namespace

std::optional<std::string> stream_condition_property(const openapi::Operation& operation) {
  const openapi::StreamingConfig* config = streaming_config(operation);
  if (config == nullptr || !config->stream_condition) return std::nullopt;
  const std::string& condition = *config->stream_condition;
  const std::size_t dot = condition.find('.');
  // `request.stream` gives `stream`, `a.b.c` gives `b.c`, and a condition without a dot is taken
  // whole. `request.` leaves nothing, so the operation is not split.
  std::string property = dot == std::string::npos ? condition : condition.substr(dot + 1);
  if (property.empty()) return std::nullopt;
  return property;
}

std::vector<StreamVariant> split_stream_variants(const openapi::Operation& operation, std::string_view method,
                                                 std::string_view path_key, openapi::OwnNamingExtensions own) {
  const std::optional<std::string> property = stream_condition_property(operation);
  if (!property) return {};
  // The pointer cannot be null here, since a property is found only when there is a config.
  const openapi::StreamingConfig& config = *streaming_config(operation);
  std::string plain;
  std::string streaming;
  const std::string_view operation_id = openapi::trimmed_operation_id(operation);
  if (openapi::declared_method_name(operation, own)) {
    plain = operation_method_name(operation, method, path_key, own);
    streaming = plain + "_stream";
  } else if (!operation_id.empty()) {
    // The streaming name comes from the whole operation id, while the plain one comes from
    // operation_method_name, so the two need not share a stem.
    streaming = naming::ascii_identifier(naming::snake_case(operation_id)) + "_stream";
    plain = operation_method_name(operation, method, path_key, own);
  } else {
    plain = "stream";
    streaming = "stream_stream";
  }
  const openapi::Response* success = success_response(operation);
  const bool event_stream = success != nullptr && success->content.contains("text/event-stream");

  std::vector<StreamVariant> halves;
  for (const bool is_stream : {true, false}) {
    StreamVariant half;
    half.operation = operation;
    if (is_stream) {
      openapi::StreamingConfig stream_config;
      // stream_condition is not copied into the half's config. `config` still refers to the
      // original operation, so overwriting the half's extensions does not disturb it.
      stream_config.format = config.format.value_or(openapi::StreamFormat::Json);
      stream_config.terminator = config.terminator;
      half.operation.streaming.tolvane = openapi::Streaming(std::move(stream_config));
    } else {
      half.operation.streaming.tolvane = std::nullopt;
    }
    // Cleared in both halves, so that the original setting does not linger beside the one written
    // above.
    half.operation.streaming.vorn = std::nullopt;
    // Without an event stream entry in the success response, the streaming half keeps the JSON
    // entry as well.
    const std::string_view media = is_stream && event_stream ? "text/event-stream" : "application/json";
    const auto& replacement = is_stream ? config.response_stream : config.response;
    keep_media(half.operation, media,
               replacement ? std::optional<openapi::Schema>(*replacement) : std::optional<openapi::Schema>());
    half.method_name = is_stream ? streaming : plain;
    half.stream_method_name = streaming;
    half.condition_property = *property;
    half.is_stream_variant = is_stream;
    halves.push_back(std::move(half));
  }
  return halves;
}

void place_stream_variant(const StreamVariant& variant, const std::vector<TypeDefinition>& root_definitions,
                          Endpoint& endpoint, std::vector<NamespacedType>& namespaced) {
  endpoint.method_name = variant.method_name;
  endpoint.stream_condition_property = variant.condition_property;
  endpoint.is_stream_variant = variant.is_stream_variant;
  endpoint.stream_method_name = variant.stream_method_name;
  // The names above are set for every endpoint; the returns from here on only skip the separate
  // request type.
  if (!endpoint.body) return;
  auto* single = std::get_if<SingleBody>(&*endpoint.body);
  const auto* named = single != nullptr ? single->type_ref.get_if<NamedType>() : nullptr;
  if (named == nullptr) return;
  for (const TypeDefinition& definition : root_definitions) {
    const auto* alias = std::get_if<Alias>(&definition);
    if (alias == nullptr || alias->type_name != named->name || !alias->target.is<UnionType>()) continue;
    // A method `chat_stream` gets `ChatStreamRequest`. The root alias stays as it is, and its
    // target is copied.
    const std::string name = naming::pascal_words(endpoint.method_name) + "Request";
    namespaced.push_back(
        NamespacedType{Alias{name, naming::snake_name(name), std::nullopt, alias->target}, endpoint.group_path});
    // This replaces the value that `named` points into, so the loop must not run on after it.
    single->type_ref = TypeRef::named(name);
    return;
  }
}

}  // namespace tolvane::ir
