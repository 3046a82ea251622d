// The module of a string enum: a StrEnum class with a visitor, or, with literal enums, a Literal alias.
#include <set>
#include <utility>

#include "emit/python/code_printer.h"
#include "emit/python/docstring.h"
#include "emit/python/generated_header.h"
#include "emit/python/string_text.h"
#include "emit/templating/template_environment.h"
#include "emit/types/type_module_branches.h"

namespace tolvane::emit::types {
namespace {

using python::CodePrinter;

// Writes an enum's module in two steps: one of two builders makes the body, then the "file.py"
// template puts the generated header with it. Each body brings its own imports, so the template
// gets nothing but header and body. The literal form joins the member values into one alias. The
// class form walks the members for the assignments, for the parameters of `visit` and for its
// branches, and the last two must agree on the callback names.
std::string literal_body(const ir::Enum& enumeration) {
  std::string values;
  for (const ir::EnumMember& member : enumeration.members) {
    if (!values.empty()) values += ", ";
    values += python::verbatim_string_literal(member.value);
  }
  CodePrinter p;
  // The union with `typing.Any` lets type checkers accept values outside the listed ones.
  p.emit(R"(
      import typing

      $name$ = typing.Union[typing.Literal[$values$], typing.Any]
      )",
         {{"name", enumeration.type_name}, {"values", values}});
  return std::move(p).block();
}

// One parameter per distinct Python name: members that share one share its callback.
std::string visit_parameters(const ir::Enum& enumeration) {
  std::string parameters;
  std::set<std::string> seen;
  for (const ir::EnumMember& member : enumeration.members) {
    // Python rejects a function that repeats a parameter name. Members with the Python names
    // `red`, `red`, `blue` give two parameters, in the order of first appearance.
    if (!seen.insert(member.python_name).second) continue;
    if (!parameters.empty()) parameters += ", ";
    parameters += member.python_name + ": typing.Callable[[], T_Result]";
  }
  return parameters;
}

std::string class_body(const ir::Enum& enumeration, const python::ModuleLocation& location) {
  CodePrinter p;
  p.emit(R"(
      import typing

      from $prefix$core import enum

      T_Result = typing.TypeVar("T_Result")


      class $name$(enum.StrEnum):
      )",
         {{"prefix", python::relative_prefix(location)}, {"name", enumeration.type_name}});
  // The indentation lasts as long as this object, here to the end of the function, so the members
  // and `visit` all land inside the class.
  auto in_class = p.indent();
  if (enumeration.docstring) {
    python::print_docstring(*enumeration.docstring, true, p);
    p.blank_line();
  }
  for (const ir::EnumMember& member : enumeration.members) {
    // The attribute takes `name`, while `visit` names its callbacks by `python_name`; the two may
    // differ.
    p.emit("$member$ = $value$", {{"member", member.name}, {"value", python::verbatim_string_literal(member.value)}});
    if (member.docstring) {
      python::print_docstring(*member.docstring, true, p);
      p.blank_line();
    }
  }
  p.blank_line();
  p.emit("def visit(self, $parameters$) -> T_Result:", {{"parameters", visit_parameters(enumeration)}});
  auto in_visit = p.indent();
  // No member is skipped here, unlike in the parameters: two members sharing `red` get a branch
  // each, and both return `red()`. Comparing with `is` works because Python keeps one object per
  // enum member.
  for (const ir::EnumMember& member : enumeration.members) {
    p.emit(R"(
        if self is $name$.$member$:
            return $callback$()
        )",
           {{"name", enumeration.type_name}, {"member", member.name}, {"callback", member.python_name}});
  }
  return std::move(p).text();
}

}  // namespace

base::Result<std::string> write_enum_module(const TypeModuleContext& context, const ir::Enum& enumeration,
                                            settings::EnumType enum_type) {
  // Any setting other than `Literals` gives the class, the only form that needs the location, for
  // its relative import of `core`.
  std::string body = enum_type == settings::EnumType::Literals ? literal_body(enumeration)
                                                                : class_body(enumeration, context.location);
  const templating::TemplateContext values{{"header", std::string(python::kGeneratedHeader)},
                                           {"body", std::move(body)}};
  return templating::render_template(context.environment, "file.py", enumeration.type_name, values);
}

}  // namespace tolvane::emit::types
