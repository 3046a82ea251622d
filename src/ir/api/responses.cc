// How the lowering reads an operation's response keys.
#include "ir/api/responses.h"

#include <algorithm>
#include <string>
#include <variant>

#include "ir/types/type_ref.h"
#include "naming/ascii.h"
#include "naming/status_codes.h"
#include "openapi/query/media_types.h"
#include "openapi/query/schema_shapes.h"

namespace tolvane::ir {

namespace {

// The kinds of key split on spelling alone: "404" and "0" are exact, while "0404" and "+404" are
// not, since a leading zero or any non-digit fails. error_responses uses this to rank two keys
// that parse to one status.
bool is_exact_key(std::string_view key) {
  if (key == "0") return true;
  return !key.empty() && key.front() != '0' && naming::all_digits(key);
}

// The whole key as an unsigned 16-bit decimal: an optional "+", then only digits.
std::optional<std::uint16_t> plain_number(std::string_view key) {
  // One sign is dropped, so "+200" reads as 200, while "++200" still holds a "+" and fails the
  // digit test. A lone "+" becomes empty and is refused by the next line.
  if (key.starts_with('+')) key.remove_prefix(1);
  if (key.empty() || !naming::all_digits(key)) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : key) {
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
    // Tested inside the loop, not after it: the value is at most 65535 before each multiplication,
    // so the largest intermediate is 655359 and a key of any length cannot wrap the 32-bit value
    // into range.
    if (value > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// "200", "+200" and "0200" all pass, because the number is compared and not the text. "2XX" and
// "200 OK" fail, since plain_number wants digits through to the end.
bool is_plain_2xx(std::string_view key) {
  const std::optional<std::uint16_t> number = plain_number(key);
  return number && *number >= 200 && *number <= 299;
}

}  // namespace

std::vector<std::pair<std::uint16_t, const openapi::Response*>> error_responses(const Responses& responses) {
  struct Kept {
    std::uint16_t status;
    bool exact;
    std::size_t position;
  };
  std::vector<Kept> kept;
  for (std::size_t position = 0; position < responses.size(); ++position) {
    const std::string& key = responses.entry(position).first;
    // The empty test has to come first, because front() of an empty string is undefined.
    if (key.empty() || key.front() == '2') continue;
    const std::optional<std::uint16_t> status = naming::parse_status_code(key);
    if (!status) continue;
    const bool exact = is_exact_key(key);
    auto same = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.status == *status; });
    // Example: for "0404" then "404" the first stays, as an exact key does not displace a
    // non-exact one. For "404" then "0404", or "0404" then "+404", the later takes over the slot.
    if (same == kept.end()) {
      kept.push_back(Kept{*status, exact, position});
    } else if (!(exact && !same->exact)) {
      *same = Kept{*status, exact, position};
    }
  }
  // A replaced slot keeps its old place in the list but carries a later position, so the order
  // must be restored. With "404", "500", "0404" the slots hold positions 2 and 1, and sorting
  // gives 500 before 404.
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.position < b.position; });
  std::vector<std::pair<std::uint16_t, const openapi::Response*>> result;
  // The pointers lead into the caller's responses, which must outlive the result and stay
  // unmodified while it is used.
  for (const Kept& k : kept) result.emplace_back(k.status, &responses.entry(k.position).second);
  return result;
}

std::vector<ErrorClass> error_classes(const Responses& responses) {
  std::vector<ErrorClass> classes;
  for (const auto& [status, response] : error_responses(responses)) {
    if (const std::optional<std::string_view> name = naming::status_error_class_name(status)) {
      classes.push_back(ErrorClass{std::string(*name), TypeRef::primitive(PrimitiveKind::Any), status});
    }
  }
  // error_responses gives document order, so 500 before 404 in the document becomes 404, 500 here.
  // It also gives one entry per status, so no two classes tie.
  std::stable_sort(classes.begin(), classes.end(),
                   [](const ErrorClass& a, const ErrorClass& b) { return a.status_code < b.status_code; });
  return classes;
}

const openapi::Schema* error_body_schema(const openapi::Response& response) {
  for (const auto& [key, entry] : response.content) {
    // A schema that constrains something says enough to type an error body.
    if (entry.schema && !constrains_nothing(*entry.schema)) return entry.schema.get();
  }
  // Reached when no schema constrains anything. Returning such a schema still lets the caller tell
  // it from a response with no schema at all, which gives null.
  for (const auto& [key, entry] : response.content) {
    if (entry.schema) return entry.schema.get();
  }
  return nullptr;
}

bool has_usable_content(const Content& content) {
  if (content.empty()) return true;
  for (const auto& [key, media] : content) {
    const std::size_t slash = key.find('/');
    if (slash == std::string::npos) {
      if (openapi::is_json_media_type(key)) return true;
    } else if (slash != 0 && slash + 1 != key.size()) {
      return true;
    }
  }
  return false;
}

const std::pair<std::string, openapi::Response>* success_response_with_content(
    const openapi::Operation& operation) {
  const Responses& responses = operation.responses;
  // "200" wins wherever it stands in the document. If it has no content and "201" offers JSON, the
  // scan below picks "201".
  if (auto found = responses.find("200");
      found != responses.end() && !found->second.content.empty() && has_usable_content(found->second.content)) {
    return &*found;
  }
  for (const auto& entry : responses) {
    if (is_plain_2xx(entry.first) && !entry.second.content.empty() && has_usable_content(entry.second.content)) {
      return &entry;
    }
  }
  return nullptr;
}

const std::pair<std::string, openapi::Response>* success_response_by_key(const openapi::Operation& operation) {
  if (const auto* with_content = success_response_with_content(operation)) return with_content;
  const Responses& responses = operation.responses;
  if (auto found = responses.find("200"); found != responses.end() && has_usable_content(found->second.content)) {
    return &*found;
  }
  for (const auto& entry : responses) {
    if (is_plain_2xx(entry.first) && has_usable_content(entry.second.content)) return &entry;
  }
  // Unlike the 2xx keys above, "default" is taken whatever its content, so a caller can receive a
  // response without a usable media type.
  if (auto found = responses.find("default"); found != responses.end()) return &*found;
  return nullptr;
}

const openapi::Response* success_response(const openapi::Operation& operation) {
  const auto* entry = success_response_by_key(operation);
  return entry == nullptr ? nullptr : &entry->second;
}

openapi::Operation with_event_stream_as_json(const openapi::Operation& operation) {
  openapi::Operation copy = operation;
  // Chosen from the copy, not from the argument, so that the key and the edits below belong to the
  // object that is returned. The lookup returns a const entry, hence the second access by key for
  // a mutable one.
  const auto* chosen = success_response_by_key(copy);
  if (chosen == nullptr) return copy;
  openapi::Response& response = *copy.responses.get(chosen->first);
  openapi::MediaTypeDecl picked;
  if (response.content.size() == 1) {
    picked = response.content.entry(0).second;
  } else if (!response.content.empty()) {
    const openapi::MediaTypeDecl* event_stream = response.content.get("text/event-stream");
    // Copied out before the content is cleared, since clearing destroys the entry it comes from.
    // Without an event stream among several entries, the first in content order is used.
    picked = event_stream != nullptr ? *event_stream : response.content.entry(0).second;
  }
  response.content.clear();
  response.content.insert_or_assign(std::string("application/json"), std::move(picked));
  return copy;
}

}  // namespace tolvane::ir
