// The SDK method name of an operation: one text, or a sequence of texts joined with ",". A boolean, a number
// or a mapping in its place is refused.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "json/value.h"
#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

// The optional form is Opt<MethodNameKind>: null gives none.
struct MethodNameKind {
  using value_type = std::string;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, std::string& out);
  static json::Value dump(const std::string& name) { return json::Value::text(name); }
};

}  // namespace tolvane::openapi
