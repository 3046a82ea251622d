// The JSON value: construction, typed access and equality.
#include "json/value.h"

#include <string>

#include "platform/invariant.h"

namespace tolvane::json {

void Value::wrong_kind(ValueKind held, const char* wanted) {
  std::string what = std::string("JSON value holds ") + kind_name(held) + ", not " + wanted;
  TOLVANE_UNREACHABLE(what.c_str());
}

Value Value::signed_integer(std::int64_t n) {
  if (n >= 0) return unsigned_integer(static_cast<std::uint64_t>(n));
  return Value(Storage(std::in_place_index<3>, n));
}

bool Value::as_bool() const {
  if (const bool* b = std::get_if<bool>(&storage_)) return *b;
  wrong_kind(kind(), "a boolean");
}

std::uint64_t Value::as_unsigned() const {
  if (const std::uint64_t* n = std::get_if<std::uint64_t>(&storage_)) return *n;
  wrong_kind(kind(), "an unsigned integer");
}

std::int64_t Value::as_signed() const {
  if (const std::int64_t* n = std::get_if<std::int64_t>(&storage_)) return *n;
  wrong_kind(kind(), "a signed integer");
}

double Value::as_float() const {
  if (const double* x = std::get_if<double>(&storage_)) return *x;
  wrong_kind(kind(), "a float");
}

bool operator==(const Value& a, const Value& b) {
  // The forms are kept apart, so values of different forms are never equal (a negative integer is always
  // signed, a non-negative one always unsigned). Doubles compare with ==, objects ignore member order.
  return a.storage_ == b.storage_;
}

const char* kind_name(ValueKind kind) {
  switch (kind) {
    case ValueKind::Null: return "null";
    case ValueKind::Bool: return "boolean";
    case ValueKind::Unsigned: return "unsigned integer";
    case ValueKind::Signed: return "signed integer";
    case ValueKind::Float: return "float";
    case ValueKind::Text: return "text";
    case ValueKind::Array: return "array";
    case ValueKind::Object: return "object";
  }
  return "unknown";
}

}  // namespace tolvane::json
