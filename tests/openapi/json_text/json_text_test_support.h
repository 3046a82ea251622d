// Test support for the JSON-text cursor: a sink that renders values as text, and a small record read the way
// the typed readers read theirs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <array>

#include "openapi/json_text/json_text_reader.h"

namespace tolvane::openapi::json_text::testing {

// Renders a value compactly: unsigned integers as digits, signed ones with '-', doubles by float_text (which
// always shows '.' or 'e'), texts between quotation marks without escaping.
class RenderSink final : public JsonValueSink {
 public:
  std::string out;

  void null_value() override { separate(), out += "null"; }
  void boolean(bool value) override { separate(), out += value ? "true" : "false"; }
  void number(const JsonNumber& number) override;
  void text(std::string_view decoded) override { separate(), out += '"', out += decoded, out += '"'; }
  void begin_array() override { separate(), out += '[', fresh_ = true; }
  void end_array() override { out += ']', fresh_ = false; }
  void begin_object() override { separate(), out += '{', fresh_ = true; }
  void key(std::string_view decoded) override;
  void end_object() override { out += '}', fresh_ = false; }

 private:
  void separate();
  bool fresh_ = true;
  bool after_key_ = false;
};

// A record of five fields with the expecting text "struct Probe":
//   "openapi" text, "n" u64, "raw" raw value (rendered), "kind" named choice of "sse" and "json",
//   "untagged" any value followed by the positionless failure "data did not match any variant of untagged
//   enum Probe" unless it is a string.
// Keys outside the table are skipped; a repeated field fails before its ':'; the array form reads the fields
// by position.
struct Probe {
  std::optional<std::string> openapi;
  std::optional<std::uint64_t> n;
  std::optional<std::string> raw;
  std::optional<std::string> kind;
  std::optional<std::string> untagged;
};



inline void RenderSink::separate() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (!fresh_) out += ',';
  fresh_ = false;
}

inline void RenderSink::number(const JsonNumber& number) {
  separate();
  switch (number.kind()) {
    case JsonNumber::Kind::kUnsigned:
      out += std::to_string(number.as_unsigned());
      break;
    case JsonNumber::Kind::kSigned:
      out += std::to_string(number.as_signed());
      break;
    case JsonNumber::Kind::kFloat:
      out += float_text(number.as_float());
      break;
  }
}

inline void RenderSink::key(std::string_view decoded) {
  separate();
  out += '"';
  out += decoded;
  out += "\":";
  after_key_ = true;
}

namespace probe_detail {

inline constexpr std::array<std::string_view, 5> kProbeKeys = {"openapi", "n", "raw", "kind", "untagged"};
inline constexpr std::array<std::string_view, 2> kKindNames = {"sse", "json"};

inline JsonTextStatus read_probe_field(JsonTextReader& reader, std::size_t field, Probe& probe) {
  switch (field) {
    case 0: {
      auto text = reader.read_string();
      if (!text) return std::move(text).error();
      probe.openapi = std::move(*text);
      return {};
    }
    case 1: {
      auto n = reader.read_u64();
      if (!n) return std::move(n).error();
      probe.n = *n;
      return {};
    }
    case 2: {
      RenderSink sink;
      if (JsonTextStatus s = reader.read_value(sink); !s) return s;
      probe.raw = sink.out;
      return {};
    }
    case 3: {
      auto name = reader.read_choice_name();
      if (!name) return std::move(name).error();
      if (*name != kKindNames[0] && *name != kKindNames[1]) return unknown_variant_error(*name, kKindNames);
      probe.kind = std::move(*name);
      return {};
    }
    default: {
      RenderSink sink;
      if (JsonTextStatus s = reader.read_value(sink); !s) return s;
      if (sink.out.empty() || sink.out.front() != '"') return untagged_mismatch_error("Probe");
      probe.untagged = sink.out;
      return {};
    }
  }
}

}  // namespace probe_detail

inline JsonTextStatus read_probe(JsonTextReader& reader, Probe& probe) {
  using namespace probe_detail;
  switch (reader.peek()) {
    case '{': {
      std::array<bool, kProbeKeys.size()> seen{};
      return reader.read_object([&](std::string_view key) -> JsonTextStatus {
        std::size_t field = 0;
        while (field < kProbeKeys.size() && kProbeKeys[field] != key) ++field;
        if (field < kProbeKeys.size() && seen[field]) return duplicate_field_error(kProbeKeys[field]);
        if (JsonTextStatus colon = reader.expect_colon(); !colon) return colon;
        if (field == kProbeKeys.size()) return reader.skip_value();
        seen[field] = true;
        return read_probe_field(reader, field, probe);
      });
    }
    case '[':
      return reader.read_array([&](ContainerProgress& progress) -> JsonTextStatus {
        for (std::size_t field = 0; field < kProbeKeys.size(); ++field) {
          auto more = reader.has_next_element(progress);
          if (!more) return std::move(more).error();
          if (!*more) return {};
          if (JsonTextStatus s = read_probe_field(reader, field, probe); !s) return s;
        }
        return {};
      });
    default:
      return reader.type_error("struct Probe");
  }
}

// Reads a whole text as a Probe document (then only whitespace may follow); "ok" or the error's text.
inline std::string probe_outcome(std::string_view text, Probe* probe = nullptr) {
  JsonTextReader reader(text);
  Probe local;
  JsonTextStatus s = read_probe(reader, probe ? *probe : local);
  if (s) s = reader.finish();
  if (!s) return s.error().text();
  EXPECT_EQ(reader.remaining_depth(), JsonTextReader::kInitialDepth);
  return "ok";
}

// Reads a whole text with read_value; the rendering or the error's text.
inline std::string value_outcome(std::string_view text) {
  JsonTextReader reader(text);
  RenderSink sink;
  JsonTextStatus s = reader.read_value(sink);
  if (s) s = reader.finish();
  if (!s) return s.error().text();
  EXPECT_EQ(reader.remaining_depth(), JsonTextReader::kInitialDepth);
  return sink.out;
}

// Skips a whole text; "ok" or the error's text.
inline std::string skip_outcome(std::string_view text) {
  JsonTextReader reader(text);
  JsonTextStatus s = reader.skip_value();
  if (s) s = reader.finish();
  return s ? "ok" : s.error().text();
}

}  // namespace tolvane::openapi::json_text::testing
