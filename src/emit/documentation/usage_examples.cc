// The documentation writers' calls into the usage-snippet builder: the README's markdown snippets, reference.md's
// (with the endpoint's declared example and the API's environments), and the eligibility and client-argument
// helpers beneath them.
#include "emit/documentation/usage_examples.h"

#include "emit/examples/client_example_args.h"
#include "emit/examples/example_eligibility.h"
#include "emit/examples/example_value.h"
#include "emit/examples/usage_snippet.h"
#include "ir/api/endpoint.h"

namespace tolvane::emit::documentation {
namespace {

// Sets only what the markdown snippets have in common. Each caller gets its own copy and adds its
// differences there, so a field set here changes both the README and reference.md, while the
// fields left alone keep the defaults of SnippetOptions.
examples::SnippetOptions markdown_options(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  examples::SnippetOptions options;
  options.group_path = endpoint.group_path;
  options.package = api.options.package_name;
  options.client_class = api.options.client_class_name;
  options.markdown = true;
  return options;
}

}  // namespace

std::optional<std::string> readme_snippet(const ir::LoweredApi& api, const ir::Endpoint& endpoint, bool is_async) {
  examples::ExampleContext context(api);
  examples::SnippetOptions options = markdown_options(api, endpoint);
  options.is_async = is_async;
  return examples::usage_snippet(endpoint, context, options);
}

std::optional<examples::SnippetParts> readme_snippet_parts(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  examples::ExampleContext context(api);
  return examples::usage_snippet_parts(endpoint, context, markdown_options(api, endpoint));
}

std::optional<std::string> reference_snippet(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  examples::ExampleContext context(api);
  examples::SnippetOptions options = markdown_options(api, endpoint);
  options.reference = true;
  // The option is a plain pointer into the endpoint, not a copy, so the endpoint has to stay alive
  // while the options are used; here they end with this call. Null stands for an endpoint that
  // declares no example.
  options.endpoint_example = endpoint.body_example ? &*endpoint.body_example : nullptr;
  options.environments = api.environments ? &*api.environments : nullptr;
  return examples::usage_snippet(endpoint, context, options);
}

bool snippet_allowed(const ir::Endpoint& endpoint) { return examples::usage_snippet_allowed(endpoint); }

// Only the path parameters are passed on, so query, header and body parameters have no say in the
// answer.
bool path_models_exemplifiable(const ir::LoweredApi& api, const ir::Endpoint& endpoint) {
  return examples::path_models_exemplifiable(endpoint.path_parameters, api);
}

// Placeholders are drawn from three parts of the API: its authentication, its client headers and
// its client variables.
std::vector<std::string> client_placeholder_args(const ir::LoweredApi& api) {
  return examples::client_placeholder_args(api.auth, api.client_headers, api.client_variables);
}

std::string variable_example_arg(const ir::ClientVariable& variable) {
  return examples::variable_example_arg(variable);
}

}  // namespace tolvane::emit::documentation
