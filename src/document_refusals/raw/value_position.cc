// Where a value of the raw document stands in the document's text.
#include "document_refusals/raw/value_position.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "openapi/json_text/json_text_error.h"
#include "openapi/json_text/json_text_reader.h"
#include "yaml/merge.h"

namespace tolvane::document_refusals {

namespace {

// Finds a raw value's line and column by walking the document's text again, one path step at a
// time. value_position picks the walk that suits the reader of the value tree: in_yaml goes down
// the composed nodes, while in_json moves one reader forward through the bytes, with enter going
// down one level per step. A step that is missing, or that meets a scalar, ends the walk without a
// position. index_of accepts a step only when all of it is decimal digits that fit a size_t, so
// "2x", "-1" and the empty step give no index.
std::optional<std::size_t> index_of(std::string_view step) {
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(step.data(), step.data() + step.size(), index);
  if (error != std::errc() || end != step.data() + step.size() || step.empty()) return std::nullopt;
  return index;
}

// A larger value becomes 4294967295 instead of wrapping round to a small, misleading number.
std::uint32_t clamp32(std::uint64_t value) {
  return value > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                          : static_cast<std::uint32_t>(value);
}

std::optional<openapi::ReadError> in_yaml(yaml::Node node, std::span<const std::string> steps) {
  for (const std::string& step : steps) {
    if (node.is_mapping()) {
      bool found = false;
      // Going through the effective entries lets a step name a member that a merge brings in. A
      // key that is not a scalar cannot match.
      for (const yaml::Entry entry : yaml::effective_entries(node)) {
        if (entry.key.is_scalar() && entry.key.text() == step) {
          node = entry.value;
          found = true;
          break;
        }
      }
      if (!found) return std::nullopt;
    } else if (node.is_sequence()) {
      const std::optional<std::size_t> index = index_of(step);
      if (!index || *index >= node.size()) return std::nullopt;
      node = node.item(*index);
    } else {
      return std::nullopt;
    }
  }
  return openapi::ReadError{.message = {}, .line = node.mark().line, .column = node.mark().column};
}

// Moves the reader onto the value of the member or element `step` of the value at the cursor.
bool enter(openapi::json_text::JsonTextReader& reader, const std::string& step) {
  using openapi::json_text::JsonTextKind;
  openapi::json_text::ContainerProgress progress;
  const JsonTextKind kind = reader.peek_kind();
  if (kind == JsonTextKind::kObject) {
    if (!reader.begin_object().ok()) return false;
    for (;;) {
      auto key = reader.next_key(progress);
      if (!key || !*key) return false;
      // The comparison comes before the colon is read, but enter returns only after it, with the
      // cursor on the value. An unmatched value is skipped whole to bring up the next key, and the
      // first of repeated keys wins.
      const bool match = **key == step;
      if (!reader.expect_colon().ok()) return false;
      if (match) return true;
      if (!reader.skip_value().ok()) return false;
    }
  }
  if (kind == JsonTextKind::kArray) {
    const std::optional<std::size_t> index = index_of(step);
    if (!index || !reader.begin_array().ok()) return false;
    // For step "2", elements 0 and 1 are skipped and the third pass returns with element 2 still
    // unread. A list of two elements ends the search there instead.
    for (std::size_t i = 0;; ++i) {
      auto next = reader.has_next_element(progress);
      if (!next || !*next) return false;
      if (i == *index) return true;
      if (!reader.skip_value().ok()) return false;
    }
  }
  return false;
}

std::optional<openapi::ReadError> in_json(std::string_view text, std::span<const std::string> steps) {
  using openapi::json_text::JsonTextKind;
  openapi::json_text::JsonTextReader reader(text);
  for (const std::string& step : steps) {
    if (!enter(reader, step)) return std::nullopt;
  }
  const JsonTextKind kind = reader.peek_kind();
  std::size_t at = reader.position();
  // An object or array is placed by where it begins, its contents unread. A scalar is read through
  // first, so its place comes from its end.
  if (kind != JsonTextKind::kObject && kind != JsonTextKind::kArray) {
    if (!reader.skip_value().ok()) return std::nullopt;
    at = reader.position();
  }
  const openapi::json_text::TextPosition position = openapi::json_text::position_of_offset(text, at);
  return openapi::ReadError{.message = {}, .line = clamp32(position.line), .column = clamp32(position.column)};
}

}  // namespace

std::optional<openapi::ReadError> value_position(SpecText& text, std::span<const std::string> steps) {
  const base::Result<std::string, base::IoError>& bytes = text.bytes();
  if (!bytes) return std::nullopt;
  // The JSON reader read the tree when it noted something; else the YAML reader did (and composed the text
  // already), or the JSON reader after the YAML reader refused the text.
  if (text.json_tree_notes()) return in_json(*bytes, steps);
  const yaml::Result<yaml::Document>* composed = text.composed();
  if (composed != nullptr && *composed) return in_yaml((*composed)->root(), steps);
  return in_json(*bytes, steps);
}

}  // namespace tolvane::document_refusals
