// The module of a discriminated union: a shared base class, one class per variant, the annotated union, and the
// forward-reference updates of the variants that touch a reference cycle.
#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "emit/python/string_text.h"
#include "emit/types/field_declaration.h"
#include "emit/types/type_module_branches.h"

namespace tolvane::emit::types {
namespace {

// Renders a discriminated union as Python source. The import set is configured first, then the
// classes go into a printer of their own while declaring their fields adds to the imports; only
// when nothing more can be imported are the module head, the classes, the union assignment, the
// deferred lines and the forward-reference updates joined in that order. `forward_variants` picks
// the variants that need an update, and its result steers both the early imports and the calls at
// the end. A class body that fails to render ends the whole module with its error.
struct ForwardVariant {
  std::string class_name;
  std::vector<std::string> cycle_names;
};

// The variants whose fields mention a cyclic reference or a reference that leads to a cycle.
std::vector<ForwardVariant> forward_variants(const ir::DiscriminatedUnion& union_type, const ir::TypeNameSet& cyclic,
                                             const ir::CycleInfo* info) {
  static const ir::TypeNameSet kNone;
  const ir::TypeNameSet& reaching = info != nullptr ? info->cycle_reaching_references : kNone;
  std::vector<ForwardVariant> result;
  // With both sets empty no name can match, so the references of the variants need not be
  // collected.
  if (cyclic.empty() && reaching.empty()) return result;
  for (const ir::DiscriminatedVariant& variant : union_type.variants) {
    const std::vector<std::string> names = ir::variant_reference_names(union_type, variant);
    bool forward = false;
    for (const std::string& name : names) forward = forward || cyclic.contains(name) || reaching.contains(name);
    if (!forward) continue;
    // A variant that mentions such a reference is kept even when no cycle names are recorded for
    // it; its update call is then built from an empty list.
    ForwardVariant entry{variant.class_name, {}};
    if (info != nullptr) {
      if (const auto found = info->variant_cycle_names.find(variant.class_name);
          found != info->variant_cycle_names.end()) {
        entry.cycle_names = found->second;
      }
    }
    result.push_back(std::move(entry));
  }
  return result;
}

}  // namespace

base::Result<std::string> write_union_module(const TypeModuleContext& context,
                                             const ir::DiscriminatedUnion& union_type) {
  python::ImportSet imports(context.location, context.namespaces);
  imports.set_module_names(context.module_names);
  // A copy, because the names of the cycle and perhaps the union's own name are added for this
  // module alone.
  ir::TypeNameSet deferred = context.cyclic_references;
  if (context.cycle_info != nullptr) {
    deferred.insert(context.cycle_info->cycle_names.begin(), context.cycle_info->cycle_names.end());
  }
  // An alias's value may name this very union, which must not import itself.
  if (!checking_only_types(context.cycle_info).empty()) deferred.insert(union_type.type_name);
  imports.set_deferred_types(std::move(deferred));
  imports.set_checking_only_types(checking_only_types(context.cycle_info));
  imports.set_own_module(union_type.module_name);
  // Only where a class body reads it: a union that merely lists Config as a member keeps its plain import.
  std::vector<std::string> read_in_class_bodies;
  for (const ir::ModelField& field : union_type.base_fields) ir::collect_type_names(field.type_ref, read_in_class_bodies);
  for (const ir::DiscriminatedVariant& variant : union_type.variants) {
    for (const ir::ModelField& field : variant.fields) ir::collect_type_names(field.type_ref, read_in_class_bodies);
  }
  if (std::ranges::find(read_in_class_bodies, "Config") != read_in_class_bodies.end()) {
    register_config_alias(imports, context.namespaces);
  }

  imports.import_module("typing");
  imports.import_module("pydantic");
  // Two variants with a tag that is always present give a discriminated union; a single variant,
  // or a tag that may be absent, gives a plain one. The import here and the assignment below must
  // follow the same flag, or the module would name `typing_extensions` without importing it.
  const bool told_apart_by_pydantic = union_type.variants.size() > 1 && !union_type.discriminant_may_be_absent;
  if (told_apart_by_pydantic) imports.import_module("typing_extensions");
  imports.import_from_core("pydantic_utilities", "IS_PYDANTIC_V2");
  imports.import_from_core("pydantic_utilities", "UniversalBaseModel");

  const std::vector<ForwardVariant> forwards =
      forward_variants(union_type, context.cyclic_references, context.cycle_info);
  if (!forwards.empty()) {
    // Variants can share cycle names: with [A, B] and [B, C], B is requested once and the order
    // stays A, B, C.
    std::unordered_set<std::string> imported;
    for (const ForwardVariant& forward : forwards) {
      for (const std::string& name : forward.cycle_names) {
        if (!resolved_by_value(context.cycle_info, name) && imported.insert(name).second) {
          (void)imports.import_type(name);
        }
      }
    }
  } else if (context.cycle_info != nullptr) {
    // No variant needs an update here, so there are no lists per variant to go by and the names of
    // the whole cycle are taken, in their sorted order.
    for (const std::string& name : context.cycle_info->cycle_names_sorted) {
      if (!resolved_by_value(context.cycle_info, name)) (void)imports.import_type(name);
    }
  }

  const ExtraMode extra = extra_mode_of(context.extra_fields);
  python::CodePrinter classes;
  std::string base_name = "UniversalBaseModel";
  // Without shared fields no `Base` is written, and the variants derive from `UniversalBaseModel`
  // directly.
  if (!union_type.base_fields.empty()) {
    std::vector<FieldItem> fields;
    for (const ir::ModelField& field : union_type.base_fields) {
      FieldDeclaration declaration = declare_field(field, imports);
      fields.emplace_back(field_line(declaration), std::move(declaration.docstring));
    }
    auto body = render_class_body(context.environment, std::nullopt, std::move(fields), extra);
    if (!body.ok()) return std::move(body).error();
    print_class("Base", "UniversalBaseModel", body.value(), classes);
    base_name = "Base";
  }

  const std::string discriminant_python_name = ir::discriminant_python_name(union_type);
  for (const ir::DiscriminatedVariant& variant : union_type.variants) {
    // The tag is declared like any other field, typed as the one literal its variant accepts. For
    // the value `card` with an optional discriminant the default becomes ` = "card"`; a required
    // one keeps what `declare_field` gave.
    ir::ModelField discriminant;
    discriminant.wire_name = union_type.discriminant;
    discriminant.python_name = discriminant_python_name;
    discriminant.type_ref = ir::TypeRef::literal({variant.value});
    FieldDeclaration discriminant_declaration = declare_field(discriminant, imports);
    // The value lands in a string literal; escaping keeps a quote in it from ending the literal.
    if (!union_type.discriminant_required) {
      discriminant_declaration.default_text = " = " + python::verbatim_string_literal(variant.value);
    }

    std::vector<FieldItem> fields;
    for (const ir::ModelField& field : variant.fields) {
      FieldDeclaration declaration = declare_field(field, imports);
      fields.emplace_back(field_line(declaration), std::move(declaration.docstring));
    }
    const FieldItem discriminant_item{field_line(discriminant_declaration), std::nullopt};
    // A wrapper variant has its tag after its own fields, the others have it before them. A
    // wrapper also gets `ExtraMode::None` below, whatever the API's setting for extra fields.
    if (variant.value_wrapper) {
      fields.push_back(discriminant_item);
    } else {
      fields.insert(fields.begin(), discriminant_item);
    }
    auto body = render_class_body(context.environment, variant.docstring, std::move(fields),
                                  variant.value_wrapper ? ExtraMode::None : extra);
    if (!body.ok()) return std::move(body).error();
    // Still empty only when this is the first variant and no `Base` came before it, so the blank
    // lines stand between classes and never ahead of the first.
    if (!classes.empty()) {
      classes.blank_line();
      classes.blank_line();
    }
    print_class(variant.class_name, base_name, body.value(), classes);
  }

  std::string assignment;
  // `typing.Union` of one member is that member, so the name is bound straight to the class.
  if (union_type.variants.size() == 1) {
    assignment = union_type.type_name + " = " + union_type.variants.front().class_name;
  } else {
    std::vector<python::TypeExpr> members;
    for (const ir::DiscriminatedVariant& variant : union_type.variants) {
      members.push_back(python::TypeExpr::text(variant.class_name));
    }
    // For `Payment` with the variants `Card` and `Bank` and the tag `kind`, the right-hand side is
    // a union of the two classes, annotated with `discriminator="kind"` when pydantic tells them
    // apart. The discriminator takes the Python name of the field, not its wire name, because
    // pydantic looks it up among the attributes of the classes.
    const std::string members_union =
        python::render_type_expr(python::TypeExpr::group("typing.Union[", std::move(members), "]"));
    // Without pydantic's discriminator, a payload lacking the discriminant still parses: each variant's literal tag
    // refuses the others' values and defaults to its own.
    assignment = told_apart_by_pydantic ? union_type.type_name + " = typing_extensions.Annotated[" + members_union +
                                              ", pydantic.Field(discriminator=\"" + discriminant_python_name + "\")]"
                                        : union_type.type_name + " = " + members_union;
  }

  std::vector<std::string> updates;
  // The same two sets that `forward_variants` tests: when this is false, `forwards` is empty as
  // well.
  const bool reaches_cycle = !context.cyclic_references.empty() ||
                             (context.cycle_info != nullptr && !context.cycle_info->cycle_reaching_references.empty());
  if (reaches_cycle) {
    imports.import_from_core("pydantic_utilities", "update_forward_refs");
    for (const ForwardVariant& forward : forwards) {
      // Building a call is handed `imports`, so it has to happen before the module head is printed
      // from them.
      updates.push_back(update_forward_refs_call(forward.class_name, forward.cycle_names, context.cycle_info, imports));
    }
  }

  python::CodePrinter p;
  // Head and type-checking block are read from `imports` as it stands now; an import added after
  // this point would be missing from the text.
  print_module_head(imports, p);
  print_type_checking_block(imports.checking_only_seen(), p);
  p.blank_line();
  p.blank_line();
  p.line(std::move(classes).block());
  p.blank_line();
  p.blank_line();
  p.line(assignment);
  // These lines stand below the assignment so that a module importing this one back, in a cycle,
  // finds the classes and the union already bound.
  if (!imports.deferred_lines().empty()) {
    for (const std::string& line : imports.deferred_lines()) p.line(line);
    p.blank_line();
  }
  // The updates come last because they resolve names when the module runs, and by then the
  // deferred lines above have been executed.
  for (const std::string& update : updates) p.line(update);
  return std::move(p).text();
}

}  // namespace tolvane::emit::types
