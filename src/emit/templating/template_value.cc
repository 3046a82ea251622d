// The values a template context holds.
#include "emit/templating/template_value.h"

#include <iterator>

namespace tolvane::emit::templating {

// Builds values by the position of their alternative in the storage variant and reads them back by
// kind. The indices must match the order of both `Storage` and `ValueKind`, because `kind()` casts
// the variant's index to the enum: 5 is a list in all three places.
Value Value::none() { return Value(std::in_place_index<1>); }
Value Value::boolean(bool b) { return Value(std::in_place_index<2>, b); }
Value Value::integer(std::int64_t n) { return Value(std::in_place_index<3>, n); }
Value Value::list(ValueList items) { return Value(std::in_place_index<5>, std::move(items)); }
Value Value::map(ValueMap members) { return Value(std::in_place_index<6>, std::move(members)); }

bool Value::truthy() const {
  // Each accessor runs only under its own kind, as `std::get` throws for another. A text counts by
  // length alone, so "0" is true while the integer 0 is false.
  switch (kind()) {
    case ValueKind::Undefined:
    case ValueKind::None:
      return false;
    case ValueKind::Bool:
      return as_bool();
    case ValueKind::Integer:
      return as_integer() != 0;
    case ValueKind::Text:
      return !as_text().empty();
    case ValueKind::List:
      return !as_list().empty();
    case ValueKind::Map:
      return !as_map().empty();
  }
  return false;
}

const char* value_kind_name(ValueKind kind) {
  switch (kind) {
    case ValueKind::Undefined:
      return "undefined";
    case ValueKind::None:
      return "none";
    case ValueKind::Bool:
      return "boolean";
    case ValueKind::Integer:
      return "integer";
    case ValueKind::Text:
      return "text";
    case ValueKind::List:
      return "list";
    case ValueKind::Map:
      return "map";
  }
  return "value";
}

// `from` is taken by value so that its items can be moved out; a list appended to itself is
// therefore read from a copy.
void append(ValueList& to, ValueList from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace tolvane::emit::templating
