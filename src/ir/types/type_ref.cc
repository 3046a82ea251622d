// Type expressions: the types that fields, parameters and responses of the SDK are written with.
#include "ir/types/type_ref.h"

#include "platform/invariant.h"

namespace tolvane::ir {

// Names primitives, adds optionality to type expressions and renders them as text. The rendering
// recurses through the variants and appends to a single string owned by debug_text, taking the
// primitive names from here. make_optional works on its own copy of the type, so a caller's
// expression changes only if it was moved in.
const char* primitive_kind_name(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::BoolLiteralFalse: return "BoolLiteral(false)";
    case PrimitiveKind::BoolLiteralTrue: return "BoolLiteral(true)";
    case PrimitiveKind::Str: return "Str";
    case PrimitiveKind::Bytes: return "Bytes";
    case PrimitiveKind::Int: return "Int";
    case PrimitiveKind::Int64: return "Int64";
    case PrimitiveKind::Float: return "Float";
    case PrimitiveKind::Bool: return "Bool";
    case PrimitiveKind::DateTime: return "DateTime";
    case PrimitiveKind::Date: return "Date";
    case PrimitiveKind::Any: return "Any";
  }
  TOLVANE_UNREACHABLE("a primitive kind outside the enumeration");
}

TypeRef make_optional(TypeRef type) {
  // Returning early keeps Optional[Optional[...]] from arising when an Optional is passed in
  // again.
  if (type.is_primitive(PrimitiveKind::Any) || type.is<OptionalType>()) return type;
  // Union[Int, Str] becomes Union[Int, Optional[Str]]. The result is still a union, so a second
  // call would wrap Str once more; for unions, repeating the call is not harmless. An empty union
  // has no last member and falls through to the plain wrap.
  if (UnionType* union_type = type.get_if<UnionType>(); union_type != nullptr && !union_type->members.empty()) {
    TypeRef& last = union_type->members.back();
    // The member is moved into a new box before the assignment, so the slot is refilled and never
    // left moved-from.
    last = TypeRef::optional(std::move(last));
    return type;
  }
  return TypeRef::optional(std::move(type));
}

TypeRef list_of(TypeRef type) { return TypeRef::list(std::move(type)); }

namespace {

void write_debug(const TypeRef& type, std::string& out) {
  std::visit(
      [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, PrimitiveType>) {
          out += primitive_kind_name(value.kind);
        } else if constexpr (std::is_same_v<T, NamedType>) {
          out += "Named(" + value.name + ")";
        } else if constexpr (std::is_same_v<T, DictType>) {
          out += "Dict[";
          write_debug(*value.key, out);
          out += ", ";
          write_debug(*value.value, out);
          out += "]";
        } else if constexpr (std::is_same_v<T, UnionType>) {
          out += "Union[";
          for (std::size_t i = 0; i < value.members.size(); ++i) {
            if (i > 0) out += ", ";
            write_debug(value.members[i], out);
          }
          out += "]";
        } else if constexpr (std::is_same_v<T, LiteralType>) {
          out += "Literal[";
          for (std::size_t i = 0; i < value.values.size(); ++i) {
            if (i > 0) out += ", ";
            out += "'" + value.values[i] + "'";
          }
          out += "]";
        } else {
          // This branch takes the remaining variants, which all have an inner type. A new variant
          // needs a branch of its own, since one with an inner type would print as "Set[".
          out += std::is_same_v<T, OptionalType> ? "Optional[" : std::is_same_v<T, ListType> ? "List[" : "Set[";
          write_debug(*value.inner, out);
          out += "]";
        }
      },
      type.value());
}

}  // namespace

std::string debug_text(const TypeRef& type) {
  std::string out;
  write_debug(type, out);
  return out;
}

}  // namespace tolvane::ir
