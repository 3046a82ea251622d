// Small tests and texts shared by the refusal checks: the evidence of a security requirement, HTTP token and
// identifier tests, the root client's own parameter names, and the escaped form of a name in a message.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::document_refusals {

// "security/{name}", or "security/0" when there is no name.
std::string security_evidence_path(const std::optional<std::string>& scheme);

// True when the name is empty or holds a character outside the HTTP token set (ASCII letters and digits and
// "!#$%&'*+-.^_`|~").
bool is_not_token_header_name(std::string_view name);

// The first item (a record with a `name`) whose name is no HTTP token, or null.
template <class Item>
const Item* first_non_token_header_name(const std::vector<Item>& items) {
  for (const Item& item : items) {
    if (is_not_token_header_name(item.name)) return &item;
  }
  return nullptr;
}

// True for an empty text, a text starting with an ASCII digit, and a text with any character other than
// ASCII letters, digits and "_".
bool is_not_plain_identifier(std::string_view name);

// True for the names the root client's constructor takes itself (the empty text included).
bool is_reserved_client_parameter(std::string_view name);

// The text without quotes around it: NUL, tab, CR and LF as \0 \t \r \n; a backslash before backslashes,
// single and double quotes; \u{hex} for characters that are not printable and for a combining character in
// the first position; everything else unchanged.
std::string escaped_form(std::string_view text);

}  // namespace tolvane::document_refusals
