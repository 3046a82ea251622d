// The sub-client group of an operation: its group path (module names joined with "/", empty for the root
// client), read from the group extension or derived from the operationId and the first tag.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "openapi/model/operation.h"
#include "openapi/model/schema.h"

namespace tolvane::openapi {

// Method names that the generator gives operations which declare none, each read as the operation's own
// `x-tolvane-sdk-method-name` would be; the document itself is left as it is.
using GivenMethodNames = std::unordered_map<const Operation*, std::optional<std::string>>;

// Whether an operation's `x-tolvane-` naming extensions (`sdk-group-name`, `sdk-method-name`) are read before the
// `x-vorn-` ones, or left unread, as Vorn, which knows only its own spellings, leaves them; where they are read, the
// method names given besides them are read with them.
class OwnNamingExtensions {
 public:
  enum Reading { Read, Unread };

  OwnNamingExtensions(Reading reading = Read) : reading_(reading) {}
  explicit OwnNamingExtensions(std::shared_ptr<const GivenMethodNames> given)
      : reading_(Read), given_(std::move(given)) {}

  bool operator==(Reading reading) const { return reading_ == reading; }
  friend bool operator==(const OwnNamingExtensions&, const OwnNamingExtensions&) = default;

  // The method name given to the operation, when it is read and one is.
  const std::optional<std::string>* given_method_name(const Operation& operation) const;
  const std::shared_ptr<const GivenMethodNames>& given() const { return given_; }

 private:
  Reading reading_;
  std::shared_ptr<const GivenMethodNames> given_;
};

// The operation's group extension and method-name extension as read: the `x-tolvane-` one when present and read,
// else the `x-vorn-` one.
const std::optional<SdkGroupName>& read_sdk_group_name(const Operation& operation, OwnNamingExtensions own);
const std::optional<std::string>& read_sdk_method_name(const Operation& operation, OwnNamingExtensions own);

// The group path of an operation. The path text of its path item does not influence the result.
std::string operation_group_path(const Operation& operation, std::string_view path, OwnNamingExtensions own);

// The group path of explicit group segments: each segment's leading run of "_" kept, then the module name of
// the rest; joined with "/".
std::string segments_group_path(const std::vector<std::string>& segments);

// The group extension of an operation as read (x-tolvane- when present, even blank, and read): one segment per
// text, trimmed, empty ones dropped; none when nothing remains.
std::optional<std::vector<std::string>> sdk_group_segments(const Operation& operation, OwnNamingExtensions own);

// The same for the raw group extension of a schema: a string, or the strings of an array (other elements
// skipped); any other value gives none.
std::optional<std::vector<std::string>> schema_sdk_group_segments(const Schema& schema);

// The first tag that is not blank, trimmed.
std::optional<std::string> first_nonblank_tag(const std::vector<std::string>& tags);

// The method-name extension as read, trimmed of white space; none when absent or blank.
std::optional<std::string_view> declared_method_name(const Operation& operation, OwnNamingExtensions own);

// The operationId trimmed of white space; empty when there is none.
std::string_view trimmed_operation_id(const Operation& operation);

// The operationId from which the method name and the group are read: trimmed, and without a trailing "_" where
// the text before it names the first tag (`tag` is the first nonblank tag).
std::string_view operation_id_stem(const Operation& operation, const std::optional<std::string>& tag);

// Same length and equal but for ASCII case; then equal when b holds an ASCII capital, else when their
// snake_case forms are equal.
bool names_match(std::string_view a, std::string_view b);

// A module name from free text: apostrophes dropped, other non-alphanumerics as spaces, snake_case, "_"
// beside digits dropped, ASCII identifier, "_" after a reserved name.
std::string module_segment_name(std::string_view text);

// The module name of a tag for a dotted operationId.
std::string dotted_tag_module_name(std::string_view tag);

// The stem has two "_" and its part before the first folds to the first tag.
bool first_segment_matches_tag(const std::vector<std::string>& tags, std::string_view stem);

// The words of the stem before its last "_" equal the words of the first tag (true without a tag).
bool head_words_match_tag(const std::vector<std::string>& tags, std::string_view stem);

// The module name of the stem before its last "_".
std::string head_module_name(std::string_view stem);

}  // namespace tolvane::openapi
