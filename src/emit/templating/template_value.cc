// The values a template context holds.
#include "emit/templating/template_value.h"

namespace tolvane::emit::templating {

bool Value::truthy() const {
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

}  // namespace tolvane::emit::templating
