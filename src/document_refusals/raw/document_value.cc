// The raw document: the spec file parsed by the YAML reader into a JSON value tree (JSON text is read as YAML,
// and by the JSON reader when the YAML reader refuses it).
#include "document_refusals/raw/document_value.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

#include "openapi/json_text/raw_document_apart.h"
#include "openapi/json_text/raw_value.h"
#include "openapi/load/spec_extension.h"
#include "openapi/read/scalar_rules.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"

namespace tolvane::document_refusals {

namespace {

// The text read by the JSON reader, or nothing when it is no JSON document.
std::optional<json::Value> parse_json_text(std::string_view text) {
  openapi::json_text::JsonTextReader reader(text);
  openapi::json_text::JsonTextResult<json::Value> value = openapi::json_text::read_raw_value(reader);
  if (!value || !reader.finish().ok()) return std::nullopt;
  return std::move(value).value();
}

// The same kind and value, a float to the bit (so -0.0 differs from 0.0).
bool identical(const json::Value& a, const json::Value& b) {
  if (a.is_float() && b.is_float()) {
    return std::bit_cast<std::uint64_t>(a.as_float()) == std::bit_cast<std::uint64_t>(b.as_float());
  }
  return a.kind() == b.kind() && a == b;
}

// The objects that hold most of a large document, whose members are read beside each other.
const std::array<openapi::json_text::ObjectPlace, 2> kReadApart = {{{"components", "schemas"}, {"paths"}}};

// The JSON text read by the JSON reader when every number in it reads as the same value as the YAML reader
// gives it, else nothing. The YAML reader then gives this same tree or refuses the text (a refused JSON text
// is read by the JSON reader), so the tree is known without composing YAML, the costly part of a large
// document. Numbers can differ: the YAML reader reads "-0" as an integer and rounds decimals exactly. So can
// texts with a NEL, LS or PS written as such: the YAML reader takes those for line breaks and folds them.
// `notes` takes what the reading noted.
std::optional<json::Value> parse_json_text_as_yaml(std::string_view text,
                                                   openapi::json_text::RawReadNotes& notes) {
  for (const std::string_view line_break : {"\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
    if (text.find(line_break) != std::string_view::npos) return std::nullopt;
  }
  // Numbers are read on several threads.
  std::atomic<bool> same_numbers = true;
  const openapi::json_text::NumberValue number_value = [&](std::string_view written, json::Value read) {
    if (!same_numbers.load(std::memory_order_relaxed)) return read;
    openapi::ScalarTyping typing = openapi::type_scalar("", true, written);
    if (!typing.value || !identical(openapi::raw_scalar_value(std::move(*typing.value)), read)) {
      same_numbers.store(false, std::memory_order_relaxed);
    }
    return read;
  };
  openapi::json_text::JsonTextReader reader(text);
  std::optional<json::Value> value = openapi::json_text::read_raw_document_apart(reader, kReadApart, number_value, notes);
  if (!value) {
    // Read in one pass, the text gives its tree or fails as it does.
    same_numbers = true;
    notes = {};
    openapi::json_text::JsonTextReader again(text);
    openapi::json_text::JsonTextResult<json::Value> read =
        openapi::json_text::read_raw_value(again, number_value, notes);
    if (!read || !again.finish().ok() || !same_numbers) return std::nullopt;
    return std::move(read).value();
  }
  if (!reader.finish().ok() || !same_numbers) return std::nullopt;
  return value;
}

// The composed document as a value tree, or the reader's error; `notes` takes what the reading noted.
base::Result<json::Value, openapi::ReadError> composed_value(const yaml::Result<yaml::Document>& document,
                                                             openapi::json_text::RawReadNotes& notes) {
  if (!document) return openapi::from_yaml_error(document.error());
  json::Value value;
  openapi::YamlSource source;
  openapi::ReadStatus status = source.read_raw(document->root(), value, notes);
  if (status.failed()) return status.take_error();
  return value;
}

}  // namespace

base::Result<json::Value, openapi::ReadError> parse_document_value(std::string_view text) {
  openapi::json_text::RawReadNotes notes;
  return composed_value(yaml::compose(text), notes);
}

base::Result<json::Value> read_document_value(const std::filesystem::path& spec) {
  SpecText text(spec);
  return read_document_value(text);
}

base::Result<json::Value> read_document_value(SpecText& spec_text) {
  const std::filesystem::path& spec = spec_text.spec();
  const base::Result<std::string, base::IoError>& text = spec_text.bytes();
  if (!text) return base::errors::ReadSpec{spec, text.error()};
  const bool json_file = openapi::spec_format(spec) == openapi::SpecFormat::Json;
  if (json_file) {
    openapi::json_text::RawReadNotes notes;
    if (std::optional<json::Value> tree = parse_json_text_as_yaml(*text, notes)) {
      spec_text.note_json_tree(notes);
      return std::move(*tree);
    }
  }
  openapi::json_text::RawReadNotes notes;
  base::Result<json::Value, openapi::ReadError> value = composed_value(*spec_text.composed(), notes);
  if (value) spec_text.note_yaml_tree(notes);
  if (!value && json_file) {
    // JSON that the YAML reader refuses is still read: YAML has no surrogate-pair escapes ("\ud83d\udc4d"),
    // with which JSON writes the characters beyond the Basic Multilingual Plane.
    if (std::optional<json::Value> json = parse_json_text(*text)) return std::move(*json);
  }
  if (!value) return base::errors::ParseSpec{spec, value.error().text()};
  return std::move(value).value();
}

}  // namespace tolvane::document_refusals
