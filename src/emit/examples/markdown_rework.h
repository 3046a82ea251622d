// The last step of a README or reference snippet: the imports regrouped, a blank line before the call, an
// environment argument, and short lists, one-entry dicts, date-times and whole floats reshaped for reading.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "emit/examples/example_value.h"
#include "ir/api/request_body_shapes.h"
#include "ir/api/environments.h"

namespace tolvane::emit::examples {

struct ReworkInput {
  std::string package;
  bool is_async = false;
  bool reference = false;
  const ir::Environments* environments = nullptr;
  const ir::EndpointBody* body = nullptr;
};

// Takes the context's constructor keywords typed Any (it is left with none).
std::vector<std::string> rework_markdown_snippet(std::vector<std::string> lines, const ReworkInput& input,
                                                 ExampleContext& ctx);

// The lines outside [begin, end) that do not begin with "import ".
std::vector<std::string> lines_without_imports(const std::vector<std::string>& lines, std::size_t begin,
                                               std::size_t end);

}  // namespace tolvane::emit::examples
