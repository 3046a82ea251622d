// The module of a type alias: one assignment, with its docstring, and late imports when the alias is a union on
// a reference cycle.
#include <set>
#include <string>
#include <utility>

#include "base/departure.h"
#include "emit/python/docstring.h"
#include "emit/python/generated_header.h"
#include "emit/templating/template_environment.h"
#include "emit/types/field_declaration.h"
#include "emit/types/type_module_branches.h"

namespace tolvane::emit::types {
namespace {

// Escapes Python rejects in any string when malformed; an alias's docstring keeps its backslashes as written
// unless it holds one of them, since a module that does not compile is worse than a doubled backslash.
bool holds_fragile_escape(std::string_view text) {
  for (std::size_t at = text.find('\\'); at != std::string_view::npos && at + 1 < text.size();
       at = text.find('\\', at + 2)) {
    const char next = text[at + 1];
    if (next == 'N' || next == 'x' || next == 'u' || next == 'U') return true;
  }
  return false;
}

std::string docstring_text(const ir::Alias& alias) {
  if (!alias.docstring || alias.target.is<ir::UnionType>()) return "";
  if (alias.docstring->empty()) return "\"\"\"\n\"\"\"\n";
  return python::render_docstring(*alias.docstring, 0, holds_fragile_escape(*alias.docstring)) + "\n";
}

// The alias bound again, where the program runs, to its value with the names the cycle defers imported: an
// annotation that names the alias then resolves at import (typing.get_type_hints of a method that takes it), not
// only once the models of the cycle have been built. Type checkers keep the first binding.
void print_runtime_binding(const TypeModuleContext& context, const ir::Alias& alias,
                           const std::set<python::DeferredImport>& deferred, python::CodePrinter& p) {
  python::ImportSet resolved(context.location, context.namespaces);
  resolved.set_module_names(context.module_names);
  resolved.set_own_module(alias.module_name);
  const std::string value = python::render_type_expr(field_type_expr(alias.target, resolved));
  p.blank_line();
  p.emit("if not typing.TYPE_CHECKING:");
  auto in_block = p.indent();
  // A module of the cycle may still be part-way through its own import (the first one imported imports this one
  // before it binds its name): the forward references then stay, to be resolved as the models are built.
  p.line("try:");
  {
    auto in_try = p.indent();
    for (const python::DeferredImport& deferred_import : deferred) p.line(deferred_import.line);
  }
  p.line("except ImportError:");
  {
    auto in_except = p.indent();
    p.line("pass");
  }
  p.line("else:");
  auto in_else = p.indent();
  p.line(alias.type_name + " = " + value);
}

}  // namespace

base::Result<std::string> write_alias_module(const TypeModuleContext& context, const ir::Alias& alias) {
  python::ImportSet imports(context.location, context.namespaces);
  imports.set_module_names(context.module_names);
  imports.set_deferred_types(context.cyclic_references);
  imports.set_own_module(alias.module_name);
  const std::string assignment =
      alias.type_name + " = " + python::render_type_expr(field_type_expr(alias.target, imports));
  const std::string docstring = docstring_text(alias);
  if (context.cyclic_references.empty()) {
    const templating::TemplateContext values{{"header", std::string(python::kGeneratedHeader)},
                                 {"imports", imports.render()},
                                 {"assignment", assignment},
                                 {"docstring", docstring}};
    return templating::render_template(context.environment, "alias.py", alias.type_name, values);
  }
  python::CodePrinter p;
  print_module_head(imports, p);
  print_type_checking_block(imports.deferred_seen(), p);
  p.line(assignment);
  std::string text = std::move(p).text() + docstring;
  if (!imports.deferred_seen().empty() &&
      departs(context.departures, base::Departure::kCycleUnionAliasResolvedAtImport)) {
    python::CodePrinter binding;
    print_runtime_binding(context, alias, imports.deferred_seen(), binding);
    text += std::move(binding).text();
  }
  return text;
}

}  // namespace tolvane::emit::types
