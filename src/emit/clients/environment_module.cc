// environment.py: an enum of base URLs, or a class with one attribute per URL and one instance per environment.
#include "emit/clients/environment_module.h"

#include <string>
#include <vector>

#include "emit/generated_header.h"
#include "emit/package/package_paths.h"
#include "emit/python/indentation.h"
#include "naming/python_literal.h"
#include "emit/template_environment.h"

namespace tolvane::emit {
namespace {

using python::indent;

std::vector<const ir::EnvironmentUrl*> environments_in_order(const ir::Environments& environments) {
  std::vector<const ir::EnvironmentUrl*> all{&environments.default_environment};
  for (const ir::EnvironmentUrl& other : environments.other_environments) all.push_back(&other);
  return all;
}

std::string string_literal(std::string_view text) { return "\"" + naming::escape_python_string(text) + "\""; }

std::string enum_body(const ir::Environments& environments) {
  std::string body = "import enum\n\n\nclass " + environments.class_name + "(enum.Enum):\n";
  for (const ir::EnvironmentUrl* environment : environments_in_order(environments)) {
    body += indent(4) + environment->name + " = " + string_literal(environment->url) + "\n";
  }
  return body;
}

std::string class_body(const ir::Environments& environments) {
  const std::string& class_name = environments.class_name;
  std::string body = "from __future__ import annotations\n\n\nclass " + class_name + ":\n";
  for (const ir::EnvironmentUrl* environment : environments_in_order(environments)) {
    body += indent(4) + environment->name + ": " + class_name + "\n";
  }
  std::vector<std::string> attributes{"base"};
  for (const ir::EnvironmentUrl& field : environments.url_fields) attributes.push_back(field.name);
  std::string parameters;
  for (const std::string& attribute : attributes) {
    if (!parameters.empty()) parameters += ", ";
    parameters += attribute + ": str";
  }
  body += "\n" + indent(4) + "def __init__(self, *, " + parameters + "):\n";
  for (const std::string& attribute : attributes) body += indent(8) + "self." + attribute + " = " + attribute + "\n";
  for (const ir::EnvironmentUrl* environment : environments_in_order(environments)) {
    std::string arguments = "base=" + string_literal(environment->url);
    for (const ir::EnvironmentUrl& field : environments.url_fields) {
      arguments += ", " + field.name + "=" + string_literal(field.url);
    }
    body += "\n\n" + class_name + "." + environment->name + " = " + class_name + "(" + arguments + ")\n";
  }
  return body;
}

}  // namespace

base::Result<base::GeneratedFile> write_environment_module(const templating::Environment& environment,
                                                           std::string_view package,
                                                           const ir::Environments& environments) {
  const TemplateContext values{
      {"header", std::string(kGeneratedHeader)},
      {"body", environments.url_fields.empty() ? enum_body(environments) : class_body(environments)},
  };
  auto text = render_template(environment, "file.py", "environment.py", values);
  if (!text.ok()) return std::move(text).error();
  return base::GeneratedFile{package_source_path(package, "environment.py"), std::move(text).value()};
}

}  // namespace tolvane::emit
