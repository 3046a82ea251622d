// What the response lowering asks about an operation's success response.
#include "ir/api/success_responses.h"

#include <string>

#include "ir/types/schema_type.h"
#include "ir/types/type_ref.h"
#include "naming/ascii.h"
#include "openapi/query/component_pointer.h"
#include "openapi/query/media_types.h"
#include "openapi/query/schema_nullness.h"
#include "openapi/query/schema_type_words.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

// Answers what an operation's success response holds: its schema, the type a method returns, and
// whether the answer can be empty or a file. The media type tests go through
// normalised_media_type, so `Text/Plain; charset=utf-8` counts as `text/plain`. response_type
// first asks success_response_schema and judges by media type only when that finds nothing.
// returns_nothing steps through the empty 2xx statuses with next_empty_success_status, then weighs
// them against that same schema.
std::string normalised_media_type(std::string_view key) {
  return naming::ascii_lower(platform::trim_white_space(key.substr(0, key.find(';'))));
}

const openapi::Schema* schema_of(const openapi::MediaTypeDecl& media) {
  return media.schema ? media.schema.get() : nullptr;
}

// A reference stands for the component named by its last segment. A reference without a "/" (such as "#",
// the whole document) names no component here.
const openapi::Schema& resolved_by_last_segment(const openapi::OpenApi& document, const openapi::Schema& schema) {
  if (!schema.reference || schema.reference->find('/') == std::string::npos) return schema;
  const openapi::Schema* component =
      openapi::component_by_last_segment(&document.components.schemas, *schema.reference);
  // A component that is not found leaves the reference schema itself to be tested.
  return component != nullptr ? *component : schema;
}

bool is_string_of_format(const openapi::Schema& schema, std::string_view format) {
  return first_non_null_type(schema) == "string" && schema.format == format;
}

// A 2xx status read without wrapping: an optional "+", then digits.
bool reads_as_2xx(std::string_view key) {
  if (key.starts_with('+')) key.remove_prefix(1);
  if (key.empty() || !naming::all_digits(key)) return false;
  std::uint64_t value = 0;
  for (const char c : key) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Stopping above 299 keeps long digit runs from overflowing: `2040` goes 2, 20, 204 and fails
    // at 2040. Leading zeros do no harm, so `0204` reads as 204.
    if (value > 299) return false;
  }
  return value >= 200;
}

bool has_body_schema(const openapi::Response& response) {
  for (const auto& [key, media] : response.content) {
    // A media type without a schema does not count as a body.
    if (media.schema) return true;
  }
  return false;
}

}  // namespace

const openapi::Schema* success_response_schema(const openapi::Operation& operation) {
  const openapi::Response* response = success_response(operation);
  if (response == nullptr) return nullptr;
  const Content& content = response->content;
  const openapi::MediaTypeDecl* picked = content.get("application/json");
  if (picked == nullptr) picked = content.get("*/*");
  if (picked == nullptr) {
    for (const auto& [key, media] : content) {
      if (openapi::is_json_media_type(key)) {
        picked = &media;
        break;
      }
    }
  }
  return picked == nullptr ? nullptr : schema_of(*picked);
}

std::optional<TypeRef> response_type(const openapi::Operation& operation) {
  if (const openapi::Schema* schema = success_response_schema(operation)) {
    // Only an inline schema is tested for null here; a reference goes to lower_schema_type as it
    // is.
    if (!schema->reference && schema_is_nullable(*schema)) {
      TypeRef type = lower_schema_type(*schema);
      // Any is wrapped directly, while the other types go through make_optional.
      if (type.is_primitive(PrimitiveKind::Any)) return TypeRef::optional(std::move(type));
      return make_optional(std::move(type));
    }
    return lower_schema_type(*schema);
  }
  const openapi::Response* response = success_response(operation);
  if (response == nullptr) return std::nullopt;
  // Reached only when no schema was found. Text wins over JSON here: `text/plain` beside an
  // `application/json` entry without a schema gives a string.
  for (const auto& [key, media] : response->content) {
    if (is_text_media_type(key)) return TypeRef::primitive(PrimitiveKind::Str);
  }
  const openapi::MediaTypeDecl* picked = response->content.get("application/json");
  if (picked == nullptr) {
    for (const auto& [key, media] : response->content) {
      if (openapi::is_json_media_type(key)) {
        picked = &media;
        break;
      }
    }
  }
  if (picked == nullptr) picked = response->content.get("*/*");
  // An entry without a schema still announces a body, but of unknown shape, hence Any. A response
  // with only `image/png` picks nothing and gets no type.
  if (picked != nullptr && !picked->schema) return TypeRef::primitive(PrimitiveKind::Any);
  return std::nullopt;
}

std::optional<std::string_view> next_empty_success_status(const Responses& responses, std::size_t& position) {
  while (position < responses.size()) {
    // The position moves on before the entry is tested, so the next call resumes after the key
    // just returned. Callers start at 0 and pass the same variable each time.
    const auto& [key, response] = responses.entry(position++);
    // A 204 is empty even if it declares a schema; other 2xx statuses are empty only without one.
    if (reads_as_2xx(key) && (key == "204" || !has_body_schema(response))) return key;
  }
  return std::nullopt;
}

bool returns_nothing(const openapi::Operation& operation) {
  std::vector<std::string_view> empty_keys;
  std::size_t position = 0;
  while (const std::optional<std::string_view> key = next_empty_success_status(operation.responses, position)) {
    empty_keys.push_back(*key);
  }
  if (empty_keys.empty()) return false;
  if (success_response_schema(operation) == nullptr) return true;
  for (const std::string_view key : empty_keys) {
    // Beside a success schema, an empty 200, 201 or 202 does not make the method return nothing,
    // but another empty status does: an empty 202 gives false, an empty 204 true.
    if (key != "200" && key != "201" && key != "202") return true;
  }
  return false;
}

bool is_text_media_type(std::string_view key) {
  const std::string normalised = normalised_media_type(key);
  // An event stream is excluded because it is read as events, not as one text.
  return normalised.starts_with("text/") && normalised != "text/event-stream";
}

bool is_json_lines_media_type(std::string_view key) {
  const std::string normalised = normalised_media_type(key);
  if (!normalised.starts_with("application/")) return false;
  std::string_view subtype = std::string_view(normalised).substr(std::string_view("application/").size());
  // `application/geo+json-seq` matches by its suffix; `application/x-ndjson` matches once its `x-`
  // is removed.
  if (subtype.ends_with("+json-seq")) return true;
  if (subtype.starts_with("x-")) subtype.remove_prefix(2);
  return subtype == "ndjson" || subtype == "jsonl" || subtype == "jsonlines" || subtype == "json-lines" ||
         subtype == "json-seq";
}

bool is_file_media_type(std::string_view key) {
  const std::string normalised = normalised_media_type(key);
  return normalised == "application/pdf" || normalised == "application/octet-stream" ||
         normalised.starts_with("image/") || normalised.starts_with("audio/") || normalised.starts_with("video/");
}

bool returns_file(const openapi::OpenApi& document, const Responses& responses) {
  for (const auto& [key, response] : responses) {
    // A plain prefix test, so a range key such as `2XX` counts here, though reads_as_2xx refuses
    // it.
    if (!key.starts_with('2')) continue;
    bool file_first = false;
    // Entry order decides: a text type listed before the first file type ends the search, so
    // `text/plain` followed by `application/pdf` leaves file_first false. JSON and event streams
    // do not end it.
    for (const auto& [media_key, media] : response.content) {
      if (is_file_media_type(media_key)) {
        file_first = true;
        break;
      }
      const std::string normalised = normalised_media_type(media_key);
      if (normalised.starts_with("text/") && normalised != "text/event-stream") break;
    }
    const openapi::MediaTypeDecl* text_plain = response.content.get("text/plain");
    const bool text_bytes = text_plain != nullptr && text_plain->schema &&
                            is_string_of_format(resolved_by_last_segment(document, *text_plain->schema), "byte");
    // An `application/json` entry overrules both signs, since the response can then be read as
    // JSON.
    if ((file_first || text_bytes) && !response.content.contains("application/json")) return true;
    // A string schema of format `binary` marks a file under any media type, even with
    // `application/json` present.
    for (const auto& [media_key, media] : response.content) {
      if (media.schema && is_string_of_format(resolved_by_last_segment(document, *media.schema), "binary")) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace tolvane::ir
