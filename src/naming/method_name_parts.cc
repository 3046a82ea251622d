// Method-name parts of operation ids.
#include "naming/method_name_parts.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "naming/name_words.h"
#include "naming/words.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::naming {
namespace {

// Three ways to get the method part of an operation id, each ending in ascii_identifier, so that a
// result holds only ASCII letters, digits and "_" and never starts with a digit. Two of them go by
// the underscores in the raw name; the third compares word lists, so differences in case or
// separators need not prevent a match.
std::string unicode_lower(std::string_view text) {
  return platform::encode_utf8(platform::to_lower_full(platform::decode_utf8(text)));
}

}  // namespace

std::string after_first_underscore_identifier(std::string_view name) {
  const std::size_t underscore = name.find('_');
  const std::string_view tail = underscore == std::string_view::npos ? name : name.substr(underscore + 1);
  return ascii_identifier(snake_case(tail));
}

std::string sole_underscore_tail_identifier(std::string_view name) {
  const auto underscores = std::count(name.begin(), name.end(), '_');
  if (underscores == 0) return ascii_identifier(unicode_lower(name));
  // Only lower-cased, not split at capitals: "users_listAll" gives listall.
  if (underscores == 1) return ascii_identifier(unicode_lower(name.substr(name.find('_') + 1)));
  return ascii_identifier(snake_case(name));
}

std::optional<std::string> strip_common_word_prefix(std::string_view name, std::string_view parent) {
  const std::vector<std::string> parent_words = split_name_words(parent);
  const std::vector<std::string> words = split_name_words(name);
  // The name must have more words than the parent, which also keeps the comparison and the first
  // index below inside `words`.
  if (parent_words.size() < 2 || words.size() <= parent_words.size()) return std::nullopt;
  if (!std::equal(parent_words.begin(), parent_words.end(), words.begin())) return std::nullopt;
  // The remaining words are rebuilt in camel case for snake_case to split again: "list" and "all"
  // become "listAll". No word is empty, so front() is valid.
  std::string joined = words[parent_words.size()];
  for (std::size_t i = parent_words.size() + 1; i < words.size(); ++i) {
    joined += to_upper(words[i].front());
    joined += words[i].substr(1);
  }
  return ascii_identifier(snake_case(joined));
}

}  // namespace tolvane::naming
