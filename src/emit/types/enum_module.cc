// The module of a string enum: a StrEnum class with a visitor, or, with literal enums, a Literal alias.
#include <set>

#include "emit/generated_header.h"
#include "emit/python/docstring.h"
#include "emit/python/indentation.h"
#include "emit/python/string_text.h"
#include "emit/types/type_module_branches.h"
#include "emit/template_environment.h"

namespace tolvane::emit::types {
namespace {

using python::indent;

std::string literal_body(const ir::Enum& enumeration) {
  std::string values;
  for (const ir::EnumMember& member : enumeration.members) {
    if (!values.empty()) values += ", ";
    values += python::verbatim_string_literal(member.value);
  }
  return "import typing\n\n" + enumeration.type_name + " = typing.Union[typing.Literal[" + values + "], typing.Any]";
}

std::string class_body(const ir::Enum& enumeration, const python::ModuleLocation& location) {
  std::string body = "import typing\n\nfrom " + python::relative_prefix(location) +
                     "core import enum\n\nT_Result = typing.TypeVar(\"T_Result\")\n\n\nclass " +
                     enumeration.type_name + "(enum.StrEnum):\n";
  if (enumeration.docstring) body += python::render_docstring(*enumeration.docstring, 4, true) + "\n\n";
  for (const ir::EnumMember& member : enumeration.members) {
    body += indent(4) + member.name + " = " + python::verbatim_string_literal(member.value) + "\n";
    if (member.docstring) body += python::render_docstring(*member.docstring, 4, true) + "\n\n";
  }
  body += "\n";
  std::string parameters;
  std::set<std::string> seen;
  for (const ir::EnumMember& member : enumeration.members) {
    if (!seen.insert(member.python_name).second) continue;
    if (!parameters.empty()) parameters += ", ";
    parameters += member.python_name + ": typing.Callable[[], T_Result]";
  }
  body += indent(4) + "def visit(self, " + parameters + ") -> T_Result:\n";
  for (const ir::EnumMember& member : enumeration.members) {
    body += indent(8) + "if self is " + enumeration.type_name + "." + member.name + ":\n" +
            indent(12) + "return " + member.python_name + "()\n";
  }
  return body;
}

}  // namespace

base::Result<std::string> write_enum_module(const TypeModuleContext& context, const ir::Enum& enumeration,
                                            settings::EnumType enum_type) {
  std::string body = enum_type == settings::EnumType::Literals ? literal_body(enumeration)
                                                                : class_body(enumeration, context.location);
  const TemplateContext values{{"header", std::string(kGeneratedHeader)}, {"body", std::move(body)}};
  return render_template(context.environment, "file.py", enumeration.type_name, values);
}

}  // namespace tolvane::emit::types
