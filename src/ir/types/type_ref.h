// Type expressions: the types that fields, parameters and responses of the SDK are written with.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tolvane::ir {

// The built-in types, in their fixed order. The annotation each is written as belongs to emission.
enum class PrimitiveKind {
  BoolLiteralFalse,  // a boolean schema marked "literal<false>"
  BoolLiteralTrue,   // a boolean schema marked "literal<true>"
  Str,
  Bytes,
  Int,
  Int64,
  Float,
  Bool,
  DateTime,
  Date,
  Any,
};

const char* primitive_kind_name(PrimitiveKind kind);

class TypeRef;

// The variants, in tag order. Types that hold another type keep it in a Boxed so that TypeRef stays a plain
// value: copies are deep and equality is structural.
template <class T>
class Boxed {
 public:
  explicit Boxed(T value) : ptr_(std::make_unique<T>(std::move(value))) {}
  Boxed(const Boxed& other) : ptr_(std::make_unique<T>(*other.ptr_)) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    if (this != &other) ptr_ = std::make_unique<T>(*other.ptr_);
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;
  ~Boxed() = default;

  const T& operator*() const { return *ptr_; }
  const T* operator->() const { return ptr_.get(); }
  T& operator*() { return *ptr_; }
  T* operator->() { return ptr_.get(); }

  friend bool operator==(const Boxed& a, const Boxed& b) { return *a.ptr_ == *b.ptr_; }

 private:
  std::unique_ptr<T> ptr_;  // null only in a moved-from value
};

struct PrimitiveType {
  PrimitiveKind kind;
  friend bool operator==(const PrimitiveType&, const PrimitiveType&) = default;
};
struct NamedType {
  std::string name;
  friend bool operator==(const NamedType&, const NamedType&) = default;
};
struct OptionalType {
  Boxed<TypeRef> inner;
  friend bool operator==(const OptionalType&, const OptionalType&) = default;
};
struct ListType {
  Boxed<TypeRef> inner;
  friend bool operator==(const ListType&, const ListType&) = default;
};
// Never produced by the type lowering: an array lowers to a list whatever its `uniqueItems`.
struct SetType {
  Boxed<TypeRef> inner;
  friend bool operator==(const SetType&, const SetType&) = default;
};
struct DictType {
  Boxed<TypeRef> key;
  Boxed<TypeRef> value;
  friend bool operator==(const DictType&, const DictType&) = default;
};
// Any one of the members; a union may hold a single member, or none.
struct UnionType {
  std::vector<TypeRef> members;
  friend bool operator==(const UnionType&, const UnionType&) = default;
};
struct LiteralType {
  std::vector<std::string> values;
  friend bool operator==(const LiteralType&, const LiteralType&) = default;
};

class TypeRef {
 public:
  using Variant = std::variant<PrimitiveType, NamedType, OptionalType, ListType, SetType, DictType, UnionType,
                               LiteralType>;

  TypeRef(Variant value) : value_(std::move(value)) {}  // NOLINT: implicit from each variant on purpose

  static TypeRef primitive(PrimitiveKind kind) { return TypeRef(PrimitiveType{kind}); }
  static TypeRef named(std::string name) { return TypeRef(NamedType{std::move(name)}); }
  static TypeRef optional(TypeRef inner) { return TypeRef(OptionalType{Boxed<TypeRef>(std::move(inner))}); }
  static TypeRef list(TypeRef inner) { return TypeRef(ListType{Boxed<TypeRef>(std::move(inner))}); }
  static TypeRef set(TypeRef inner) { return TypeRef(SetType{Boxed<TypeRef>(std::move(inner))}); }
  static TypeRef dict(TypeRef key, TypeRef value) {
    return TypeRef(DictType{Boxed<TypeRef>(std::move(key)), Boxed<TypeRef>(std::move(value))});
  }
  static TypeRef union_of(std::vector<TypeRef> members) { return TypeRef(UnionType{std::move(members)}); }
  static TypeRef literal(std::vector<std::string> values) { return TypeRef(LiteralType{std::move(values)}); }

  const Variant& value() const { return value_; }
  Variant& value() { return value_; }

  template <class T>
  bool is() const {
    return std::holds_alternative<T>(value_);
  }
  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&value_);
  }
  template <class T>
  T* get_if() {
    return std::get_if<T>(&value_);
  }
  bool is_primitive(PrimitiveKind kind) const {
    const PrimitiveType* primitive = get_if<PrimitiveType>();
    return primitive != nullptr && primitive->kind == kind;
  }
  bool is_list_or_set() const { return is<ListType>() || is<SetType>(); }

  friend bool operator==(const TypeRef&, const TypeRef&) = default;

 private:
  Variant value_;
};

// Makes a type admit None: Any and an Optional stay as they are; a union with members gets its last member
// wrapped (even one that is already an Optional); anything else, an empty union too, becomes Optional of it.
TypeRef make_optional(TypeRef type);

// A list of the type.
TypeRef list_of(TypeRef type);

// A readable form for tests and diagnostics: "Optional[List[Str]]", "Named(Pet)", "Literal['a', 'b']".
std::string debug_text(const TypeRef& type);

}  // namespace tolvane::ir
