// Message forms of the document readers.
#include "openapi/read/read_error.h"

namespace tolvane::openapi {

// Builds the texts of reader errors. The functions in `messages` are pure: each returns a new
// string from its arguments and knows no position. A caller stores that string in a ReadError, and
// text() appends line and column only when the line is not zero.
std::string ReadError::text() const {
  if (!has_position()) return message;
  return message + " at line " + std::to_string(line) + " column " + std::to_string(column);
}

namespace messages {

std::string invalid_type(std::string_view shown, std::string_view expected) {
  std::string out = "invalid type: ";
  out.append(shown).append(", expected ").append(expected);
  return out;
}

std::string invalid_value(std::string_view shown, std::string_view expected) {
  std::string out = "invalid value: ";
  out.append(shown).append(", expected ").append(expected);
  return out;
}

std::string invalid_length(std::size_t count, std::string_view expected) {
  // With count 1 and "struct R with 2 elements" this gives "invalid length 1, expected struct R
  // with 2 elements"; the caller supplies the whole noun phrase.
  std::string out = "invalid length " + std::to_string(count) + ", expected ";
  out.append(expected);
  return out;
}

std::string elements_in_sequence(std::size_t fields) {
  if (fields == 1) return "1 element in sequence";
  return std::to_string(fields) + " elements in sequence";
}

std::string duplicate_field(std::string_view key) {
  std::string out = "duplicate field `";
  out.append(key).append("`");
  return out;
}

std::string missing_field(std::string_view key) {
  std::string out = "missing field `";
  out.append(key).append("`");
  return out;
}

std::string unknown_variant(std::string_view word, std::string_view expected) {
  std::string out = "unknown variant `";
  out.append(word).append("`, expected ").append(expected);
  return out;
}

std::string untagged_mismatch(std::string_view form) {
  std::string out = "data did not match any variant of untagged enum ";
  out.append(form);
  return out;
}

std::string expected(std::string_view what) {
  std::string out = "expected ";
  out.append(what);
  return out;
}

std::string variant_list(const std::string_view* names, std::size_t count) {
  std::string out;
  // Returns before `names` is touched, so an empty list may come with a null pointer.
  if (count == 0) return "no variants";
  // One or two names read as a phrase, `a` or `a` or `b`; from three on the "one of" list is used.
  if (count <= 2) {
    out.append("`").append(names[0]).append("`");
    if (count == 2) out.append(" or `").append(names[1]).append("`");
    return out;
  }
  out = "one of ";
  for (std::size_t i = 0; i < count; ++i) {
    // The separator goes before each name but the first, so none trails.
    if (i) out += ", ";
    out.append("`").append(names[i]).append("`");
  }
  return out;
}

}  // namespace messages
}  // namespace tolvane::openapi
