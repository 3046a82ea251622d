// The method name and the name stem of an operation.
#include "ir/api/method_names.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "openapi/query/operation_groups.h"
#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "naming/method_name_parts.h"
#include "naming/name_words.h"
#include "naming/words.h"
#include "platform/trim.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::ir {

namespace {

// Adds no trailing "_" for keywords or reserved names; operation_method_name escapes keywords over
// the final result.
std::string ident(std::string_view text) { return naming::ascii_identifier(naming::snake_case(text)); }

// Runs last on whatever name was chosen. A name that reserved_escaped has already suffixed is no
// longer a keyword, so it gets no second "_".
std::string keyword_escaped(std::string name) {
  if (naming::is_python_keyword(name)) name += '_';
  return name;
}

// "list" and "set" stay bare although they may be reserved. Just the hyphen and camel-case cases
// of method_name_from_stem use this; names with "_" or "." go through without it.
std::string reserved_escaped(std::string name) {
  if (naming::is_reserved_name(name) && name != "list" && name != "set") name += '_';
  return name;
}

// The non-empty pieces of a path, each without the braces at its ends, joined with "_".
std::string joined_path_pieces(std::string_view path) {
  std::string joined;
  std::size_t start = 0;
  // start may equal the size, as after a trailing "/", where substr still gives an empty piece;
  // the next start is past the end and stops the loop.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view piece = path.substr(start, end - start);
    while (!piece.empty() && (piece.front() == '{' || piece.front() == '}')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == '{' || piece.back() == '}')) piece.remove_suffix(1);
    // Tests the segment before its braces were removed, so a bare "{}" still adds its separator:
    // "/a/{}/b" gives "a__b".
    if (!path.substr(start, end - start).empty()) {
      if (!joined.empty()) joined += '_';
      joined += piece;
    }
    start = end + 1;
  }
  return joined;
}

// A free text as one module-style name: apostrophes dropped, other non-alphanumerics as spaces, snake case,
// no "_" beside digits, ASCII identifier.
std::string module_style_name(std::string_view text) {
  std::string spaced;
  // Decoding first makes the curly apostrophe one character to drop instead of three bytes that
  // would each become a space.
  for (const char32_t c : platform::decode_utf8(text)) {
    if (c == U'\'' || c == U'\u2019') continue;
    spaced.push_back(naming::is_letter_or_digit(c) ? static_cast<char>(c) : ' ');
  }
  return naming::ascii_identifier(naming::drop_underscores_beside_digits(naming::snake_case(spaced)));
}

bool is_single_letter(std::string_view piece) { return piece.size() == 1 && naming::is_letter(piece[0]); }

// Single letters that follow a single letter are glued to the word before, from the third piece on.
std::string name_from_summary(std::string_view summary) {
  // Dots are dropped before module_style_name would turn them into spaces, so "U.S." stays one
  // word.
  std::string without_dots;
  for (const char c : summary) {
    if (c != '.') without_dots += c;
  }
  const std::string name = module_style_name(without_dots);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = name.find('_', start);
    pieces.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::vector<std::string> words;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Compares the original pieces, not the glued words, so a run keeps growing: "plan_a_b_c"
    // gives "plan_abc". The first two pieces always stay apart, so "a_b_c" gives "a_bc".
    if (i >= 2 && is_single_letter(pieces[i]) && is_single_letter(pieces[i - 1]) && !words.empty()) {
      words.back() += pieces[i];
    } else {
      words.push_back(pieces[i]);
    }
  }
  std::string joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) joined += '_';
    joined += words[i];
  }
  return joined;
}

// The path as "_"-joined pieces between characters other than braces, letters and digits, braces as "_",
// then "_" and the lower-case method ('/items/{item_id}' with GET gives '_items__item_id__get').
std::string framework_suffix(std::string_view path, std::string_view http_method) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  // Runs one step past the last character so that the final piece is closed too; pieces therefore
  // holds at least one entry, even for an empty path.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    const bool boundary =
        i == path.size() || !(path[i] == '{' || path[i] == '}' || naming::is_letter_or_digit(path[i]));
    if (boundary) {
      pieces.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  std::string joined(pieces.front());
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    // Empty pieces between separators vanish, but an empty last one keeps its "_": "/items/" with
    // GET gives "_items__get". The leading "_" comes from the empty piece before the first slash.
    if (!pieces[i].empty() || i + 1 == pieces.size()) joined += "_" + std::string(pieces[i]);
  }
  for (char& c : joined) {
    if (c == '{' || c == '}') c = '_';
  }
  return joined + "_" + naming::ascii_lower(http_method);
}

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (naming::to_lower(text[i]) != naming::to_lower(prefix[i])) return false;
  }
  return true;
}

bool has_two_upper_in_a_row(std::string_view text) {
  // Written as i + 1 < size because size() - 1 would wrap around for an empty text.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (naming::is_upper(text[i]) && naming::is_upper(text[i + 1])) return true;
  }
  return false;
}

// The working name from the stem: kept, or with characters other than alphanumerics, "." and "_" as spaces;
// then one "_" before a trailing number is merged away ('createUser_2' gives 'createUser2').
std::string working_name(std::string_view stem, bool& brace_name) {
  std::string w;
  brace_name = stem.ends_with('}') && stem.find("{{") == std::string_view::npos;
  // A stem without these characters is kept whole, hyphens included, which the hyphen case of
  // method_name_from_stem relies on. Once one of them is present, hyphens become spaces as well.
  if (brace_name || stem.find_first_of("/:{}") == std::string_view::npos) {
    w = stem;
  } else {
    std::u32string cleaned = platform::decode_utf8(stem);
    for (char32_t& c : cleaned) {
      if (!platform::is_alphanumeric(c) && c != U'.' && c != U'_') c = U' ';
    }
    w = platform::trim_white_space(platform::encode_utf8(cleaned));
  }
  const std::size_t last = w.rfind('_');
  if (last != std::string::npos && last + 1 < w.size()) {
    const std::string_view after = std::string_view(w).substr(last + 1);
    const std::string_view before = std::string_view(w).substr(0, last);
    // Merges only when this is the sole "_": "get_user_2" keeps both. After a merge the name holds
    // no "_", so it is later treated as camel case.
    if (naming::all_digits(after) && !before.empty() && before.find('_') == std::string_view::npos &&
        naming::is_letter_or_digit(before.back())) {
      w.erase(last, 1);
    }
  }
  return w;
}

// The cases are tried in order and the first that fits wins: a braced name, a blank id, an empty
// stem, dots, underscores, a hyphen after the tag, then camel case. Moving one changes the names
// of operations that fit several.
std::string method_name_from_stem(const openapi::Operation& operation, std::string_view http_method,
                                  std::string_view path) {
  const std::optional<std::string> tag = openapi::first_nonblank_tag(operation.tags);
  const std::string_view stem = openapi::operation_id_stem(operation, tag);

  bool brace_name = false;
  const std::string w = working_name(stem, brace_name);

  if (brace_name) {
    const std::size_t open = w.rfind('{');
    if (open != std::string::npos) {
      // A "}" is always found, since a brace name ends with one and the number merge cannot remove
      // it. "users/{ getUser }" gives "get_user"; blank braces fall through to the later cases.
      const std::size_t close = w.find('}', open);
      const std::string_view inner =
          platform::trim_white_space(std::string_view(w).substr(open + 1, close - open - 1));
      if (!inner.empty()) return ident(inner);
    }
  }

  // An id that is present but blank gives "_" here, before the summary or path could name the
  // operation; an absent id goes on to those.
  if (operation.operation_id && openapi::trimmed_operation_id(operation).empty()) return "_";

  if (w.empty()) {
    if (operation.summary && !platform::trim_white_space(*operation.summary).empty()) {
      return name_from_summary(*operation.summary);
    }
    return path_method_name(http_method, path);
  }

  const std::size_t first_dot = w.find('.');
  if (first_dot != std::string::npos) {
    const std::string_view head = std::string_view(w).substr(0, first_dot);
    // Stays true for an empty head, so a name starting with "." enters this case too. A head with
    // "_" or "-" falls through to the cases below.
    bool head_alnum = true;
    for (const char c : head) head_alnum = head_alnum && naming::is_letter_or_digit(c);
    if (head_alnum) {
      // A camel-case head such as "getUser" in "getUser.v2" counts as part of the name, not as a
      // group, so nothing is cut off.
      if (!head.empty() && naming::is_lower(head.front()) &&
          std::any_of(head.begin(), head.end(), [](char c) { return naming::is_upper(c); })) {
        return ident(w);
      }
      const std::size_t last_dot = w.rfind('.');
      if (last_dot == 0 || (tag && openapi::names_match(std::string_view(w).substr(0, last_dot), *tag))) {
        // Lower-cased without splitting words: "users.listAll" under the tag "users" gives
        // "listall".
        return naming::ascii_identifier(naming::ascii_lower(std::string_view(w).substr(last_dot + 1)));
      }
      return ident(w);
    }
  }

  if (w.find('_') != std::string::npos) {
    if (!tag) return ident(w);
    const std::string suffix = framework_suffix(path, http_method);
    // The strict size comparison leaves at least one character. For GET "/items/{item_id}",
    // "read_item_items__item_id__get" becomes "read_item". This goes before the tag rules, which
    // would otherwise see the path's words as part of the name.
    if (w.size() > suffix.size() && w.ends_with(suffix)) {
      return ident(std::string_view(w).substr(0, w.size() - suffix.size()));
    }
    if (openapi::first_segment_matches_tag(operation.tags, w)) return naming::underscore_tail_identifier(w);
    if (std::optional<std::string> stripped = naming::strip_common_word_prefix(w, *tag)) return *stripped;
    if (openapi::head_words_match_tag(operation.tags, w)) return naming::after_first_segment_identifier(w);
    return ident(w);
  }

  const std::size_t hyphen = w.rfind('-');
  // Requires text after the last hyphen and the tag before it. Like the dotted case it does not
  // split words: "users-getAll" gives "getall".
  if (tag && hyphen != std::string::npos && hyphen + 1 < w.size() &&
      openapi::names_match(std::string_view(w).substr(0, hyphen), *tag)) {
    return reserved_escaped(naming::ascii_identifier(naming::ascii_lower(std::string_view(w).substr(hyphen + 1))));
  }
  const std::string snake = naming::snake_case(w);
  if (!tag) return reserved_escaped(naming::ascii_identifier(snake));
  const std::size_t p = tag->size();
  // When an acronym follows the tag, the tag stays in the name: "userAPIKeys" under "user" is
  // snake-cased whole.
  if (w.size() > p && starts_with_ignoring_ascii_case(w, *tag) &&
      has_two_upper_in_a_row(std::string_view(w).substr(p))) {
    return reserved_escaped(naming::ascii_identifier(snake));
  }
  // The capital marks a word boundary: "usersList" under "users" gives "list", while "userslist"
  // is not cut. "userInfo" under "user" stays "user_info" by the exception below.
  if (p < w.size() && openapi::names_match(std::string_view(w).substr(0, p), *tag) && naming::is_upper(w[p])) {
    const std::string_view rest = std::string_view(w).substr(p);
    if (naming::ascii_lower(rest) == "info") return reserved_escaped(naming::ascii_identifier(snake));
    return reserved_escaped(naming::ascii_identifier(naming::snake_case(rest)));
  }
  // Catches tags whose spelling differs in length from their part of the name: "userGroupsList"
  // under "User Groups" gives "list". A name equal to the tag lacks the "_" after it and stays
  // whole.
  std::string_view remaining = snake;
  const std::string tag_prefix = naming::snake_case(*tag) + "_";
  if (remaining.starts_with(tag_prefix)) remaining.remove_prefix(tag_prefix.size());
  return reserved_escaped(naming::ascii_identifier(remaining));
}

}  // namespace

// GET "/users/{id}" gives "get_users_id", and "/v1/users" gives "get_v1users" because underscores
// beside digits go. The root path has no pieces and gives the method alone.
std::string path_method_name(std::string_view http_method, std::string_view path) {
  const std::string joined = joined_path_pieces(path);
  const std::string method = naming::ascii_lower(http_method);
  if (joined.empty()) return naming::ascii_identifier(method);
  return naming::ascii_identifier(method + "_" + module_style_name(joined));
}

// A declared name wins over id, tag, summary and path, and skips the tag stripping. When own
// leaves the extension unread, the name can come from the stem instead.
std::string operation_method_name(const openapi::Operation& operation, std::string_view http_method,
                                  std::string_view path, openapi::OwnNamingExtensions own) {
  if (const std::optional<std::string_view> extension = openapi::declared_method_name(operation, own)) {
    return keyword_escaped(ident(*extension));
  }
  return keyword_escaped(method_name_from_stem(operation, http_method, path));
}

std::string operation_name_stem(const openapi::Operation& operation, std::string_view http_method,
                                std::string_view path, openapi::OwnNamingExtensions own) {
  if (const std::optional<std::string_view> extension = openapi::declared_method_name(operation, own)) {
    std::string stem = naming::pascal_words(*extension);
    // Adds the last group segment, so "list" in the group "admin", "users" gives "ListUsers".
    // Calling back() relies on a returned list having at least one segment.
    if (const std::optional<std::vector<std::string>> segments = sdk_group_segments(operation, own)) {
      stem += naming::pascal_words(segments->back());
    }
    return naming::ascii_identifier(stem);
  }
  // Uses the whole trimmed id, so the tag's words that the method name may lose remain in the
  // stem.
  if (const std::string_view id = openapi::trimmed_operation_id(operation); !id.empty()) {
    return naming::ascii_identifier(naming::pascal_words(id));
  }
  return naming::pascal_words(http_method) +
         naming::pascal_words(naming::ascii_identifier(joined_path_pieces(path)));
}

}  // namespace tolvane::ir
