// Small tests and texts shared by the refusal checks.
#include "document_refusals/shared/refusal_helpers.h"

#include <array>
#include <cstdio>

#include "naming/ascii.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::document_refusals {

namespace {

// Judges names and writes texts for the refusal checks, with no state kept between calls. The two
// syntax tests answer true for a bad name and count the empty text as bad, while the lookup in
// this table matches whole names with their case. The tests read single bytes, but escaped_form
// decodes to code points first, because its rules concern whole characters.
constexpr std::array<std::string_view, 12> kReservedClientParameters = {
    "",        "self",        "headers",     "timeout",          "logging",
    "base_url", "environment", "max_retries", "httpx_client",     "follow_redirects",
    "stream_reconnection_enabled", "max_stream_reconnection_attempts",
};

}  // namespace

// Only a missing name becomes "0"; a name that is present but empty gives "security/".
std::string security_evidence_path(const std::optional<std::string>& scheme) {
  return "security/" + scheme.value_or("0");
}

bool is_not_token_header_name(std::string_view name) {
  if (name.empty()) return true;
  constexpr std::string_view kTokenMarks = "!#$%&'*+-.^_`|~";
  for (const char c : name) {
    if (!naming::is_letter_or_digit(c) && kTokenMarks.find(c) == std::string_view::npos) return true;
  }
  return false;
}

// The digit test covers the first character alone: "1a" is refused, "a1" and "_" are not.
bool is_not_plain_identifier(std::string_view name) {
  if (name.empty() || naming::is_digit(name.front())) return true;
  for (const char c : name) {
    if (!naming::is_letter_or_digit(c) && c != '_') return true;
  }
  return false;
}

bool is_reserved_client_parameter(std::string_view name) {
  for (const std::string_view reserved : kReservedClientParameters) {
    if (name == reserved) return true;
  }
  return false;
}

std::string escaped_form(std::string_view text) {
  std::string out;
  const std::u32string code_points = platform::decode_utf8(text);
  for (std::size_t i = 0; i < code_points.size(); ++i) {
    const char32_t c = code_points[i];
    switch (c) {
      case U'\0': out += "\\0"; continue;
      case U'\t': out += "\\t"; continue;
      case U'\r': out += "\\r"; continue;
      case U'\n': out += "\\n"; continue;
      case U'\\': out += "\\\\"; continue;
      case U'\'': out += "\\'"; continue;
      case U'"': out += "\\\""; continue;
      default: break;
    }
    if (!platform::is_printable(c) || (i == 0 && platform::is_grapheme_extend(c))) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(c));
      out += hex;
    } else {
      out += platform::encode_utf8(std::u32string_view(&code_points[i], 1));
    }
  }
  return out;
}

}  // namespace tolvane::document_refusals
