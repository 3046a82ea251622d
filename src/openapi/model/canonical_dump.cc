// The text form of the canonical dump.
#include "openapi/model/canonical_dump.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace tolvane::openapi {
namespace {

void write_string(std::string_view text, std::string& out) {
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

// The shortest text that reads back as the same double, with ".0" on integral values and a bare exponent
// ("1e21", "1.5e-7"); JSON has no non-finite numbers, so those are null.
void write_double(double value, std::string& out) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, end);
  std::size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  std::string exponent;
  if (e != std::string::npos) {
    std::string_view digits = std::string_view(text).substr(e + 1);
    bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    exponent = std::string("e") + (negative ? "-" : "") + std::string(digits);
  }
  if (exponent.empty() && mantissa.find('.') == std::string::npos) mantissa += ".0";
  out += mantissa;
  out += exponent;
}

void write_value(const json::Value& value, int depth, std::string& out) {
  auto newline = [&](int level) {
    out.push_back('\n');
    out.append(static_cast<std::size_t>(level) * 2, ' ');
  };
  switch (value.kind()) {
    case json::ValueKind::Null: out += "null"; return;
    case json::ValueKind::Bool: out += value.as_bool() ? "true" : "false"; return;
    case json::ValueKind::Unsigned: out += std::to_string(value.as_unsigned()); return;
    case json::ValueKind::Signed: out += std::to_string(value.as_signed()); return;
    case json::ValueKind::Float: write_double(value.as_float(), out); return;
    case json::ValueKind::Text: write_string(value.as_text(), out); return;
    case json::ValueKind::Array: {
      const json::Array& items = value.as_array();
      if (items.empty()) {
        out += "[]";
        return;
      }
      out.push_back('[');
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out.push_back(',');
        newline(depth + 1);
        write_value(items[i], depth + 1, out);
      }
      newline(depth);
      out.push_back(']');
      return;
    }
    case json::ValueKind::Object: {
      const json::Object& members = value.as_object();
      if (members.empty()) {
        out += "{}";
        return;
      }
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : members) {
        if (!first) out.push_back(',');
        first = false;
        newline(depth + 1);
        write_string(key, out);
        out += ": ";
        write_value(member, depth + 1, out);
      }
      newline(depth);
      out.push_back('}');
      return;
    }
  }
}

}  // namespace

json::Value canonical_dump_value(const OpenApi& document) { return dump_record(document); }

std::string canonical_dump(const OpenApi& document) { return canonical_dump_text(canonical_dump_value(document)); }

std::string canonical_dump_text(const json::Value& value) {
  std::string out;
  write_value(value, 0, out);
  out.push_back('\n');
  return out;
}

}  // namespace tolvane::openapi
