// Every template that emission renders, with the context keys each may read; their texts are the files under
// src/emit/runtime/templates/, compiled in.
#include "emit/templating/embedded_templates.h"

#include <utility>

#include "emit/templating/runtime_texts.h"

namespace tolvane::emit::templating {
namespace {

// Builds, once, the list that gives each template its text and the context keys it may read.
// embedded_templates() holds the list as a function-local static, and each entry passes through
// compiled_in, which looks the text up by name in the compiled-in table.
// build_template_environment then walks the list in order and hands each name, text and key list
// to the environment. A name must therefore match a template's file name exactly, extension
// included, and a key must be spelled as the template reads it, since both are compared as plain
// strings.
EmbeddedTemplate compiled_in(std::string_view name, std::vector<std::string> keys) {
  // The name and the text stay views, so what they point at must outlive the list: here the string
  // literals below and the generated table. template_text does not report an absent name to its
  // caller but ends in TOLVANE_UNREACHABLE, so an entry without a compiled-in text shows up at the
  // first call of embedded_templates() and not at a later render. Only the keys are owned.
  return {name, template_text(name), std::move(keys)};
}

}  // namespace

// A dotted key declares an attribute of a list's items, and the list needs its own key as well.
// With "fields" and "fields.decl", a template may loop with `for f in fields` and read `f.decl`:
// the parser accepts `fields` as a name and looks up "fields" + "." + "decl" for the attribute.
// Without the dotted key the template fails to compile with an unknown attribute, before anything
// is rendered.
const std::vector<EmbeddedTemplate>& embedded_templates() {
  // Keys are checked template by template, so shared ones are repeated: class_body.py lists
  // "docstring" and "fields" although object.py lists them too. A template that starts to read a
  // new key needs it in its own entry here. The list is filled on the first call only, and the
  // language makes that initialisation safe under concurrent first calls.
  static const std::vector<EmbeddedTemplate> templates = {
      compiled_in("version.py", {"project_name"}),
      compiled_in("object.py", {"header", "imports", "class_name", "bases", "docstring", "fields", "fields.decl",
                                "fields.docstring", "config_dict_args", "extra_kind"}),
      compiled_in("class_body.py",
                  {"docstring", "fields", "fields.decl", "fields.docstring", "config_dict_args", "extra_kind"}),
      compiled_in("alias.py", {"header", "imports", "assignment", "docstring"}),
      compiled_in("raw_client.py", {"header", "imports", "type_checking", "first_use", "omit", "sync_name",
                                    "sync_wrapper", "sync_methods", "async_name", "async_wrapper", "async_methods"}),
      compiled_in("error.py", {"header", "imports", "class_name", "base", "body_type", "status_code"}),
      compiled_in("lazy_init.py", {"header", "type_checking", "dynamic", "all"}),
      compiled_in("core_init.py", {"pagination"}),
      compiled_in("reference_entry.md", {"client_prefix", "href", "method", "dots", "return_type", "description",
                                         "example", "example_gap", "params", "params.name", "params.annot",
                                         "params.suffix"}),
      compiled_in("root_client.py",
                  {"class_name", "pkg", "httpx_type", "wrapper", "raw_client_cls", "root_methods", "modules",
                   "modules.attr", "modules.cls", "modules.returns", "modules.import", "modules.wrap", "is_async",
                   "default_max_retries", "async_token", "documented_parameters", "documented_parameters.name",
                   "documented_parameters.type", "documented_parameters.description", "parameters", "defaulted_headers",
                   "example_imports_datetime", "example_arguments", "missing_value_checks",
                   "missing_value_checks.parameter", "missing_value_checks.variable", "server_variables",
                   "server_variables.parameter", "server_variables.default", "server_variables.keyword",
                   "base_url_format", "server_variables_guard", "server_variables_guarded",
                   "server_variables_environment", "server_variables_other_urls", "environment_of_base_url",
                   "environment_of_base_url_fields",
                   "several_server_variables", "wrapper_location", "forwarded_parameters", "forwarded_credentials"}),
      compiled_in("client_class.py",
                  {"class_name", "wrapper", "raw_client_cls", "methods", "children", "children.attr", "children.cls",
                   "children.import", "children.returns"}),
      compiled_in("file.py", {"header", "body"}),
      compiled_in("sdk_readme.md",
                  {"org", "shield_org", "package", "client", "usage", "async_usage", "environments",
                   "environment_arguments", "default_environment", "call_path", "arguments", "call",
                   "example_paginates", "raw_response_call", "construction", "streaming", "streaming_imports",
                   "streaming_call", "pagination", "pagination_call_path", "max_retries"}),
      compiled_in("pyproject.toml",
                  {"name", "package", "line_length", "pydantic_floor", "typing_extensions_floor"}),
      compiled_in("default_clients.py", {"name", "raise_on_one_line", "message_split"}),
      compiled_in("test_aiohttp_autodetect.py", {"package", "name", "first_party_apart"}),
      compiled_in("client_wrapper.py",
                  {"header", "imports_datetime", "environment_class", "identity_prefix", "sdk_name", "max_retries",
                   "parameters",
                   "stored", "stored.attribute", "stored.parameter", "forwarded_arguments", "defaulted_parameters",
                   "defaulted_stored", "defaulted_stored.attribute", "defaulted_stored.parameter",
                   "defaulted_forwarded", "header_statements", "header_statements.statement",
                   "header_statements.guard", "defaulted_statements", "defaulted_statements.statement",
                   "api_key", "api_key_header", "api_key_prefix", "token", "username", "password",
                   "credentials_required", "credential_getters", "operation_credential_getters", "held_schemes",
                   "held_schemes.scheme", "held_schemes.condition", "held_schemes.headers", "authorization_schemes",
                   "declared_credentials",
                   "wrapper_classes",
                   "wrapper_classes.name", "wrapper_classes.is_async", "wrapper_classes.httpx_client",
                   "wrapper_classes.http_client"}),
      compiled_in("client_wrapper_parameters.py",
                  {"parameters", "environment_class", "max_retries", "defaulted_parameters"}),
      compiled_in("client_wrapper_credential_headers.py",
                  {"api_key", "api_key_header", "api_key_prefix", "token", "username", "password",
                   "credentials_required"}),
      compiled_in("module_head.py", {"header", "type_checking", "first_use", "imports", "omit"}),
      compiled_in("raw_response_property.py", {"raw_client_cls"}),
      compiled_in("client_module.py",
                  {"header", "imports", "type_checking", "first_use", "omit", "sync_class", "async_class"}),
      compiled_in("environment.py", {"header", "class_name", "environments", "environments.name", "environments.url",
                                     "url_fields", "url_fields.name", "url_fields.url"}),
      compiled_in("root_client_module.py", {"header", "imports", "type_checking", "first_use", "omit", "sync_class",
                                            "async_class", "base_url_environment"}),
  };
  // Callers share the one static list by reference, so what they read from it stays valid until
  // the program's statics are destroyed.
  return templates;
}

}  // namespace tolvane::emit::templating
