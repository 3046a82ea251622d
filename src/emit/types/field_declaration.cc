// Field declarations, field type expressions and class bodies of the generated pydantic classes.
#include "emit/types/field_declaration.h"

#include <type_traits>
#include <variant>

#include "emit/python/string_text.h"
#include "emit/templating/template_environment.h"

namespace tolvane::emit::types {
namespace {

using python::TypeExpr;

// Only the text goes through verbatim_string_literal; the prefix stays outside the quotes. The
// prefix `alias=` with the text userId gives `alias="userId"`, ready to stand as a keyword
// argument.
std::string prefixed_string_literal(std::string_view prefix, std::string_view text) {
  return std::string(prefix) + python::verbatim_string_literal(text);
}

}  // namespace

ExtraMode extra_mode_of(settings::ExtraFields extra_fields) {
  switch (extra_fields) {
    case settings::ExtraFields::Allow:
      return ExtraMode::Allow;
    case settings::ExtraFields::Ignore:
      return ExtraMode::Ignore;
    case settings::ExtraFields::Forbid:
      return ExtraMode::Forbid;
  }
  // Reached only by a value outside the three enumerators, which then behaves like Allow.
  return ExtraMode::Allow;
}

// Gives each mode twice, as pydantic.ConfigDict arguments and as the member name for the v1
// Config, so a change to one half needs the matching change in the other. Every mode keeps the
// class frozen.
ObjectConfig object_config_values(ExtraMode mode) {
  switch (mode) {
    case ExtraMode::Allow:
      return {"extra=\"allow\", frozen=True", "allow"};
    case ExtraMode::Ignore:
      // No extra argument is written, because ignoring unknown fields is already pydantic's
      // default; extra_kind still names the mode.
      return {"frozen=True", "ignore"};
    case ExtraMode::Forbid:
      return {"extra=\"forbid\", frozen=True", "forbid"};
    case ExtraMode::None:
      break;
  }
  // The ConfigDict arguments equal those of Ignore, so the absent extra_kind is all that tells
  // None apart from it.
  return {"frozen=True", std::nullopt};
}

// Recurses through the type and builds a tree of groups instead of a string, which leaves the
// layout to render_type_expr. An optional list of a type Foo becomes
// `typing.Optional[typing.List[Foo]]`. Imports are recorded during the walk, so it has to run
// before the import block is rendered.
TypeExpr field_type_expr(const ir::TypeRef& type, python::ImportSet& imports) {
  const auto group = [&](std::string head, std::vector<TypeExpr> items) {
    imports.import_module("typing");
    return TypeExpr::group(std::move(head), std::move(items), "]");
  };
  return std::visit(
      [&](const auto& variant) -> TypeExpr {
        using V = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<V, ir::NamedType>) {
          // Called for a deferred type too, although the returned name then goes unused: the call
          // itself records the import.
          std::string local = imports.import_type(variant.name);
          // The quoted reference uses the type's own name, which is also the keyword that
          // update_forward_refs_call writes for it.
          if (imports.is_deferred(variant.name)) return TypeExpr::text("\"" + variant.name + "\"");
          return TypeExpr::text(std::move(local));
        } else if constexpr (std::is_same_v<V, ir::OptionalType>) {
          return group("typing.Optional[", {field_type_expr(*variant.inner, imports)});
        } else if constexpr (std::is_same_v<V, ir::ListType>) {
          return group("typing.List[", {field_type_expr(*variant.inner, imports)});
        } else if constexpr (std::is_same_v<V, ir::SetType>) {
          return group("typing.Set[", {field_type_expr(*variant.inner, imports)});
        } else if constexpr (std::is_same_v<V, ir::DictType>) {
          TypeExpr key = field_type_expr(*variant.key, imports);
          return group("typing.Dict[", {std::move(key), field_type_expr(*variant.value, imports)});
        } else if constexpr (std::is_same_v<V, ir::UnionType>) {
          std::vector<TypeExpr> members;
          for (const ir::TypeRef& member : variant.members) members.push_back(field_type_expr(member, imports));
          return group("typing.Union[", std::move(members));
        } else if constexpr (std::is_same_v<V, ir::LiteralType>) {
          // Document values land inside double quotes; escaping keeps a quote or backslash from ending them.
          std::vector<TypeExpr> values;
          for (const std::string& value : variant.values) {
            values.push_back(TypeExpr::text(python::verbatim_string_literal(value)));
          }
          return group("typing.Literal[", std::move(values));
        } else {
          // A new alternative of ir::TypeRef stops the build here until it gets a branch of its
          // own.
          static_assert(std::is_same_v<V, ir::PrimitiveType>);
          return TypeExpr::text(python::python_annotation(type, imports, false));
        }
      },
      type.value());
}

// Builds the annotation from the inside out: the type, then Optional, then Annotated with the
// alias. An optional field of type Foo with the wire name userId and the Python name user_id
// becomes `typing_extensions.Annotated[typing.Optional[Foo], FieldMetadata(alias="userId"),
// pydantic.Field(alias="userId")]`, with ` = None` as its default text.
FieldDeclaration declare_field(const ir::ModelField& field, python::ImportSet& imports) {
  TypeExpr annotation = field_type_expr(field.type_ref, imports);
  // Only the outermost layer is tested, so a type that is already Optional is not wrapped a second
  // time.
  if (field.optional && !field.type_ref.is<ir::OptionalType>()) {
    imports.import_module("typing");
    annotation = TypeExpr::group("typing.Optional[", {std::move(annotation)}, "]");
  }
  const bool renamed = field.wire_name != field.python_name;
  if (renamed) {
    imports.import_module("pydantic");
    imports.import_module("typing_extensions");
    imports.import_from_core("serialization", "FieldMetadata");
    // The same alias text goes into FieldMetadata and pydantic.Field below, which keeps the two
    // from disagreeing about the wire name.
    const std::string alias = prefixed_string_literal("alias=", field.wire_name);
    TypeExpr pydantic_part =
        field.description
            ? TypeExpr::group("pydantic.Field(",
                              {TypeExpr::text(alias),
                               TypeExpr::text(prefixed_string_literal("description=", *field.description))},
                              ")")
            : TypeExpr::text("pydantic.Field(" + alias + ")");
    annotation = TypeExpr::group("typing_extensions.Annotated[",
                                 {std::move(annotation), TypeExpr::text("FieldMetadata(" + alias + ")"),
                                  std::move(pydantic_part)},
                                 "]");
  }
  std::string default_text;
  // A type whose annotation carries its own pydantic Field takes no second one as the value: pydantic 1 refuses it.
  if (renamed || !field.description || (field.type_carries_field && !field.optional)) {
    // A required field keeps an empty default text, so pydantic still demands a value for it.
    if (field.optional) default_text = " = None";
  } else {
    imports.import_module("pydantic");
    // Field() without a default leaves the field required. The description is not repeated here;
    // it travels as the declaration's docstring.
    default_text = field.optional ? " = pydantic.Field(default=None)" : " = pydantic.Field()";
  }
  return FieldDeclaration{field.python_name, std::move(default_text), std::move(annotation), field.description};
}

std::string field_line(const FieldDeclaration& declaration) {
  // default_text brings its own leading ` = `, so nothing is added between it and the annotation.
  return declaration.name + ": " + python::render_type_expr(declaration.annotation) + declaration.default_text;
}

// Keeps the order of the fields. A field without a docstring still gets the key, holding none, and
// an empty vector gives an empty list.
templating::Value field_items_value(std::vector<FieldItem> fields) {
  templating::ValueList items;
  items.reserve(fields.size());
  // Emplaced rather than braced, so the texts are moved in, not copied.
  for (auto& [decl, docstring] : fields) {
    templating::ValueMap item;
    item.emplace("decl", std::move(decl));
    item.emplace("docstring", docstring ? templating::Value(std::move(*docstring)) : templating::Value::none());
    items.push_back(templating::Value::map(std::move(item)));
  }
  return templating::Value::list(std::move(items));
}

base::Result<std::string> render_class_body(const templating::Environment& environment,
                                            const std::optional<std::string>& docstring,
                                            std::vector<FieldItem> fields, ExtraMode mode) {
  ObjectConfig config = object_config_values(mode);
  templating::TemplateContext context;  // emplaced so the field list is moved in, not copied
  // write_model_module fills these four keys for "object.py" as well, so a change to what a class
  // body receives usually concerns both places.
  context.emplace("docstring", templating::Value::optional_text(docstring));
  context.emplace("fields", field_items_value(std::move(fields)));
  context.emplace("config_dict_args", std::move(config.config_dict_args));
  context.emplace("extra_kind", templating::Value::optional_text(config.extra_kind));
  return templating::render_template(environment, "class_body.py", "class_body", context);
}

}  // namespace tolvane::emit::types
