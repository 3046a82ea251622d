// Every template that emission renders, with the context keys each may read; their texts are the files under
// src/emit/runtime/templates/, compiled in.
#include "emit/templating/embedded_templates.h"

#include <utility>

#include "emit/runtime_texts.h"

namespace tolvane::emit::templating {
namespace {

EmbeddedTemplate compiled_in(std::string_view name, std::vector<std::string> keys) {
  return {name, template_text(name), std::move(keys)};
}

}  // namespace

const std::vector<EmbeddedTemplate>& embedded_templates() {
  static const std::vector<EmbeddedTemplate> templates = {
      compiled_in("version.py", {"project_name"}),
      compiled_in("object.py", {"header", "imports", "class_name", "bases", "docstring", "fields", "fields.decl",
                                "fields.docstring", "config_dict_args", "extra_kind"}),
      compiled_in("class_body.py",
                  {"docstring", "fields", "fields.decl", "fields.docstring", "config_dict_args", "extra_kind"}),
      compiled_in("alias.py", {"header", "imports", "assignment", "docstring"}),
      compiled_in("raw_client.py", {"header", "imports", "body"}),
      compiled_in("error.py", {"header", "imports", "class_name", "base", "body_type", "status_code"}),
      compiled_in("lazy_init.py", {"header", "type_checking", "dynamic", "all"}),
      compiled_in("reference_entry.md", {"client_prefix", "href", "method", "dots", "return_type", "description",
                                         "example", "example_gap", "params", "params.name", "params.annot",
                                         "params.suffix"}),
      compiled_in("root_client.py",
                  {"class_name", "pkg", "httpx_type", "wrapper", "raw_client_cls", "root_methods", "modules",
                   "modules.attr", "modules.cls", "modules.import", "modules.wrap", "is_async", "default_max_retries",
                   "async_token_doc", "async_token_ctor", "async_token_wrapper", "ctor_param", "wrapper_arg",
                   "doc_param", "example_line", "auth_check", "client_param_doc", "client_param_ctor",
                   "client_param_example", "client_example_imports", "client_param_wrapper", "tr_doc", "tr_ctor",
                   "tr_wrapper", "base_url_doc", "env_doc", "server_variable_doc", "base_url_ctor",
                   "server_variable_init", "wrapper_location", "example_base_url"}),
      compiled_in("client_class.py",
                  {"class_name", "wrapper", "raw_client_cls", "methods", "children", "children.attr", "children.cls"}),
      compiled_in("file.py", {"header", "body"}),
      compiled_in("sdk_readme.md",
                  {"org", "shield_org", "package", "client", "usage", "async_usage", "environments",
                   "environment_arguments", "default_environment", "call_path", "arguments", "call",
                   "example_paginates", "raw_response_call", "construction", "streaming", "streaming_imports",
                   "streaming_call", "pagination", "pagination_call_path"}),
      compiled_in("pyproject.toml", {"name", "package"}),
      compiled_in("default_clients.py", {"name", "raise_on_one_line", "message_split"}),
      compiled_in("test_aiohttp_autodetect.py", {"package", "name", "first_party_apart"}),
  };
  return templates;
}

}  // namespace tolvane::emit::templating
