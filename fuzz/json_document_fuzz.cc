// libFuzzer target for the document reader over JSON text: any bytes must read into a model or fail with one
// positioned error. Where the YAML reader must agree (the text is plain ASCII JSON without floats or surrogate
// escapes, which YAML reads as the same flow nodes), a text that both readers accept gives the same model.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "json/value.h"
#include "openapi/json_text/raw_value.h"
#include "openapi/model/open_api.h"
#include "openapi/read/document_reader.h"
#include "openapi/read/json_text_document.h"
#include "yaml/compose.h"

namespace {

namespace jt = tolvane::openapi::json_text;
using tolvane::json::Value;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// Floats may round differently in the two readers ("-0" is a float in JSON and an integer in YAML).
bool holds_float(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Float:
      return true;
    case Value::Kind::Array:
      for (const Value& item : value.as_array())
        if (holds_float(item)) return true;
      return false;
    case Value::Kind::Object:
      for (const auto& [key, member] : value.as_object())
        if (holds_float(member)) return true;
      return false;
    default:
      return false;
  }
}

// Texts that YAML reads as the same nodes as JSON does: printable ASCII and JSON whitespace only (YAML folds
// some characters that JSON strings may hold raw), and no \u escape of a surrogate (YAML has no pairs).
bool yaml_reads_alike(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c != '\n' && c != '\r' && c != '\t' && (c < 0x20 || c > 0x7E)) return false;
    if (c == '\\' && i + 2 < text.size() && text[i + 1] == 'u') {
      char d = text[i + 2];
      if (d == 'd' || d == 'D') return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  auto document = tolvane::openapi::read_document_from_text(text);
  if (!document) {
    const jt::JsonTextError& error = document.error();
    check(!error.message().empty());
    check(error.has_position());
    check(error.column() <= text.size());
    return 0;
  }
  check(!document->date_scalars.has_value());
  check(dump_record(*document).is_object());

  // A document that reads is well-formed JSON, so the raw reading agrees.
  jt::JsonTextReader reader(text);
  auto raw = jt::read_raw_value(reader);
  check(raw.ok());
  if (!yaml_reads_alike(text) || holds_float(*raw)) return 0;

  tolvane::openapi::OpenApi from_yaml;
  tolvane::openapi::ReadStatus status = tolvane::openapi::read_document_from_yaml_text(text, from_yaml);
  // YAML refuses some of what JSON text takes (array forms of records, repeated keys, deep nesting); it never
  // takes a text differently.
  if (!status.failed()) check(from_yaml == *document);
  return 0;
}
