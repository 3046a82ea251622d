// The sub-client group of an operation: the module names of its nested client packages, joined with "/";
// empty for the root client.
#include "ir/operation_group_path.h"

#include "naming/identifiers.h"
#include "naming/name_words.h"
#include "naming/words.h"
#include "platform/trim.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::ir {

namespace {

// Derives the sub-client path of an operation. The group extension wins when a method name is
// declared with it; otherwise the operation id is compared with the first nonblank tag, and the
// shape of the id (dotted, underscored or camel case) decides whether the tag, the id or neither
// names the group. The order of these tests matters, since the first that applies returns. Module
// names pass through an identifier step and then the reserved-name check.
bool is_ascii_alnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool is_ascii_upper(char c) { return c >= 'A' && c <= 'Z'; }
char ascii_lower(char c) { return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c; }

std::string escape_reserved(std::string name) {
  if (naming::is_reserved_name(name)) name += '_';
  return name;
}

// The stem's part before its last "_" (all of it without one).
std::string_view head_of(std::string_view stem) {
  const std::size_t underscore = stem.rfind('_');
  return underscore == std::string_view::npos ? stem : stem.substr(0, underscore);
}

// Needs at least two underscores: `users_admin_list` matches the tag `Users`, but `users_list`
// does not and is left to the head comparison.
bool first_segment_matches_tag(const std::optional<std::string>& tag, std::string_view stem) {
  if (!tag) return false;
  const std::size_t first = stem.find('_');
  if (first == std::string_view::npos || stem.find('_', first + 1) == std::string_view::npos) return false;
  return naming::alnum_fold(stem.substr(0, first)) == naming::alnum_fold(*tag);
}

bool head_words_match_tag(const std::optional<std::string>& tag, std::string_view stem) {
  if (!tag) return true;
  return naming::alnum_words(head_of(stem)) == naming::split_name_words(*tag);
}

// A head without an underscore is lowercased whole, not split at capitals: `userGroups_list` gives
// `usergroups`, while `user_Groups_list` goes through snake case.
std::string head_module_name(std::string_view stem) {
  const std::string_view head = head_of(stem);
  std::string name = head.find('_') != std::string_view::npos
                         ? naming::snake_case(head)
                         : platform::encode_utf8(platform::to_lower_full(platform::decode_utf8(head)));
  return escape_reserved(naming::ascii_identifier(name));
}

std::string group_from_segments(const std::vector<std::string>& segments) {
  std::string path;
  for (const std::string& segment : segments) {
    if (!path.empty()) path += '/';
    // Leading underscores are copied as they are and only the rest is normalized, so `__admin`
    // keeps both; a segment of underscores alone has an empty rest.
    const std::size_t rest = segment.find_first_not_of('_');
    const std::size_t underscores = rest == std::string::npos ? segment.size() : rest;
    path += segment.substr(0, underscores);
    path += module_segment_name(std::string_view(segment).substr(underscores));
  }
  return path;
}

}  // namespace

std::optional<std::vector<std::string>> sdk_group_segments(const openapi::Operation& operation) {
  const std::optional<openapi::SdkGroupName>& chosen = operation.sdk_group_name.pick();
  if (!chosen) return std::nullopt;
  std::vector<std::string> segments;
  auto add = [&](std::string_view text) {
    const std::string_view trimmed = platform::trim_white_space(text);
    if (!trimmed.empty()) segments.emplace_back(trimmed);
  };
  if (chosen->index() == 0) {
    add(std::get<0>(*chosen));
  } else {
    for (const std::string& text : std::get<1>(*chosen)) add(text);
  }
  // An empty list counts as no group at all, which sends `operation_group_path` on to the id and
  // tags.
  if (segments.empty()) return std::nullopt;
  return segments;
}

std::optional<std::string> first_nonblank_tag(const std::vector<std::string>& tags) {
  for (const std::string& tag : tags) {
    const std::string_view trimmed = platform::trim_white_space(tag);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return std::nullopt;
}

bool names_match(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  bool b_has_capital = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    b_has_capital = b_has_capital || is_ascii_upper(b[i]);
  }
  // The arguments are not interchangeable: `usergroup` against `userGroup` matches because b has a
  // capital, but `userGroup` against `usergroup` fails, as their snake cases differ.
  return b_has_capital || naming::snake_case(a) == naming::snake_case(b);
}

std::string module_segment_name(std::string_view text) {
  std::string spaced;
  const std::u32string code_points = platform::decode_utf8(text);
  for (char32_t c : code_points) {
    // Dropped rather than spaced, so that `user's` stays one word.
    if (c == U'\'' || c == U'\u2019') continue;
    // The range test must come before the narrowing cast: U+0141 would otherwise be cut to 0x41
    // and pass as `A`.
    spaced += c < 0x80 && is_ascii_alnum(static_cast<char>(c)) ? static_cast<char>(c) : ' ';
  }
  return escape_reserved(
      naming::ascii_identifier(naming::drop_underscores_beside_digits(naming::snake_case(spaced))));
}

std::string dotted_tag_module_name(std::string_view tag) {
  // A tag of ASCII letters and digits that does not start in lowercase is lowercased whole:
  // `UserGroups` gives `usergroups`, but `userGroups` goes through snake case.
  bool plain = !tag.empty() && !(tag.front() >= 'a' && tag.front() <= 'z');
  for (char c : tag) plain = plain && is_ascii_alnum(c);
  std::string name;
  if (plain) {
    for (char c : tag) name += ascii_lower(c);
  } else {
    name = naming::snake_case(tag);
  }
  return escape_reserved(naming::ascii_identifier(name));
}

std::string operation_group_path(const openapi::Operation& operation, std::string_view /*path*/) {
  // Without a nonblank method name the group extension is ignored, even when it is present.
  const std::optional<std::string>& method = operation.sdk_method_name.pick();
  if (method && !platform::trim_white_space(*method).empty()) {
    if (std::optional<std::vector<std::string>> segments = sdk_group_segments(operation)) {
      return group_from_segments(*segments);
    }
  }

  const std::string id(operation.operation_id ? platform::trim_white_space(*operation.operation_id) : "");
  const std::optional<std::string> tag = first_nonblank_tag(operation.tags);
  std::string stem = id;
  // With the tag `Users`, the id `users_` loses its underscore here and then equals the tag below,
  // which puts it on the root client; unstripped, it would land in a sub-client.
  if (!id.empty() && id.back() == '_' && tag && names_match(std::string_view(id).substr(0, id.size() - 1), *tag)) {
    stem.pop_back();
  }

  if (stem.empty()) return tag ? module_segment_name(*tag) : std::string();
  if (tag && names_match(stem, *tag)) return {};
  if (stem.find('.') != std::string::npos) {
    // An id that starts with a dot gets the group `_` whatever its tag.
    if (stem.front() == '.') return "_";
    return tag ? dotted_tag_module_name(*tag) : std::string();
  }
  if (tag) {
    if (stem.find('_') != std::string::npos) {
      if (first_segment_matches_tag(tag, stem)) return module_segment_name(*tag);
      if (head_words_match_tag(tag, stem)) return head_module_name(stem);
      return module_segment_name(*tag);
    }
    const std::size_t n = tag->size();
    // The length test guards the reads of `stem[n]`, and the mask test rejects a cut inside a
    // UTF-8 character. A capital must follow the prefix. The id's own spelling then names the
    // module: `userGroupsList` with tag `Usergroups` gives `user_groups`, where the tag would give
    // `usergroups`.
    if (n < stem.size() && (static_cast<unsigned char>(stem[n]) & 0xC0) != 0x80 &&
        names_match(std::string_view(stem).substr(0, n), *tag) && is_ascii_upper(stem[n])) {
      return module_segment_name(std::string_view(stem).substr(0, n));
    }
    return module_segment_name(*tag);
  }
  // Reached without a usable tag: no tags at all means the root client, while tags that are all
  // blank give `_`.
  return operation.tags.empty() ? std::string() : std::string("_");
}

}  // namespace tolvane::ir
