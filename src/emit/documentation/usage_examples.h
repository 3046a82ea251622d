// The one place where README.md and reference.md ask the usage-snippet builder for what they show: the snippets
// themselves, whether an endpoint can be shown, and the client-construction arguments of the examples.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emit/examples/usage_snippet.h"
#include "ir/api/client_variable.h"
#include "ir/api/endpoint_fwd.h"
#include "ir/api/lowered_api.h"

namespace tolvane::emit::documentation {

// The markdown snippet of the README (placeholder client arguments, no declared example), or none.
std::optional<std::string> readme_snippet(const ir::LoweredApi& api, const ir::Endpoint& endpoint, bool is_async);

// The parts of the README's synchronous markdown snippet, or none.
std::optional<examples::SnippetParts> readme_snippet_parts(const ir::LoweredApi& api, const ir::Endpoint& endpoint);

// The synchronous snippet of reference.md (the endpoint's declared example and the API's environments), or none.
std::optional<std::string> reference_snippet(const ir::LoweredApi& api, const ir::Endpoint& endpoint);

// Whether the endpoint gets a usage snippet at all.
bool snippet_allowed(const ir::Endpoint& endpoint);

// Whether the path parameters of the endpoint can be given example values.
bool path_models_exemplifiable(const ir::LoweredApi& api, const ir::Endpoint& endpoint);

// The client's keyword arguments with angle-bracket placeholders, each name="value".
std::vector<std::string> client_placeholder_args(const ir::LoweredApi& api);

// One client variable as an example argument, name="value".
std::string variable_example_arg(const ir::ClientVariable& variable);

}  // namespace tolvane::emit::documentation
