// The JSON value: raw document values, referenced documents and the raw document of the checks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/ordered_map.h"

namespace tolvane::json {

// The form a Value holds (declared before Array and Object so the names do not shadow each other).
enum class ValueKind : std::uint8_t { Null, Bool, Unsigned, Signed, Float, Text, Array, Object };

class Value;

using Array = std::vector<Value>;
// Object members keep their insertion order; a repeated key replaces the value in its first place.
using Object = OrderedMap<std::string, Value>;

// Null, boolean, number, text, array or object. A number is held in one of three forms kept apart: a
// non-negative integer (unsigned), a negative integer (signed) or a double. The signed form therefore never
// holds a value >= 0: signed_integer() stores non-negative values in the unsigned form.
//
// Equality: objects compare by members regardless of their order, arrays in order; two numbers are equal
// only when both are integers of the same value or both are doubles that compare equal (so 1 != 1.0, and a
// NaN equals nothing).
class Value {
 public:
  using Kind = ValueKind;

  Value() = default;  // null

  static Value null() { return Value(); }
  static Value boolean(bool b) { return Value(Storage(std::in_place_index<1>, b)); }
  static Value unsigned_integer(std::uint64_t n) { return Value(Storage(std::in_place_index<2>, n)); }
  static Value signed_integer(std::int64_t n);
  static Value floating(double x) { return Value(Storage(std::in_place_index<4>, x)); }
  static Value text(std::string s) { return Value(Storage(std::in_place_index<5>, std::move(s))); }
  static Value array(Array items) { return Value(Storage(std::in_place_index<6>, std::move(items))); }
  static Value object(Object members) { return Value(Storage(std::in_place_index<7>, std::move(members))); }

  // Make this value a text, array or object built in its place: a reader that fills the slots of a tree
  // this way moves no whole Value into them.
  void set_text(std::string_view s) { storage_.emplace<5>(s); }
  void set_array(Array&& items) { storage_.emplace<6>(std::move(items)); }
  void set_object(Object&& members) { storage_.emplace<7>(std::move(members)); }

  Kind kind() const { return static_cast<Kind>(storage_.index()); }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_bool() const { return kind() == Kind::Bool; }
  bool is_unsigned() const { return kind() == Kind::Unsigned; }
  bool is_signed() const { return kind() == Kind::Signed; }
  bool is_float() const { return kind() == Kind::Float; }
  bool is_integer() const { return is_unsigned() || is_signed(); }
  bool is_number() const { return is_integer() || is_float(); }
  bool is_text() const { return kind() == Kind::Text; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }

  // Accessors of the held form; asking for another form is a broken invariant. The walks over documents call
  // the text, array and object ones for nearly every member they look at, so those are inline.
  bool as_bool() const;
  std::uint64_t as_unsigned() const;
  std::int64_t as_signed() const;
  double as_float() const;
  const std::string& as_text() const { return held<std::string>("a text"); }
  std::string& as_text() { return held<std::string>("a text"); }
  const Array& as_array() const { return held<Array>("an array"); }
  Array& as_array() { return held<Array>("an array"); }
  const Object& as_object() const { return held<Object>("an object"); }
  Object& as_object() { return held<Object>("an object"); }

  friend bool operator==(const Value& a, const Value& b);

 private:
  using Storage = std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string,
                               Array, Object>;
  explicit Value(Storage storage) : storage_(std::move(storage)) {}

  [[noreturn]] static void wrong_kind(ValueKind held, const char* wanted);
  template <class T>
  const T& held(const char* wanted) const {
    if (const T* value = std::get_if<T>(&storage_)) [[likely]] return *value;
    wrong_kind(kind(), wanted);
  }
  template <class T>
  T& held(const char* wanted) {
    if (T* value = std::get_if<T>(&storage_)) [[likely]] return *value;
    wrong_kind(kind(), wanted);
  }

  Storage storage_;
};

// The name of a kind, for messages and test output ("null", "boolean", "unsigned integer", ...).
const char* kind_name(ValueKind kind);

}  // namespace tolvane::json
