// Python type annotations written from type expressions, and the small text trees signatures are built from.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "emit/python/import_set.h"
#include "ir/types/type_ref.h"

namespace tolvane::emit::python {

// The annotation text of a type, recording every import it needs (typing, datetime as dt, generated types).
// In input position (values the SDK user passes in) lists and sets are written as typing.Sequence, at every
// depth. Literal values are written between double quotes, escaped so that a quote in a document value cannot
// end the string.
std::string python_annotation(const ir::TypeRef& type, ImportSet& imports, bool input_position);

// The annotation that also admits None: typing.Optional[annotation].
std::string optional_annotation(std::string_view annotation);

// A finished piece of text, or a head, items joined by ", " and a tail ("typing.Union[" int, str "]").
struct TypeExpr {
  static TypeExpr text(std::string text);
  static TypeExpr group(std::string head, std::vector<TypeExpr> items, std::string tail);

  std::variant<std::string, std::vector<TypeExpr>> value;  // text, or the items of a group
  std::string head;
  std::string tail;
};

std::string render_type_expr(const TypeExpr& expr);

}  // namespace tolvane::emit::python
