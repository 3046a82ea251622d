// The value-tree source: scalar rules and messages.
#include "openapi/read/json_value_source.h"

#include "openapi/model/shown_value.h"
#include "platform/invariant.h"

namespace tolvane::openapi {

// Turns one node of an already parsed JSON tree into a plain C++ value, without converting between
// kinds: a node of the wrong kind is refused. Each reader tests the kind before calling the
// matching accessor, and its errors quote the node through describe, which shows scalars with
// their value but arrays and objects by a bare word.
std::string describe(const json::Value& value) {
  using K = json::Value::Kind;
  switch (value.kind()) {
    case K::Null: return shown::null_value();
    case K::Bool: return shown::boolean(value.as_bool());
    case K::Unsigned: return shown::integer(value.as_unsigned());
    case K::Signed: return shown::integer(value.as_signed());
    case K::Float: return shown::floating(value.as_float());
    case K::Text: return shown::string(value.as_text());
    case K::Array: return shown::sequence();
    case K::Object: return shown::map();
  }
  TOLVANE_UNREACHABLE("json value kind");
}

ReadStatus JsonValueSource::read_text(Value value, std::string& out) const {
  if (!value->is_text()) return type_error(value, "a string");
  out = value->as_text();
  return {};
}

ReadStatus JsonValueSource::read_bool(Value value, bool& out) const {
  if (!value->is_bool()) return type_error(value, "a boolean");
  out = value->as_bool();
  return {};
}

ReadStatus JsonValueSource::read_u64(Value value, std::uint64_t& out) const {
  if (value->is_unsigned()) {
    out = value->as_unsigned();
    return {};
  }
  // A signed node is an integer, but not one this reader takes, so -3 is reported as an invalid
  // value, while 1.5 or "5" falls through to the type error.
  if (value->is_signed()) return fail(value, messages::invalid_value(describe(*value), "u64"));
  return type_error(value, "u64");
}

ReadStatus JsonValueSource::read_any_scalar(Value value, std::string_view expecting, TypedScalar& out) const {
  using K = json::Value::Kind;
  // Clears what an earlier read left, so that only the member belonging to the new kind is set.
  out = TypedScalar{};
  switch (value->kind()) {
    case K::Null: out.kind = TypedScalar::Kind::Null; return {};
    case K::Bool: out.kind = TypedScalar::Kind::Bool; out.boolean = value->as_bool(); return {};
    case K::Unsigned: out.kind = TypedScalar::Kind::Unsigned; out.unsigned_value = value->as_unsigned(); return {};
    case K::Signed: out.kind = TypedScalar::Kind::Signed; out.signed_value = value->as_signed(); return {};
    case K::Float: out.kind = TypedScalar::Kind::Float; out.float_value = value->as_float(); return {};
    case K::Text: out.kind = TypedScalar::Kind::Text; out.text = value->as_text(); return {};
    // Arrays and objects end here, with out already reset.
    default: return type_error(value, expecting);
  }
}

}  // namespace tolvane::openapi
