// The Python example that shows how one endpoint is called, in the forms of a method docstring, the README and
// the reference document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emit/examples/example_value.h"
#include "ir/api/endpoint_fwd.h"
#include "ir/api/environments.h"
#include "json/value.h"

namespace tolvane::emit::examples {

struct SnippetOptions {
  bool is_async = false;      // "Async" client, await, async for, wrapped in `async def main`
  std::string group_path;     // the endpoint's "/"-separated sub-client path; empty for a root method
  std::string package;        // the package the import lines name
  std::string client_class;   // the root client class, without "Async"
  bool markdown = false;      // README.md or reference.md; clear for docstrings
  bool reference = false;     // reference.md
  const json::Value* endpoint_example = nullptr;      // the endpoint's declared example (reference.md only)
  const ir::Environments* environments = nullptr;     // the API's environments (reference.md only)
};

// A snippet in its parts, each a block of lines joined by line feeds: the import lines (their groups parted by
// blank lines), the construction of the client, and the call with what the snippet does with its result.
struct SnippetParts {
  std::string imports;
  std::string client;
  std::string call;  // at the left margin, also where the async forms put it in a function
};

// The snippet's parts, or none when the endpoint cannot be shown. `ctx` is made by the caller for this one call;
// it collects the imports the values need.
std::optional<SnippetParts> usage_snippet_parts(const ir::Endpoint& endpoint, ExampleContext& ctx,
                                                const SnippetOptions& options);

// The snippet as one block of lines joined by line feeds (blank lines empty): its parts put together, or none
// when the endpoint cannot be shown.
std::optional<std::string> usage_snippet(const ir::Endpoint& endpoint, ExampleContext& ctx,
                                         const SnippetOptions& options);

// A copy in which every PlainDict, at any depth, is a TightDict.
ExampleValue tighten_dicts(const ExampleValue& value);

// The wire name as it stands, or, for an endpoint answering with text or bytes, its words capitalised and joined.
std::string example_name_hint(bool text_response, bool bytes_response, const std::string& wire_name);

}  // namespace tolvane::emit::examples
