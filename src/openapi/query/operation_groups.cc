// The sub-client group of an operation.
#include "openapi/query/operation_groups.h"

#include <variant>

#include "naming/ascii.h"
#include "naming/identifiers.h"
#include "naming/name_words.h"
#include "naming/words.h"
#include "platform/trim.h"
#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::openapi {

namespace {

// Works out the sub-client group of an operation as a path of module names. Explicit group
// segments count only beside a declared method name; otherwise operation_group_path weighs the
// operationId stem against the first nonblank tag and settles on the root client, the tag or the
// front part of the stem. Names derived from tags, stems and segments pass through the
// reserved-name escape. The OwnNamingExtensions argument decides which extension spelling is read,
// so method name and group must be read with the same one.
std::string with_reserved_escape(std::string name) {
  if (naming::is_reserved_name(name)) name += '_';
  return name;
}

void add_segment(std::string_view text, std::vector<std::string>& segments) {
  const std::string_view trimmed = platform::trim_white_space(text);
  if (!trimmed.empty()) segments.emplace_back(trimmed);
}

std::optional<std::vector<std::string>> non_empty(std::vector<std::string> segments) {
  if (segments.empty()) return std::nullopt;
  return segments;
}

// The method extension, trimmed, when it is not blank.
// A group segment: its leading run of "_" verbatim, then the module name of the rest.
std::string group_segment_module(std::string_view segment) {
  // A segment of underscores alone, such as "__", leaves nothing to name and is returned whole.
  // Otherwise the run is set aside first, because module_segment_name turns what is not a letter
  // or digit into spaces.
  const std::size_t underscores = segment.find_first_not_of('_');
  if (underscores == std::string_view::npos) return std::string(segment);
  return std::string(segment.substr(0, underscores)) + module_segment_name(segment.substr(underscores));
}

std::string_view head_of(std::string_view stem) {
  const std::size_t last = stem.rfind('_');
  return last == std::string_view::npos ? stem : stem.substr(0, last);
}

bool is_ascii_alnum_text(std::string_view text) {
  for (const char c : text) {
    if (!naming::is_letter_or_digit(c)) return false;
  }
  return true;
}

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx. operation_group_path
// tests for them so that a byte length taken from the tag does not split a character of the stem.
bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

const std::optional<SdkGroupName>& read_sdk_group_name(const Operation& operation, OwnNamingExtensions own) {
  return own == OwnNamingExtensions::Read ? operation.sdk_group_name.pick() : operation.sdk_group_name.vorn;
}

const std::optional<std::string>* OwnNamingExtensions::given_method_name(const Operation& operation) const {
  if (reading_ != Read || !given_) return nullptr;
  // The key is the operation's address, so a copy of the operation finds nothing. Null means there
  // is no entry, while an entry may itself hold no name.
  const auto found = given_->find(&operation);
  return found == given_->end() ? nullptr : &found->second;
}

const std::optional<std::string>& read_sdk_method_name(const Operation& operation, OwnNamingExtensions own) {
  if (own != OwnNamingExtensions::Read) return operation.sdk_method_name.vorn;
  const std::optional<std::string>& picked = operation.sdk_method_name.pick();
  // Presence decides here, not content: a blank extension still hides a given name, and
  // declared_method_name then reports none.
  if (picked) return picked;
  const std::optional<std::string>* given = own.given_method_name(operation);
  return given != nullptr ? *given : picked;
}

std::optional<std::vector<std::string>> sdk_group_segments(const Operation& operation, OwnNamingExtensions own) {
  const std::optional<SdkGroupName>& picked = read_sdk_group_name(operation, own);
  if (!picked) return std::nullopt;
  std::vector<std::string> segments;
  if (const std::string* single = std::get_if<0>(&*picked)) {
    add_segment(*single, segments);
  } else {
    for (const std::string& text : std::get<1>(*picked)) add_segment(text, segments);
  }
  // Blank texts were dropped above, so ["admin", " ", "users"] gives two segments, and a list of
  // blanks gives none, which sends operation_group_path on to the tag and operationId.
  return non_empty(std::move(segments));
}

std::optional<std::vector<std::string>> schema_sdk_group_segments(const Schema& schema) {
  const auto& picked = schema.sdk_group_name.pick();
  if (!picked) return std::nullopt;
  std::vector<std::string> segments;
  if (picked->is_text()) {
    add_segment(picked->as_text(), segments);
  } else if (picked->is_array()) {
    for (const json::Value& element : picked->as_array()) {
      if (element.is_text()) add_segment(element.as_text(), segments);
    }
  }
  return non_empty(std::move(segments));
}

std::optional<std::string> first_nonblank_tag(const std::vector<std::string>& tags) {
  for (const std::string& tag : tags) {
    const std::string_view trimmed = platform::trim_white_space(tag);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return std::nullopt;
}

// The view points into the operation or into the map of given names, so the caller must keep both
// alive while using it.
std::optional<std::string_view> declared_method_name(const Operation& operation, OwnNamingExtensions own) {
  const std::optional<std::string>& picked = read_sdk_method_name(operation, own);
  if (!picked) return std::nullopt;
  const std::string_view trimmed = platform::trim_white_space(*picked);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::string_view trimmed_operation_id(const Operation& operation) {
  return operation.operation_id ? platform::trim_white_space(*operation.operation_id) : std::string_view();
}

std::string_view operation_id_stem(const Operation& operation, const std::optional<std::string>& tag) {
  const std::string_view id = trimmed_operation_id(operation);
  // With the tag "Pets", "pets_" becomes "pets", while "users_" and "pets_list" stay whole.
  if (tag && id.ends_with('_') && names_match(id.substr(0, id.size() - 1), *tag)) return id.substr(0, id.size() - 1);
  return id;
}

bool names_match(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (naming::to_lower(a[i]) != naming::to_lower(b[i])) return false;
  }
  // Only capitals in b count, so the order of arguments matters: "petstore" matches "PetStore" at
  // once, but with the two swapped the snake_case forms must agree as well.
  for (const char c : b) {
    if (naming::is_upper(c)) return true;
  }
  return naming::snake_case(a) == naming::snake_case(b);
}

std::string module_segment_name(std::string_view text) {
  std::string spaced;
  for (const char32_t c : platform::decode_utf8(text)) {
    // Dropping the apostrophe keeps "user's" one word, "users"; as a space it would split off the
    // "s".
    if (c == U'\'' || c == U'\u2019') continue;
    spaced.push_back(naming::is_letter_or_digit(c) ? static_cast<char>(c) : ' ');
  }
  return with_reserved_escape(
      naming::ascii_identifier(naming::drop_underscores_beside_digits(naming::snake_case(spaced))));
}

std::string dotted_tag_module_name(std::string_view tag) {
  std::string name;
  // A purely alphanumeric tag that does not start with a lower-case letter is lowered as one word,
  // so "PetStore" becomes "petstore" with no break before "Store".
  if (is_ascii_alnum_text(tag) && !tag.empty() && !naming::is_lower(tag.front())) {
    name = naming::ascii_lower(tag);
  } else {
    name = naming::snake_case(tag);
  }
  return with_reserved_escape(naming::ascii_identifier(name));
}

bool first_segment_matches_tag(const std::vector<std::string>& tags, std::string_view stem) {
  const std::optional<std::string> tag = first_nonblank_tag(tags);
  if (!tag) return false;
  const std::size_t first = stem.find('_');
  // With a single "_", as in "pets_list", this gives false and leaves the decision to
  // head_words_match_tag.
  if (first == std::string_view::npos || stem.find('_', first + 1) == std::string_view::npos) return false;
  return naming::alnum_fold(stem.substr(0, first)) == naming::alnum_fold(*tag);
}

bool head_words_match_tag(const std::vector<std::string>& tags, std::string_view stem) {
  const std::optional<std::string> tag = first_nonblank_tag(tags);
  if (!tag) return true;
  return naming::alnum_words(head_of(stem)) == naming::split_name_words(*tag);
}

std::string head_module_name(std::string_view stem) {
  const std::string_view head = head_of(stem);
  std::string name;
  // A head of one piece is only lowered, so "PetStore_list" gives "petstore"; a head that still
  // holds "_" goes through snake_case.
  if (head.find('_') != std::string_view::npos) {
    name = naming::snake_case(head);
  } else {
    name = platform::encode_utf8(platform::to_lower_full(platform::decode_utf8(head)));
  }
  return with_reserved_escape(naming::ascii_identifier(name));
}

std::string segments_group_path(const std::vector<std::string>& segments) {
  std::string group;
  for (const std::string& segment : segments) {
    if (!group.empty()) group += '/';
    group += group_segment_module(segment);
  }
  return group;
}

std::string operation_group_path(const Operation& operation, std::string_view /*path*/, OwnNamingExtensions own) {
  // A group extension without a method name is passed over, and the group is derived as if it were
  // absent.
  if (declared_method_name(operation, own)) {
    if (const std::optional<std::vector<std::string>> segments = sdk_group_segments(operation, own)) {
      return segments_group_path(*segments);
    }
  }

  const std::optional<std::string> tag = first_nonblank_tag(operation.tags);
  const std::string_view stem = operation_id_stem(operation, tag);

  if (stem.empty()) return tag ? module_segment_name(*tag) : std::string();
  // An operationId that merely repeats the tag puts the operation on the root client.
  if (tag && names_match(stem, *tag)) return {};
  if (stem.find('.') != std::string_view::npos) {
    if (stem.front() == '.') return "_";
    return tag ? dotted_tag_module_name(*tag) : std::string();
  }
  if (tag) {
    // With the tag "Pets", "pets_items_list" takes the tag's name through its first segment,
    // "pets_list" takes its head "pets", and "users_list" matches neither and falls back to the
    // tag.
    if (stem.find('_') != std::string_view::npos) {
      if (first_segment_matches_tag(operation.tags, stem)) return module_segment_name(*tag);
      if (head_words_match_tag(operation.tags, stem)) return head_module_name(stem);
      return module_segment_name(*tag);
    }
    const std::size_t length = tag->size();
    // The capital after the prefix marks a word boundary: with the tag "Pets", "petsList" is named
    // from its own "pets", while "petstore" is named from the tag. The length test comes first
    // because it keeps stem[length] in range.
    if (length < stem.size() && !is_continuation_byte(stem[length]) && names_match(stem.substr(0, length), *tag) &&
        naming::is_upper(stem[length])) {
      return module_segment_name(stem.substr(0, length));
    }
    return module_segment_name(*tag);
  }
  // Having no tags at all means the root client; having only blank ones gives the group "_".
  return operation.tags.empty() ? std::string() : std::string("_");
}

}  // namespace tolvane::openapi
