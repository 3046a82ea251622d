// The values a template context holds: none, booleans, integers, texts, lists and maps of these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tolvane::emit::templating {

class Value;
using ValueList = std::vector<Value>;
using ValueMap = std::map<std::string, Value, std::less<>>;

enum class ValueKind { Undefined, None, Bool, Integer, Text, List, Map };

// A context value. `Undefined` is what a name the context lacks evaluates to: it prints as nothing, is
// false in a condition, iterates as an empty list and is not none.
class Value {
 public:
  Value() = default;  // undefined
  Value(std::string text) : storage_(std::move(text)) {}  // NOLINT: texts are the common case
  Value(const char* text) : storage_(std::string(text)) {}  // NOLINT

  static Value none();
  static Value boolean(bool b);
  static Value integer(std::int64_t n);
  static Value list(ValueList items);
  static Value map(ValueMap members);
  // The text, or none when absent.
  static Value optional_text(const std::optional<std::string>& text) { return text ? Value(*text) : none(); }

  ValueKind kind() const { return static_cast<ValueKind>(storage_.index()); }
  bool as_bool() const { return std::get<2>(storage_); }
  std::int64_t as_integer() const { return std::get<3>(storage_); }
  const std::string& as_text() const { return std::get<4>(storage_); }
  const ValueList& as_list() const { return std::get<5>(storage_); }
  const ValueMap& as_map() const { return std::get<6>(storage_); }

  // False for undefined, none, false, zero, and an empty text, list or map.
  bool truthy() const;

  friend bool operator==(const Value&, const Value&) = default;

 private:
  struct UndefinedTag {
    friend bool operator==(UndefinedTag, UndefinedTag) = default;
  };
  struct NoneTag {
    friend bool operator==(NoneTag, NoneTag) = default;
  };
  using Storage = std::variant<UndefinedTag, NoneTag, bool, std::int64_t, std::string, ValueList, ValueMap>;
  template <std::size_t I, class... Args>
  explicit Value(std::in_place_index_t<I> index, Args&&... args) : storage_(index, std::forward<Args>(args)...) {}

  Storage storage_;
};

// "undefined", "none", "boolean", "integer", "text", "list", "map".
const char* value_kind_name(ValueKind kind);

// Adds the items of `from` to the end of `to`, in order.
void append(ValueList& to, ValueList from);

}  // namespace tolvane::emit::templating
