// The SDK method name of an operation: one text, or a sequence of texts joined with ",". A boolean, a number
// or a mapping in its place is refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "json/value.h"
#include "openapi/read/field_kinds.h"
#include "openapi/read/scalar_rules.h"

namespace tolvane::openapi {

inline constexpr std::string_view kMethodNameExpecting = "a method name: a string, or a sequence of strings";

// The optional form is Opt<MethodNameKind>: null gives none.
struct MethodNameKind {
  using value_type = std::string;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, std::string& out) {
    switch (src.shape(value)) {
      case Shape::Sequence: {
        std::size_t items = 0;
        out.clear();
        TOLVANE_READ_TRY(src.read_elements(value, kMethodNameExpecting, [&](SourceValue<Src> item) -> ReadStatus {
          std::string text;
          TOLVANE_READ_TRY(src.read_text(item, text));
          if (items++ > 0) out.push_back(',');
          out.append(text);
          return {};
        }));
        if (items == 0) return src.fail(value, messages::invalid_length(0, kMethodNameExpecting));
        return {};
      }
      case Shape::Mapping:
        return src.type_error(value, kMethodNameExpecting);
      default:
        break;
    }
    TypedScalar scalar;
    TOLVANE_READ_TRY(src.read_any_scalar(value, kMethodNameExpecting, scalar));
    switch (scalar.kind) {
      case TypedScalar::Kind::Text:
        out = std::move(scalar.text);
        return {};
      case TypedScalar::Kind::Float:
        // The non-finite spellings are names, written in one canonical form.
        if (is_non_finite(scalar.float_value)) {
          out = canonical_non_finite(scalar.float_value);
          return {};
        }
        return src.type_error(value, kMethodNameExpecting);
      default:
        return src.type_error(value, kMethodNameExpecting);
    }
  }
  static json::Value dump(const std::string& name) { return json::Value::text(name); }
};

}  // namespace tolvane::openapi
