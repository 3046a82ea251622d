// What a method lacks that its operation declares: the request body, the return type, a cookie or a header.
#include "ir/api/body_loss_warnings.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ir/api/client_headers.h"
#include "ir/api/request_body_helpers.h"
#include "ir/api/responses.h"
#include "ir/api/success_responses.h"
#include "ir/api/written_operations.h"
#include "naming/ascii.h"
#include "openapi/query/media_types.h"

namespace tolvane::ir {

namespace {

// The media type with its type and subtype in lower case and its parameters as written.
std::string lower_case_type(std::string_view key) {
  const std::size_t end = std::min(key.find(';'), key.size());
  return naming::ascii_lower(key.substr(0, end)) + std::string(key.substr(end));
}

// Why a media type written with capitals is not read, and the fix.
std::string capitals(std::string_view key) {
  return "`" + std::string(key) +
         "`, which is matched as written while only its lower-case spelling is read; write it `" +
         lower_case_type(key) + "`";
}

std::string media_types(const Content& content) {
  std::string text;
  for (const auto& [key, entry] : content) text += (text.empty() ? "`" : ", `") + key + "`";
  return text;
}

// The first media type of the body that is not read as written but would be in lower case, with an entry that
// then gives a body (a JSON entry without a schema or an example gives none).
const std::string* body_key_read_in_lower_case(const Content& content) {
  for (const auto& [key, entry] : content) {
    const std::string lower = lower_case_type(key);
    if (lower == key || is_request_body_media_read(key) || !is_request_body_media_read(lower)) continue;
    if (openapi::is_json_media_type(lower) && !entry.schema && !entry.example) continue;
    return &key;
  }
  return nullptr;
}

// Why the method has no body; none when it loses nothing (no content, or a body that is read but is empty).
std::optional<std::string> body_loss(std::string_view method, const Content& content) {
  if (content.empty()) return std::nullopt;
  if (method == "GET" || method == "HEAD") {
    return "the SDK sends no body with " + std::string(method) + " requests";
  }
  if (const std::string* key = body_key_read_in_lower_case(content)) return "its media type is " + capitals(*key);
  for (const auto& [key, entry] : content) {
    if (is_request_body_media_read(key)) return std::nullopt;
  }
  return "the SDK sends none of its media types " + media_types(content) + " (it sends JSON, forms and raw bytes)";
}

Content with_lower_case_types(const Content& content) {
  Content lowered;
  for (const auto& [key, entry] : content) {
    std::string lower = lower_case_type(key);
    if (!lowered.contains(lower)) lowered.insert_or_assign(std::move(lower), entry);
  }
  return lowered;
}

// The media type of the success response to name, when the responses with their media types in lower case give
// a type: the first that is JSON-like only in lower case, else the first with capitals.
const std::string* response_key_read_in_lower_case(const openapi::Operation& operation,
                                                   const openapi::Response& success) {
  const std::string* named = nullptr;
  for (const auto& [key, entry] : success.content) {
    if (lower_case_type(key) == key) continue;
    if (openapi::is_json_media_type(lower_case_type(key)) && !openapi::is_json_media_type(key)) {
      named = &key;
      break;
    }
    if (named == nullptr) named = &key;
  }
  if (named == nullptr) return nullptr;
  openapi::Operation lowered;
  lowered.responses = operation.responses;
  for (auto& [status, response] : lowered.responses) response.content = with_lower_case_types(response.content);
  return response_type(lowered) ? named : nullptr;
}

// Why a method that returns nothing loses the body its success response describes; none when it describes none.
std::optional<std::string> return_loss(const openapi::Operation& operation,
                                       const std::pair<std::string, openapi::Response>& success) {
  const std::string response = "its response " + success.first;
  if (const std::string* key = response_key_read_in_lower_case(operation, success.second)) {
    return response + " has the media type " + capitals(*key);
  }
  const Content& content = success.second.content;
  if (std::ranges::none_of(content, [](const auto& entry) { return static_cast<bool>(entry.second.schema); })) {
    return std::nullopt;
  }
  return response + " describes its body only under media types the SDK does not read, " + media_types(content) +
         " (it reads JSON, text and files)";
}

// Why a parameter has no argument: a cookie, or a `Cookie` or `Origin` header (the SDK's own headers, Content-Type
// and User-Agent, are sent anyway); none for the others.
std::optional<std::string> parameter_loss(const openapi::OpenApi& document, const openapi::Parameter& parameter) {
  if (parameter.location == openapi::ParameterLocation::Cookie) {
    return "the SDK has no arguments for cookies, so `" + parameter.name +
           "` can be sent only through request_options (additional_headers, `Cookie`)";
  }
  if (parameter.location != openapi::ParameterLocation::Header || !is_excluded_common_header(parameter.name) ||
      is_auth_header(document, parameter.name)) {
    return std::nullopt;
  }
  const std::string lower = naming::ascii_lower(parameter.name);
  if (lower != "cookie" && lower != "origin") return std::nullopt;
  return "the SDK has no argument for the header `" + parameter.name +
         "`, so it can be sent only through request_options (additional_headers)";
}

}  // namespace

base::Warnings body_loss_warnings(const openapi::OpenApi& document, const LoweredApi& api) {
  base::Warnings warnings;
  // Each variant of an operation (by media type) is an endpoint of its own, and any of them may send raw bytes.
  std::unordered_map<std::string_view, std::vector<std::string_view>> raw_body_headers;
  for (const Endpoint& endpoint : api.endpoints) {
    if (!endpoint.supported) continue;
    std::vector<std::string_view>& names = raw_body_headers[endpoint.place];
    for (const std::string& name : endpoint.headers_left_out_with_raw_body) {
      if (std::ranges::find(names, name) == names.end()) names.push_back(name);
    }
  }
  for (const auto& [place, operation, endpoint] : written_operations(document, api)) {
    if (!endpoint->body && operation->request_body) {
      if (auto why = body_loss(endpoint->request_method, operation->request_body->content)) {
        warnings.push_back({place, "request body left out: " + *why, base::WarningKind::RequestBodyLeftOut});
      }
    }
    const auto* success = success_response_by_key(*operation);
    const ResponseKind& kind = endpoint->response_kind;
    if (success != nullptr && !kind.streaming && !endpoint->response_type && !kind.file) {
      if (auto why = return_loss(*operation, *success)) {
        warnings.push_back({place, "return type left out: " + *why, base::WarningKind::ReturnTypeLeftOut});
      }
    }
    for (const openapi::Parameter& parameter : operation->parameters) {
      if (auto why = parameter_loss(document, parameter)) {
        warnings.push_back({place, "parameter left out: " + *why, base::WarningKind::ParameterLeftOut});
      }
    }
    if (const auto found = raw_body_headers.find(place); found != raw_body_headers.end()) {
      for (std::string_view name : found->second) {
        warnings.push_back({place,
                            "parameter left out: the SDK has no argument for the header `" + std::string(name) +
                                "` where the request body is raw bytes, so it can be sent only through "
                                "request_options (additional_headers)",
                            base::WarningKind::ParameterLeftOut});
      }
    }
  }
  return warnings;
}

}  // namespace tolvane::ir
