// The arguments that show an endpoint's request body in a usage snippet: one request argument for a body value,
// one per shown property of a flattened JSON object, one per taken property of a form.
#pragma once

#include <vector>

#include "emit/examples/example_value.h"
#include "ir/api/endpoint_fwd.h"
#include "json/value.h"

namespace tolvane::emit::examples {

// Which document a snippet is for.
enum class SnippetForm { Docstring, Markdown, Reference };

// A list of exactly one item gets a copy of it; every other value stays as it is.
ExampleValue double_single_list(ExampleValue value);

// Appends the body's arguments to `args`. `endpoint_example` is the endpoint's declared example, given only for the
// reference document.
void append_body_args(ExampleContext& ctx, const ir::Endpoint& endpoint, SnippetForm form,
                      const json::Value* endpoint_example, std::vector<ExampleArg>& args);

}  // namespace tolvane::emit::examples
