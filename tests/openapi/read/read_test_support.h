// Helpers for reader tests: compose YAML text, read records from YAML and from buffered copies of it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "openapi/model/read_test_support.h"
#include "openapi/read/buffered_source.h"
#include "openapi/read/field_kinds.h"
#include "openapi/read/json_text_source.h"
#include "openapi/read/json_value_source.h"
#include "openapi/read/yaml_source.h"
#include "yaml/compose.h"

namespace tolvane::openapi::testing {

inline yaml::Document compose_or_die(std::string_view text) {
  yaml::Result<yaml::Document> document = yaml::compose(text);
  if (!document) ADD_FAILURE() << "compose failed: " << yaml::describe(document.error()) << "\n" << text;
  return document ? std::move(document).value() : yaml::compose("~").value();
}

// The buffered copy of a YAML text's root, as the YAML reader makes it for an untagged form.
inline BufferedNode buffered_from_yaml(std::string_view text) {
  yaml::Document document = compose_or_die(text);
  YamlSource source;
  Captured captured;
  ReadStatus status = source.capture(document.root(), captured);
  if (status.failed()) ADD_FAILURE() << "capture failed: " << status.error().text();
  return captured.owned;
}

// The outcome of a read as one text: "ok" or the error's text (with its position when it has one).
inline std::string outcome(const ReadStatus& status) { return status.failed() ? status.error().text() : "ok"; }

template <Record R>
std::string read_yaml(std::string_view text, R& out) {
  yaml::Result<yaml::Document> document = yaml::compose(text);
  if (!document) return yaml::describe(document.error());
  out = R{};
  return outcome(read_record_from_yaml(document->root(), out));
}

template <Record R>
std::string read_buffered(std::string_view yaml_text, R& out) {
  BufferedNode node = buffered_from_yaml(yaml_text);
  out = R{};
  return outcome(read_record_from_buffered(node, out));
}

// The JSON value that the YAML reader makes of a text (a raw value), read by the value-tree source.
template <Record R>
std::string read_value(std::string_view yaml_text, R& out) {
  yaml::Document document = compose_or_die(yaml_text);
  YamlSource source;
  json::Value value;
  ReadStatus status = Raw::read(source, document.root(), value);
  if (status.failed()) return "raw: " + status.error().text();
  out = R{};
  return outcome(read_record_from_value(value, out));
}

// A YAML text's value written as compact JSON text (one line, no blanks): its JSON twin.
inline std::string json_twin(std::string_view yaml_text) {
  yaml::Document document = compose_or_die(yaml_text);
  YamlSource source;
  json::Value value;
  ReadStatus status = Raw::read(source, document.root(), value);
  if (status.failed()) ADD_FAILURE() << "raw: " << status.error().text() << "\n" << yaml_text;
  return model_testing::compact_json(value);
}

// Reads JSON text as one record (then only whitespace): "ok" or the error's text, with its position.
template <Record R>
std::string read_json_text(std::string_view text, R& out) {
  out = R{};
  json_text::JsonTextStatus status = read_record_from_text(text, out);
  return status ? "ok" : status.error().text();
}

// The JSON twin of a YAML text, read as one record.
template <Record R>
std::string read_json(std::string_view yaml_text, R& out) {
  return read_json_text(json_twin(yaml_text), out);
}

}  // namespace tolvane::openapi::testing
