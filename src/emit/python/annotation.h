// Python type annotations written from type expressions, and the small text trees signatures are built from.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "emit/python/import_set.h"
#include "ir/types/type_ref.h"

namespace tolvane::emit::python {

// How an annotation is spelled. Code (the default) imports datetime as dt, takes any sequence where the SDK user
// passes values in, and nests Optionals as the types do; documentation may show the module by its name, plain
// lists, and an Optional of an Optional as one.
struct AnnotationSpelling {
  bool datetime_module_named = false;  // "datetime.date" rather than "dt.date"
  bool sequences_as_lists = false;     // "typing.List[" where code writes "typing.Sequence["
  bool single_optional = false;        // an Optional of an Optional, at the top, written once
};
inline constexpr AnnotationSpelling kCodeSpelling{};

// The head of a sequence the SDK user passes in: "typing.Sequence[", or "typing.List[" in a spelling that shows
// sequences as lists.
std::string_view input_sequence_head(const AnnotationSpelling& spelling);

// The annotation text of a type, recording every import it needs (typing, datetime as dt, generated types).
// In input position (values the SDK user passes in) lists and sets are written with `input_sequence_head`, at
// every depth. Literal values are written between double quotes, escaped so that a quote in a document value
// cannot end the string.
std::string python_annotation(const ir::TypeRef& type, ImportSet& imports, bool input_position,
                              const AnnotationSpelling& spelling = kCodeSpelling);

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
