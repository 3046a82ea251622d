// Python type annotations written from type expressions.
#include "emit/python/annotation.h"

#include "emit/python/string_text.h"

namespace tolvane::emit::python {
namespace {

// Turns a type expression into Python annotation text and records in the same pass the imports
// that text relies on, so the import block must be rendered from the same set, after the
// annotations are made. `python_annotation` settles the outermost Optional and `annotation_of`
// recurses through the type, with input position and spelling carried unchanged to every depth.
// Separately, `TypeExpr` holds text trees that are already spelled, which `render_type_expr` joins
// depth first without touching imports.
std::string datetime_annotation(std::string_view name, ImportSet& imports, const AnnotationSpelling& spelling) {
  // Prefix and import are chosen together. An import set holds one entry per module, so one set
  // should see one spelling: with both, either `dt` or `datetime` would be left unbound in the
  // generated module.
  if (spelling.datetime_module_named) {
    imports.import_module("datetime");
    return "datetime." + std::string(name);
  }
  imports.import_module_as("datetime", "dt");
  return "dt." + std::string(name);
}

std::string primitive_annotation(ir::PrimitiveKind kind, ImportSet& imports, const AnnotationSpelling& spelling) {
  switch (kind) {
    case ir::PrimitiveKind::Str:
      return "str";
    case ir::PrimitiveKind::Bytes:
      return "bytes";
    case ir::PrimitiveKind::Int:
    case ir::PrimitiveKind::Int64:
      return "int";
    case ir::PrimitiveKind::Float:
      return "float";
    case ir::PrimitiveKind::Bool:
      return "bool";
    case ir::PrimitiveKind::BoolLiteralTrue:
      imports.import_module("typing");
      return "typing.Literal[True]";
    case ir::PrimitiveKind::BoolLiteralFalse:
      imports.import_module("typing");
      return "typing.Literal[False]";
    case ir::PrimitiveKind::DateTime:
      return datetime_annotation("datetime", imports, spelling);
    case ir::PrimitiveKind::Date:
      return datetime_annotation("date", imports, spelling);
    case ir::PrimitiveKind::Any:
      imports.import_module("typing");
      return "typing.Any";
  }
  return "typing.Any";
}

std::string annotation_of(const ir::TypeRef& type, ImportSet& imports, bool input_position,
                          const AnnotationSpelling& spelling) {
  // Nested types keep the input position, so a dict of lists of int passed in by the user becomes
  // `typing.Dict[str, typing.Sequence[int]]`.
  auto inner = [&](const ir::TypeRef& nested) { return annotation_of(nested, imports, input_position, spelling); };
  return std::visit(
      [&](const auto& variant) -> std::string {
        using V = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<V, ir::PrimitiveType>) {
          return primitive_annotation(variant.kind, imports, spelling);
        } else if constexpr (std::is_same_v<V, ir::NamedType>) {
          // The returned text is used rather than the type's own name, because the import may be
          // bound to an alias.
          return imports.import_type(variant.name);
        } else {
          // Every alternative below is spelled with `typing.`, so the import is recorded once
          // here, before any nested type adds its own.
          imports.import_module("typing");
          if constexpr (std::is_same_v<V, ir::OptionalType>) {
            return optional_annotation(inner(*variant.inner));
          } else if constexpr (std::is_same_v<V, ir::ListType>) {
            return std::string(input_position ? input_sequence_head(spelling) : "typing.List[") +
                   inner(*variant.inner) + "]";
          } else if constexpr (std::is_same_v<V, ir::SetType>) {
            return std::string(input_position ? input_sequence_head(spelling) : "typing.Set[") +
                   inner(*variant.inner) + "]";
          } else if constexpr (std::is_same_v<V, ir::DictType>) {
            // The key is written in a statement of its own because C++ leaves the order of
            // operands of `+` open. This way the key's imports are recorded before the value's,
            // and deferred import lines keep a fixed order.
            std::string key = inner(*variant.key);
            return "typing.Dict[" + key + ", " + inner(*variant.value) + "]";
          } else if constexpr (std::is_same_v<V, ir::UnionType>) {
            std::string out = "typing.Union[";
            for (std::size_t i = 0; i < variant.members.size(); ++i) {
              if (i > 0) out += ", ";
              out += inner(variant.members[i]);
            }
            return out + "]";
          } else {
            // A new alternative in the type variant stops the build here instead of being written
            // as a literal.
            static_assert(std::is_same_v<V, ir::LiteralType>);
            std::string out = "typing.Literal[";
            for (std::size_t i = 0; i < variant.values.size(); ++i) {
              if (i > 0) out += ", ";
              out += verbatim_string_literal(variant.values[i]);
            }
            return out + "]";
          }
        }
      },
      type.value());
}

}  // namespace

std::string_view input_sequence_head(const AnnotationSpelling& spelling) {
  return spelling.sequences_as_lists ? "typing.List[" : "typing.Sequence[";
}

std::string python_annotation(const ir::TypeRef& type, ImportSet& imports, bool input_position,
                              const AnnotationSpelling& spelling) {
  // One outer layer is dropped, and just at the top: two nested Optionals of int become
  // `typing.Optional[int]`, three become two, and a pair inside a list stays as it is.
  if (spelling.single_optional) {
    const auto* outer = type.get_if<ir::OptionalType>();
    if (outer != nullptr && outer->inner->is<ir::OptionalType>()) {
      return annotation_of(*outer->inner, imports, input_position, spelling);
    }
  }
  return annotation_of(type, imports, input_position, spelling);
}

std::string optional_annotation(std::string_view annotation) {
  return "typing.Optional[" + std::string(annotation) + "]";
}

TypeExpr TypeExpr::text(std::string text) { return TypeExpr{std::move(text), {}, {}}; }

// The aggregate is filled in member order, in which `value` comes before `head`, so the items go
// first although the head is written first.
TypeExpr TypeExpr::group(std::string head, std::vector<TypeExpr> items, std::string tail) {
  return TypeExpr{std::move(items), std::move(head), std::move(tail)};
}

namespace {

void append_type_expr(const TypeExpr& expr, std::string& out) {
  if (const auto* text = std::get_if<std::string>(&expr.value)) {
    out += *text;
    return;
  }
  out += expr.head;
  const auto& items = std::get<std::vector<TypeExpr>>(expr.value);
  // The separator goes before every item but the first, so a group without items is its head
  // directly followed by its tail.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    append_type_expr(items[i], out);
  }
  out += expr.tail;
}

}  // namespace

std::string render_type_expr(const TypeExpr& expr) {
  std::string out;
  append_type_expr(expr, out);
  return out;
}

}  // namespace tolvane::emit::python
