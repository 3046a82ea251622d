// One module per generated type: the choice of writer, and the writer of model modules.
#include "emit/types/type_module.h"

#include <algorithm>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/join.h"
#include "emit/python/generated_header.h"
#include "emit/templating/template_environment.h"
#include "emit/types/field_declaration.h"
#include "emit/types/type_module_branches.h"
#include "ir/api/call_path.h"
#include "naming/identifiers.h"
#include "naming/ordering.h"
#include "naming/stable_sort.h"

namespace tolvane::emit::types {
namespace {

// The deferred import lines (their imports given in byte order), stably ordered by where each imported name stands
// in the import order; names not listed go last. Every module of a large reference cycle defers a line per other
// member, so the positions are looked up once per line rather than searched per comparison.
std::vector<std::string> lines_in_import_order(const std::set<python::DeferredImport>& imports,
                                               const std::vector<std::string>& order) {
  std::unordered_map<std::string_view, std::size_t> position;
  position.reserve(order.size());
  // emplace keeps the first position if a name is listed twice. The keys are views into `order`,
  // which outlives the map.
  for (std::size_t i = 0; i < order.size(); ++i) position.emplace(order[i], i);
  std::vector<std::pair<std::size_t, const std::string*>> keyed;
  keyed.reserve(imports.size());
  for (const python::DeferredImport& deferred : imports) {
    const auto found = position.find(deferred.name);
    // An unlisted name gets order.size(), one past the last real position. With the order C, A,
    // the imports A, B, C get 1, 2 and 0 and come out as C, A, B.
    keyed.emplace_back(found == position.end() ? order.size() : found->second, &deferred.line);
  }
  // Only the position is compared. Comparing whole pairs would order equal positions by pointer
  // address and make the output vary between runs; the stable sort keeps the set's order instead.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  out.reserve(keyed.size());
  for (const auto& [key, line] : keyed) out.push_back(*line);
  return out;
}

// Sorts a copy by compare_natural, so the arguments of the update call do not depend on the set's
// own order.
std::vector<std::string> natural_sorted(const ir::TypeNameSet& names) {
  std::vector<std::string> sorted(names.begin(), names.end());
  std::sort(sorted.begin(), sorted.end(),
            [](const std::string& a, const std::string& b) { return naming::compare_natural(a, b) < 0; });
  return sorted;
}

}  // namespace

// Joins the module path and the class name into one identifier: a Config in the group a.b, with
// the module name config, is imported as a_b_types_config_Config. Must run before the first
// import_type call that could ask for Config, or that call would return the plain name.
void register_config_alias(python::ImportSet& imports, const python::TypeNamespaces& namespaces) {
  const std::string module = naming::snake_name("Config");
  std::string dotted = "types." + module;
  // Without an entry in the namespaces, Config is taken to live in the top-level types package.
  if (const auto found = namespaces.find("Config"); found != namespaces.end()) {
    dotted = ir::dotted_group_path(found->second) + ".types." + module;
  }
  std::replace(dotted.begin(), dotted.end(), '.', '_');
  imports.set_alias(imports.type_module_path("Config"), "Config", dotted + "_Config");
}

// Null info and info without alias values both give an empty set, so callers need no null check of
// their own.
ir::TypeNameSet checking_only_types(const ir::CycleInfo* info) {
  ir::TypeNameSet names;
  if (info != nullptr) {
    for (const auto& [name, value] : info->alias_values) names.insert(name);
  }
  return names;
}

bool resolved_by_value(const ir::CycleInfo* info, const std::string& name) {
  return info != nullptr && info->alias_values.contains(name);
}

// Renders the imports at once, so anything that still records one has to run earlier. The future
// import stands ahead of the others because Python accepts it only at the top of a module.
void print_module_head(const python::ImportSet& imports, python::CodePrinter& p) {
  p.line(python::kGeneratedHeader);
  p.blank_line();
  p.emit("from __future__ import annotations");
  p.blank_line();
  p.line(imports.render());
}

void print_type_checking_block(const std::set<python::DeferredImport>& imports, python::CodePrinter& p) {
  // An `if` without a body would be a syntax error in the generated module.
  if (imports.empty()) return;
  p.blank_line();
  // Relies on the caller having recorded the import of typing.
  p.emit("if typing.TYPE_CHECKING:");
  // The named guard keeps the indentation until the function returns, so every line below falls
  // inside the block.
  auto in_block = p.indent();
  for (const python::DeferredImport& deferred : imports) p.line(deferred.line);
}

// No indentation is added here; the body must arrive with its own.
void print_class(std::string_view name, std::string_view bases, std::string_view body, python::CodePrinter& p) {
  p.emit("class $name$($bases$):", {{"name", name}, {"bases", bases}});
  p.lines(body);
}

// For a class M, the name A and an alias B whose value is a list of the deferred A, this gives
// `update_forward_refs(M, A=A, B=typing.List["A"])`. Without names only the class is passed.
// Rendering a value can record imports, hence the mutable ImportSet.
std::string update_forward_refs_call(const std::string& class_name, const std::vector<std::string>& names,
                                     const ir::CycleInfo* info, python::ImportSet& imports) {
  std::string call = "update_forward_refs(" + class_name;
  for (const std::string& name : names) {
    std::string value;
    if (info != nullptr) {
      if (const auto found = info->alias_values.find(name); found != info->alias_values.end()) {
        value = python::render_type_expr(field_type_expr(found->second, imports));
      }
    }
    // Else by the name its import gives it here: a base named Config is imported under an alias, a deferred type
    // by its own name.
    if (value.empty()) value = imports.import_type(name);
    call += ", " + name + "=" + value;
  }
  return call + ")";
}

base::Result<std::string> write_type_module(const templating::Environment& environment,
                                            const ir::TypeDefinition& definition,
                                            const python::ModuleLocation& location,
                                            const python::TypeNamespaces& namespaces, settings::EnumType enum_type,
                                            settings::ExtraFields extra_fields, const ir::TypeNameSet& cyclic_references,
                                            const ir::CycleInfo* cycle_info, const python::TypeModuleNames* module_names,
                                            const base::DepartureOptions& departures) {
  // Holds references to the arguments, so the context must not outlive this call.
  const TypeModuleContext context{environment, location, namespaces, extra_fields, cyclic_references, cycle_info,
                                  module_names, departures};
  return std::visit(
      [&](const auto& variant) -> base::Result<std::string> {
        using V = std::decay_t<decltype(variant)>;
        if constexpr (std::is_same_v<V, ir::Model>) {
          return write_model_module(context, variant);
        } else if constexpr (std::is_same_v<V, ir::Enum>) {
          return write_enum_module(context, variant, enum_type);
        } else if constexpr (std::is_same_v<V, ir::Alias>) {
          return write_alias_module(context, variant);
        } else {
          // Takes whatever is left, which is the discriminated union.
          return write_union_module(context, variant);
        }
      },
      definition);
}

// Works in three stages: configure the import set, build the fields and the update call while
// imports are recorded, then write the text. Rendering the imports any earlier would lose those
// recorded later. The text comes from the "object.py" template for a model clear of cycles and is
// otherwise printed piece by piece.
base::Result<std::string> write_model_module(const TypeModuleContext& context, const ir::Model& model) {
  python::ImportSet imports(context.location, context.namespaces);
  imports.set_module_names(context.module_names);
  ir::TypeNameSet deferred = context.cyclic_references;
  if (context.cycle_info != nullptr) {
    deferred.insert(context.cycle_info->cycle_names.begin(), context.cycle_info->cycle_names.end());
  }
  // Bases are needed when the class statement runs, so they are taken out after both sources of
  // deferred names have been merged.
  for (const std::string& base : model.bases) deferred.erase(base);
  // An alias's value may name this very model, which must not import itself.
  if (!checking_only_types(context.cycle_info).empty()) deferred.insert(model.type_name);
  // The settings from here to register_config_alias decide how import_type answers, so they all
  // precede the first import of a type.
  imports.set_deferred_types(std::move(deferred));
  imports.set_checking_only_types(checking_only_types(context.cycle_info));
  imports.set_own_module(model.module_name);
  register_config_alias(imports, context.namespaces);

  imports.import_module("typing");
  imports.import_module("pydantic");
  imports.import_from_core("pydantic_utilities", "IS_PYDANTIC_V2");
  std::string bases = "UniversalBaseModel";
  if (model.bases.empty()) {
    imports.import_from_core("pydantic_utilities", "UniversalBaseModel");
  } else {
    // Each base by the name its import gives it: a base named Config is imported under an alias.
    std::vector<std::string> written;
    for (const std::string& base : model.bases) written.push_back(imports.import_type(base));
    bases = base::join(written, ", ");
  }

  std::vector<FieldItem> fields;
  for (const ir::ModelField& field : model.fields) {
    FieldDeclaration declaration = declare_field(field, imports);
    // field_line does not read the docstring, so moving it out in the same call is fine in either
    // order of evaluation.
    fields.emplace_back(field_line(declaration), std::move(declaration.docstring));
  }
  if (context.cycle_info != nullptr) {
    for (const std::string& name : context.cycle_info->cycle_names_sorted) {
      // The update call passes every name of the cycle, including those no field mentions, so each
      // needs an import. An alias given by value is left out, as its name is not read when the
      // module runs.
      if (!resolved_by_value(context.cycle_info, name)) (void)imports.import_type(name);
    }
  }

  // The two flags differ in one case: a model with cycle_info but no cyclic references, whose
  // fields do not touch the cycle. Its module is printed by hand, yet ends after the class without
  // late imports or an update call.
  const bool forward_form = !context.cyclic_references.empty() || context.cycle_info != nullptr;
  const bool update_block = !context.cyclic_references.empty() ||
                            (context.cycle_info != nullptr && context.cycle_info->fields_touch_cycle);
  if (update_block) imports.import_from_core("pydantic_utilities", "update_forward_refs");
  // Written before the import block, as an alias's value may need imports of its own.
  const std::string update_call = update_forward_refs_call(
      model.type_name,
      update_block && context.cycle_info != nullptr ? natural_sorted(context.cycle_info->cycle_names)
                                                    : std::vector<std::string>{},
      context.cycle_info, imports);

  if (!forward_form) {
    const ObjectConfig config = object_config_values(extra_mode_of(context.extra_fields));
    // Emplaced rather than braced: a braced list would copy every value, the field list too, once more.
    templating::TemplateContext values;
    values.emplace("header", std::string(python::kGeneratedHeader));
    // Comes after the fields and the update call have recorded their imports.
    values.emplace("imports", imports.render());
    values.emplace("class_name", model.type_name);
    values.emplace("bases", std::move(bases));
    values.emplace("docstring", templating::Value::optional_text(model.docstring));
    // Moves the fields out, which is possible because this branch returns; the hand-written form
    // below needs them intact.
    values.emplace("fields", field_items_value(std::move(fields)));
    values.emplace("config_dict_args", config.config_dict_args);
    values.emplace("extra_kind", templating::Value::optional_text(config.extra_kind));
    return templating::render_template(context.environment, "object.py", model.type_name, values);
  }

  auto body =
      render_class_body(context.environment, model.docstring, std::move(fields), extra_mode_of(context.extra_fields));
  // A failed template render is passed on before any text is printed.
  if (!body.ok()) return std::move(body).error();
  python::CodePrinter p;
  print_module_head(imports, p);
  print_type_checking_block(imports.checking_only_seen(), p);
  p.blank_line();
  p.blank_line();
  print_class(model.type_name, bases, body.value(), p);
  if (!update_block) return std::move(p).text();

  p.blank_line();
  p.blank_line();
  // These imports stand below the class so that a module importing back into this one already
  // finds the class defined.
  if (!imports.deferred_seen().empty()) {
    // Stands in when there is no cycle_info: with an empty order every import gets position 0 and
    // the set's order stays. It is static so that the reference has an object to bind to without
    // copying the real order.
    static const std::vector<std::string> kNoOrder;
    const std::vector<std::string>& order = context.cycle_info != nullptr ? context.cycle_info->import_order : kNoOrder;
    for (const std::string& line : lines_in_import_order(imports.deferred_seen(), order)) p.line(line);
    p.blank_line();
  }
  // Has to come last, because its arguments are names that the imports above bring in.
  p.line(update_call);
  return std::move(p).text();
}

}  // namespace tolvane::emit::types
